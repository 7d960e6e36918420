#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QObject;

// Every command of the main window as an action (objectName = the command's designed name), the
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
    // ControlAction10 to ControlAction13: paper kinds 0 to 3, checkable, one checked at a time.
    QList<QAction *> paperKindActions() const { return m_paperKinds; }
    const QList<QAction *> &all() const { return m_all; }

    // The commands by role; the comment names the action's object name. Owned by the window.
    QAction *printSlip = nullptr;          // ActionPrint1
    QAction *printRun = nullptr;           // ActionPrint2
    QAction *pageSetup = nullptr;          // N37
    QAction *alignmentPage = nullptr;      // ActionAlignmentTest
    QAction *historyWorkbook = nullptr;    // ActionRirekiExcelout
    QAction *databaseConnection = nullptr; // ActionDatabaseConnection: "データベースの接続先"
    QAction *exit = nullptr;               // FileExit1
    QAction *preview = nullptr;            // ActionPreview
    QAction *zoomFit = nullptr;            // ActionPreviewFit: "全体表示"
    QAction *recipientList = nullptr;      // ActionAtesaki
    QAction *sendingHistory = nullptr;     // ActionSofu
    QAction *slipEdit = nullptr;           // ActionPreviewEdit
    QAction *textList = nullptr;           // N21
    QAction *pasteMarketplace = nullptr;   // ActionRakuten1
    QAction *zipTable = nullptr;           // N17
    QAction *selectAll = nullptr;          // ActionSelectAll
    QAction *selectNone = nullptr;         // ActionSelectCancel
    QAction *newRecipient = nullptr;       // ActionNewAtesaki
    QAction *editRecipient = nullptr;      // ActionAtesakiEdit
    QAction *exchangeItems = nullptr;      // Actionitemchange
    QAction *deleteChecked = nullptr;      // Actionrenzokudelete
    QAction *importCsv = nullptr;          // ActionRenzokuCsv
    QAction *exportCsv = nullptr;          // ActionCsvOut
    QAction *helpOnline = nullptr;         // ActionHelp
    QAction *helpOffline = nullptr;        // ActionHelpoffline
    QAction *backup = nullptr;             // ActionBackup
    QAction *restore = nullptr;            // ActionRestore
    QAction *programFolder = nullptr;      // ActionProgrmDir
    QAction *workFolder = nullptr;         // ActionWorkdir
    QAction *styleRestore = nullptr;       // N18
    QAction *about = nullptr;              // ActionRelease
    QAction *homePage = nullptr;           // ActionOmbaro
    QAction *senderCsv = nullptr;          // ActionCompanyCsvOut
    QAction *printFromHistory = nullptr;   // ActionRirekiPrint
    QAction *historyToRecipient = nullptr; // ActionRirekiToCustomer
    QAction *pageChange = nullptr;         // ActionPageChange
    QAction *dateFormat = nullptr;         // ActionDateOpt1
    QAction *zipConversion = nullptr;      // ActionZipconv
    QAction *carrierExport = nullptr;      // ActionCarrierExport: the history's and the list's rows
    // Actionpreview50, Actionpreview100, Actionpreview150, Actionpreview200: 100, 120, 150, 200 %.
    QList<QAction *> zoomCommands;
    // The File menu's entries of the file formats without a designed action, in registry
    // order; each is named "FileFormat_<id>" and carries the format's id as its data.
    QList<QAction *> formatEntries;

private:
    QAction *add(const QString &name, const QString &caption, const QKeySequence &keys = {});
    QAction *entry(const QString &name, QAction *command);
    // Every registered file format into the menu: its designed action, else an entry of its own.
    void addFormats(QMenu *menu);

    QMainWindow *m_window;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QList<QAction *> m_all;
    QList<QAction *> m_zoomEntries;
    QList<QAction *> m_paperKinds;
    QMenu *m_popup = nullptr;
};
