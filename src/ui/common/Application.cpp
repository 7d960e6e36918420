#include "ui/common/Application.h"

#include "base/ProgramVersion.h"
#include "ui/common/HelpPages.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationVersion(ProgramVersion());
    installJapaneseQtTranslations(this);
    installEventFilter(new HelpKey(applicationDirPath(), this));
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
