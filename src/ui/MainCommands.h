#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QObject;

// Every command of the main window as a named action (objectName = the command's name), the
// main menu MainMenu1 and the list context menu PopupMenu2. Menu entries that show another
// caption than their command (N25, N27, N43, N44, N46, the zoom entries) are actions of their
// own that trigger the command.
class MainCommands
{
public:
    explicit MainCommands(QMainWindow *window);

    QAction *action(const QString &name) const;
    QMenu *popupMenu() const { return m_popup; }
    QMenu *menu(const QString &name) const;
    // The command bound to a key sequence, or nullptr.
    QAction *shortcutAction(const QKeySequence &keys) const;
    QList<QAction *> zoomEntries() const { return m_zoomEntries; }
    const QList<QAction *> &all() const { return m_all; }

private:
    QAction *add(const QString &name, const QString &caption, const QKeySequence &keys = {});
    QAction *entry(const QString &name, QAction *command);

    QMainWindow *m_window;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QList<QAction *> m_all;
    QList<QAction *> m_zoomEntries;
    QMenu *m_popup = nullptr;
};
