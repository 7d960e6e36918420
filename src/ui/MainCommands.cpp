/*
 * Builds the main window's commands as QAction objects and arranges them into the menu bar and a
 * popup menu. Each command is registered under its object name, so other code can look it up by
 * name or by shortcut as well as through its member pointer. Where a menu needs an item with a
 * name of its own, a second action is made that copies the command's look, follows its enabled
 * state and passes clicks on to it. Commands have to exist before the menus that list them, so the
 * constructor creates them first.
 */
#include "ui/MainCommands.h"

#include "app/formats/FormatRegistry.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

// The window is the parent of every action and menu made here, so Qt deletes them along with it,
// and the pointers kept in this object must not be used after that.
MainCommands::MainCommands(QMainWindow *window) : m_window(window)
{
    const QKeySequence none;
    printSlip = add(u"ActionPrint1"_s, u"単票印刷"_s, QKeySequence(Qt::CTRL | Qt::Key_P));
    printRun = add(u"ActionPrint2"_s, u"連票印刷"_s);
    pageSetup = add(u"N37"_s, u"用紙設定"_s);
    alignmentPage = add(u"ActionAlignmentTest"_s, u"位置合わせテスト印刷"_s);
    alignmentPage->setStatusTip(u"無地の用紙に定規と十字線を付けて印刷し、プリンタ補正の値を確かめます"_s);
    historyWorkbook = add(u"ActionRirekiExcelout"_s, u"履歴をエクセル出力"_s);
    databaseConnection = add(u"ActionDatabaseConnection"_s, u"データベースの接続先"_s);
    databaseConnection->setStatusTip(u"住所録と履歴を置く場所(このパソコンのファイルかサーバー)を選びます"_s);
    exit = add(u"FileExit1"_s, u"終了(&X)"_s);
    exit->setStatusTip(u"アプリケーションを終了します"_s);
    exit->setToolTip(u"終了"_s);
    preview = add(u"ActionPreview"_s, u"プレビュー"_s);
    const QList<QPair<QString, QString>> zooms = {{u"Actionpreview50"_s, u"N501"_s},
                                                  {u"Actionpreview100"_s, u"N1001"_s},
                                                  {u"Actionpreview150"_s, u"N1501"_s},
                                                  {u"Actionpreview200"_s, u"N2001"_s}};
    const QStringList zoomCaptions = {u"拡大率(100%)"_s, u"拡大率(120%)"_s, u"拡大率(150%)"_s,
                                      u"拡大率(200%)"_s};
    // Both lists are matched by index and must stay equally long. For i = 1 the command
    // Actionpreview100 gets the menu entry N1001 and the caption 120%, so the visible zoom comes
    // from the caption and not from the digits in the name.
    for (int i = 0; i < zooms.size(); ++i) {
        QAction *zoom = add(zooms.at(i).first, zoomCaptions.at(i));
        zoomCommands.append(zoom);
        QAction *menuEntry = entry(zooms.at(i).second, zoom);
        // entry() does not copy checkability, so it is set here. The check mark lives on the menu
        // entry alone; the command behind it stays a plain action.
        menuEntry->setCheckable(true);
        m_zoomEntries.append(menuEntry);
    }
    // Beside the fixed zooms: the zoom that fits the whole form into the preview pane.
    zoomFit = add(u"ActionPreviewFit"_s, u"全体表示"_s);
    // Unlike the paper kinds, the zooms share no action group, so nothing in this constructor
    // unchecks one when another is checked.
    zoomFit->setCheckable(true);
    recipientList = add(u"ActionAtesaki"_s, u"お届け先リスト"_s, QKeySequence(Qt::Key_F6));
    sendingHistory = add(u"ActionSofu"_s, u"送付履歴"_s, QKeySequence(Qt::Key_F8));
    slipEdit = add(u"ActionPreviewEdit"_s, u"選択中のお届け先を送り状編集"_s, QKeySequence(Qt::Key_F5));
    textList = add(u"N21"_s, u"通信欄リスト"_s, QKeySequence(Qt::Key_F7));
    pasteMarketplace =
        add(u"ActionRakuten1"_s, u"クリップボード(楽天形式)から貼り付け"_s, QKeySequence(Qt::Key_F9));
    zipTable = add(u"N17"_s, u"郵便番号表"_s);
    selectAll = add(u"ActionSelectAll"_s, u"すべて選択"_s, QKeySequence(Qt::CTRL | Qt::Key_A));
    selectNone = add(u"ActionSelectCancel"_s, u"すべて解除"_s);
    newRecipient = add(u"ActionNewAtesaki"_s, u"お届け先を新規登録"_s);
    editRecipient = add(u"ActionAtesakiEdit"_s, u"選択中のお届け先を修正"_s);
    exchangeItems = add(u"Actionitemchange"_s, u"選択中の商品を入れ替える"_s);
    deleteChecked = add(u"Actionrenzokudelete"_s, u"チェックを入れたご依頼人を削除"_s);
    importCsv = add(u"ActionRenzokuCsv"_s, u"CSVファイルから取り込む"_s);
    exportCsv = add(u"ActionCsvOut"_s, u"CSVファイル出力"_s);
    helpOnline = add(u"ActionHelp"_s, u"ヘルプ(オンライン)"_s);
    helpOffline = add(u"ActionHelpoffline"_s, u"ヘルプ(オフライン)"_s);
    backup = add(u"ActionBackup"_s, u"データのバックアップ"_s);
    restore = add(u"ActionRestore"_s, u"データのリストア"_s);
    programFolder = add(u"ActionProgrmDir"_s, u"インストールフォルダーの確認"_s);
    workFolder = add(u"ActionWorkdir"_s, u"作業フォルダーをエクスプローラーで開く"_s);
    styleRestore = add(u"N18"_s, u"スタイルデータの復旧"_s);
    about = add(u"ActionRelease"_s, u"バージョン情報"_s);
    homePage = add(u"ActionOmbaro"_s, u"ホームページへアクセス"_s);
    // The constructor adds none of the commands from here to zipConversion to a menu itself; they
    // are reached through their members or action().
    senderCsv = add(u"ActionCompanyCsvOut"_s, u"CSV出力"_s);
    printFromHistory = add(u"ActionRirekiPrint"_s, u"履歴から印刷"_s);
    historyToRecipient = add(u"ActionRirekiToCustomer"_s, u"履歴からご依頼人登録"_s);
    pageChange = add(u"ActionPageChange"_s, u"ページ変更"_s);
    dateFormat = add(u"ActionDateOpt1"_s, u"日付のフォーマット"_s);
    zipConversion = add(u"ActionZipconv"_s, u"郵便番号からの変換時"_s);
    carrierExport = add(u"ActionCarrierExport"_s, u"送り状データの書き出し"_s);
    // The paper kinds: one of them is always the form in use, so they check like radio buttons.
    auto *paperKinds = new QActionGroup(window);
    paperKinds->setExclusive(true);
    const QStringList paperCaptions = {u"元払用紙1"_s, u"代引用紙1"_s, u"元払用紙2"_s, u"代引用紙2"_s};
    for (int kind = 0; kind < paperCaptions.size(); ++kind) {
        // The index gives the name: kind 0 becomes ControlAction10 and kind 3 ControlAction13.
        // m_paperKinds keeps the same order, so reordering the captions changes which name belongs
        // to which paper.
        QAction *paper = add(u"ControlAction%1"_s.arg(10 + kind), paperCaptions.at(kind));
        paper->setCheckable(true);
        paperKinds->addAction(paper);
        m_paperKinds.append(paper);
    }

    auto *bar = new QMenuBar(window);
    bar->setObjectName(u"MainMenu1"_s);
    // Registers each menu by name so that menu() can find it. The popup further down is built
    // without this helper and is therefore not found there.
    auto addMenu = [&](const QString &name, const QString &title) {
        QMenu *m = bar->addMenu(title);
        m->setObjectName(name);
        m_menus.insert(name, m);
        return m;
    };
    QMenu *file = addMenu(u"N1"_s, u"ファイル(&F)"_s);
    file->addActions({printSlip, printRun, pageSetup, alignmentPage});
    file->addSeparator();
    // Must come after the commands above are created, because a format may name one of them as its
    // own action.
    addFormats(file);
    file->addSeparator();
    file->addAction(databaseConnection);
    file->addSeparator();
    file->addAction(exit);
    QMenu *view = addMenu(u"N2"_s, u"表示(&V)"_s);
    view->addAction(preview);
    view->addActions(m_zoomEntries);
    view->addAction(zoomFit);
    view->addSeparator();
    view->addAction(entry(u"N27"_s, recipientList));
    view->addAction(sendingHistory);
    // Shown only in the edition whose forms come in several kinds.
    QMenu *paper = addMenu(u"PaperKindMenu"_s, u"用紙の種類"_s);
    paper->addActions(m_paperKinds);
    // Visibility is set on the menu's action because that is its title in the bar; QMenu's own
    // visibility concerns the opened popup.
    paper->menuAction()->setVisible(false);
    QMenu *edit = addMenu(u"N3"_s, u"編集(&E)"_s);
    edit->addActions({entry(u"N25"_s, slipEdit), textList, pasteMarketplace, zipTable});
    QMenu *run = addMenu(u"N13"_s, u"連続印刷(&R)"_s);
    run->addActions({selectAll, selectNone});
    run->addSeparator();
    run->addActions({newRecipient, editRecipient, entry(u"N44"_s, exchangeItems), deleteChecked});
    run->addSeparator();
    run->addActions({importCsv, exportCsv});
    QMenu *helpMenu = addMenu(u"N4"_s, u"ヘルプ(&H)"_s);
    helpMenu->addActions({helpOnline, helpOffline});
    helpMenu->addSeparator();
    helpMenu->addActions({backup, restore});
    helpMenu->addSeparator();
    helpMenu->addActions({programFolder, workFolder, styleRestore});
    helpMenu->addSeparator();
    helpMenu->addActions({about, homePage});
    window->setMenuBar(bar);

    m_popup = new QMenu(window);
    m_popup->setObjectName(u"PopupMenu2"_s);
    m_popup->addActions({selectAll, selectNone});
    m_popup->addSeparator();
    m_popup->addActions(
        {newRecipient, entry(u"N43"_s, editRecipient), entry(u"N46"_s, exchangeItems), deleteChecked});
    m_popup->addSeparator();
    m_popup->addAction(carrierExport);
}

