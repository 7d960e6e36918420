#pragma once

#include <QApplication>

// The application object. A database or file error that escapes a user command ends that
// command and is shown in an error box; the program goes on.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);

    // Qt's own dialogs (printer, page set-up, file, font, colour) and standard buttons speak
    // Japanese, like the rest of the program, whatever the machine's locale. Looks in Qt's
    // translations folder and in "translations" beside the program. False when none was found.
    static bool installJapaneseQtTranslations(QCoreApplication *app);
    bool notify(QObject *receiver, QEvent *event) override;
};
