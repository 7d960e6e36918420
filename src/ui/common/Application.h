#pragma once

#include <QApplication>

// The application object. Each user command handles its own errors (CommandGuard), since an
// exception leaving an event handler is undefined behaviour in Qt. An exception that a handler
// still lets through is caught here, as a last net: it is shown and the program goes on.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The message of an exception that reached the event loop, in Japanese; the lead line says
    // that the operation was stopped, the rest names the cause.
    static QString uncaughtMessage(const std::exception *error);

    // Qt's own dialogs (printer, page set-up, file, font, colour) and standard buttons speak
    // Japanese, like the rest of the program, whatever the machine's locale. Looks in Qt's
    // translations folder and in "translations" beside the program. False when none was found.
    static bool installJapaneseQtTranslations(QCoreApplication *app);
};