// Creates a command and enters it in the window, the name table and m_all. A name used twice would
// replace the earlier action in the table, while m_all would still hold both.
QAction *MainCommands::add(const QString &name, const QString &caption, const QKeySequence &keys)
{
    auto *a = new QAction(caption, m_window);
    a->setObjectName(name);
    if (!keys.isEmpty()) {
        a->setShortcut(keys);
        // The window dispatches these keys itself before the focused control sees them.
        a->setShortcutContext(Qt::WidgetShortcut);
    }
    m_window->addAction(a);
    m_actions.insert(name, a);
    m_all.append(a);
    return a;
}

QAction *MainCommands::entry(const QString &name, QAction *command)
{
    auto *e = new QAction(command->text(), m_window);
    e->setObjectName(name);
    e->setShortcut(command->shortcut());
    e->setShortcutContext(Qt::WidgetShortcut);
    e->setEnabled(command->isEnabled());
    // Goes through trigger() so the command's own handlers run, and a disabled command ignores the
    // call.
    QObject::connect(e, &QAction::triggered, command, [command] { command->trigger(); });
    // changed fires for any property, but only the enabled state is carried over. Nothing is sent
    // back to the command, so the two cannot loop.
    QObject::connect(command, &QAction::changed, e, [e, command] { e->setEnabled(command->isEnabled()); });
    m_actions.insert(name, e);
    return e;
}

