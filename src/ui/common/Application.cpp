#include "ui/common/Application.h"

#include "store/SqliteDatabase.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

using namespace Qt::StringLiterals;

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    installJapaneseQtTranslations(this);
}

bool Application::installJapaneseQtTranslations(QCoreApplication *app)
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QStringList folders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QDir(applicationDirPath()).filePath(u"translations"_s)};
    for (const QString &folder : folders) {
        auto *translator = new QTranslator(app);
        if (translator->load(japanese, u"qtbase"_s, u"_"_s, folder)) {
            app->installTranslator(translator);
            return true;
        }
        delete translator;
    }
    return false;
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DatabaseError &e) {
        QMessageBox::critical(activeWindow(), applicationDisplayName(), e.message());
    } catch (const std::exception &e) {
        QMessageBox::critical(activeWindow(), applicationDisplayName(),
                              u"処理を続けられませんでした。\n%1"_s.arg(QString::fromLocal8Bit(e.what())));
    }
    return false;
}
