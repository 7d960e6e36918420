/*
 * Wraps Qt's event delivery so that an exception thrown by a handler ends in an error box instead
 * of unwinding through the event loop.
 */
#include "shell/Application.h"

#include "store/SqliteDatabase.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DatabaseError &e) {
        QMessageBox::critical(activeWindow(), applicationDisplayName(), e.message());
    } catch (const std::exception &e) {
        // what() returns narrow text, hence the conversion from the local encoding before it joins
        // the Japanese message.
        QMessageBox::critical(activeWindow(), applicationDisplayName(),
                              u"処理を続けられませんでした。\n%1"_s.arg(QString::fromLocal8Bit(e.what())));
    }
    // Reached only after a caught exception: the event is reported as not handled.
    return false;
}