// Adds one menu item per registered format, in registry order. A format whose action name is
// already registered reuses that action; otherwise a new one is created.
void MainCommands::addFormats(QMenu *menu)
{
    for (const auto &format : FormatRegistry::instance().all()) {
        QAction *designed = action(format->actionName());
        if (!designed) {
            designed = add(u"FileFormat_"_s + format->id(), format->caption());
            // The format's id travels in the action's data, so a handler can tell which format was
            // chosen. Only actions created here go into formatEntries, not the reused ones.
            designed->setData(format->id());
            formatEntries.append(designed);
        }
        menu->addAction(designed);
    }
}

// Finds commands and menu entries alike, and gives null for an unknown name, which addFormats()
// relies on.
QAction *MainCommands::action(const QString &name) const
{
    return m_actions.value(name);
}

QMenu *MainCommands::menu(const QString &name) const
{
    return m_menus.value(name);
}

// Searches commands in creation order for an exact match: F6 gives recipientList, not its menu
// entry N27. A disabled command is returned too.
QAction *MainCommands::shortcutAction(const QKeySequence &keys) const
{
    for (QAction *a : m_all) {
        // Without the empty check, an empty key sequence would match the first command that has no
        // shortcut.
        if (!a->shortcut().isEmpty() && a->shortcut() == keys)
            return a;
    }
    return nullptr;
}
