#pragma once

#include <QApplication>

// The application object. Errors never reach it: each user command handles its own
// (CommandGuard), since an exception leaving an event handler is undefined behaviour in Qt.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);

    // Qt's own dialogs (printer, page set-up, file, font, colour) and standard buttons speak
    // Japanese, like the rest of the program, whatever the machine's locale. Looks in Qt's
    // translations folder and in "translations" beside the program. False when none was found.
    static bool installJapaneseQtTranslations(QCoreApplication *app);
};
