#pragma once

#include <QApplication>

// The application object. A database or file error that escapes a user command ends that
// command and is shown in an error box; the program goes on.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
