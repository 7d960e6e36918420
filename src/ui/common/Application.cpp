/*
 * Sets up the application object and acts as the last catch for exceptions thrown while events are
 * delivered. The constructor sets the version, loads Japanese texts for Qt and installs the F1
 * filter on the application itself, where it sees the events of its objects. Events then pass
 * through notify, which turns an escaped exception into a text, writes it to stderr and queues a
 * message box.
 */
#include "ui/common/Application.h"

#include "base/ProgramVersion.h"
#include "store/DatabaseError.h"
#include "ui/common/HelpPages.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <new>

using namespace Qt::StringLiterals;

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationVersion(ProgramVersion());
    installJapaneseQtTranslations(this);
    // The filter's parent is the application, which deletes it.
    installEventFilter(new HelpKey(applicationDirPath(), this));
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        message = uncaughtMessage(&e);
    } catch (...) {
        message = uncaughtMessage(nullptr);
    }
    // Written at once, so the text is on record even if the loop never gets to the queued box.
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    // A box opened from inside the failed handler's event would nest event loops in an unknown
    // state: it is shown once the loop is back at rest.
    QMetaObject::invokeMethod(
        this, [message] { QMessageBox::critical(activeWindow(), applicationDisplayName(), message); },
        Qt::QueuedConnection);
    return false;
}

QString Application::uncaughtMessage(const std::exception *error)
{
    const QString lead = u"処理を中止しました。"_s;
    // The specific types are tested before the general text. A dynamic_cast of a null pointer
    // gives null, so a null error passes every test and reaches the last line.
    if (const auto *database = dynamic_cast<const DatabaseError *>(error))
        return lead + u"\n"_s + database->message();
    if (dynamic_cast<const std::bad_alloc *>(error))
        return lead + u"\nメモリが足りません。ほかのプログラムを閉じてからやり直してください。"_s;
    if (error)
        return lead + u"\n予期しないエラー: "_s + QString::fromLocal8Bit(error->what());
    return lead + u"\n予期しないエラーが起きました。"_s;
}

bool Application::installJapaneseQtTranslations(QCoreApplication *app)
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QStringList folders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QDir(applicationDirPath()).filePath(u"translations"_s)};
    for (const QString &folder : folders) {
        // A translator that loads must outlive this call and belongs to app; one that fails is
        // deleted before the next folder is tried.
        auto *translator = new QTranslator(app);
        if (translator->load(japanese, u"qtbase"_s, u"_"_s, folder)) {
            app->installTranslator(translator);
            return true;
        }
        delete translator;
    }
    return false;
}
