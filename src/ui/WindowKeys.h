#pragma once

#include <QObject>

#include <functional>

class MainCommands;
class MainWindowForm;
class QKeyEvent;
class QWidget;

// The main window's keys, watched for the whole application: the commands' shortcuts (Ctrl+P,
// F1, F5 to F9) reach the window before the focused control sees them; Ctrl+A checks every
// recipient only while the recipient or sender list has the focus (in a text or number box it
// selects the box's text); Enter does what the page shown asks for: the address search on the
// recipient page, the fixed items in a fixed-item box.
class WindowKeys : public QObject
{
public:
    WindowKeys(QWidget *window, MainWindowForm &form, MainCommands &commands,
               std::function<void()> applyFixedItems);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QWidget *target, QKeyEvent *key, bool override);

    QWidget *m_window;
    MainWindowForm &m_form;
    MainCommands &m_commands;
    std::function<void()> m_fixedItemsApply;
};
