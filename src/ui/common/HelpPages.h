#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QWidget;

// The manual's page of every window and dialog, and the F1 key that opens it.
//
// Each window or dialog class has a page in the help folder beside the program (an anchor for a
// dialog within a task's page); a part of the main window (the recipient list, the history, the
// layout adjustment) has its own by its object name. F1 opens the page of the control that has
// the focus: the nearest of it and its parents that has a page.
namespace HelpPages {

struct Entry
{
    const char *name; // a class name (windows, dialogs) or an object name (parts of the main window)
    const char *page; // "file.html" or "file.html#anchor", relative to the help folder
};

// Every entry, for the help pages' test.
const QList<Entry> &entries();

// The page of a widget: its class's or its name's, else its parent's; the start page otherwise.
QString pageFor(const QWidget *widget);

// The page as a file address in the help folder of the program folder.
QUrl offlineUrl(const QString &programFolder, const QString &page);

} // namespace HelpPages

// Catches F1 anywhere in the application (before any shortcut, also in modal dialogs) and opens
// the page of the focused control in the default browser (QDesktopServices::openUrl). A missing page or a
// browser that does not start is a message, never a silent nothing.
class HelpKey : public QObject
{
public:
    // programFolder: the folder that holds help/ (the running program's).
    HelpKey(const QString &programFolder, QObject *parent);

    // Opens the page of widget as F1 on it does.
    void openPageFor(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_programFolder;
};
