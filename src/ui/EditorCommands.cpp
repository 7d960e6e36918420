/*
 * Opens the editing dialogs for recipients, senders, item texts and postal codes, and brings the
 * window up to date afterwards. The dialogs are created once and reused, so each run hands over
 * its record first and listens to the dialog's signals just for that run. After an edit the usual
 * order is to read the list again, restore a selection, compose the slip and redraw the preview.
 * The hints for a new user follow from the lists' model resets and from the sender selection.
 */
#include "ui/EditorCommands.h"

#include "app/RecordListModel.h"
#include "base/AppFolders.h"
#include "store/DataStore.h"
#include "store/ItemExchange.h"
#include "store/RecipientRepository.h"
#include "store/SenderRecord.h"
#include "ui/MainCommands.h"
#include "ui/MainWindowForm.h"
#include "ui/RecipientLists.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/Messages.h"
#include "ui/dialogs/ItemEditDialog.h"
#include "ui/dialogs/PostalCodeGuide.h"
#include "ui/dialogs/RecipientDialog.h"
#include "ui/dialogs/SenderDialog.h"
#include "ui/dialogs/TextListDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

const QString kConfirm = u"確認"_s;
const QString kAdd = u"追加"_s;
const QString kChange = u"修正"_s;
const QString kCheckFirst = u"にチェックを入れてください"_s;
const QString kFixingOn = u"この機能を使う場合、%1のチェックをはずしてください。"_s;
const QString kExchangeFailed = u"入れ替えできませんでした。どのデータも変更していません。\n%1"_s;
const QString kChooseRecipient = u"左のリストから編集したい宛先を選択してください。"_s;
// The placeholders are the word for a recipient, the button's text and the menu's title, all read
// from the form when the hint is set, so the hint matches what is on screen.
const QString kEmptyBook = u"%1がまだ登録されていません。下の「%2」ボタンで1件ずつ、またはメニュー「%3」の"
                           u"「CSVファイルから取り込む」でまとめて登録できます。"_s;
const QString kSeedSender = u"「%1」は仮の%2です。「+新規追加」でご自分の%2を登録し、選択してください。"_s;
// The status line's next step while the program is not yet ready to print a first slip.
const QString kFirstSender = u"はじめに: 「%1」タブの%2の「+新規追加」で、ご自分の%2を登録してください。"_s;
const QString kFirstRecipient = u"次に: 「%1」タブの「%2」ボタンで%3を登録するか、メニュー「%4」の"
                                u"「CSVファイルから取り込む」で取り込んでください。"_s;

// A fixed-item label that picks a text on a click.
class LabelClick : public QObject
{
public:
    // The label is the parent, so the filter is deleted together with it and whoever creates one
    // need not keep the pointer.
    LabelClick(QLabel *label, std::function<void()> onClick) : QObject(label), m_onClick(std::move(onClick))
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Acts on the release of the left button and consumes that event. All other events return
        // false and go on to the label as usual.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_onClick();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

// The postal guide and the text list are created before the editors that receive them, so both are
// shared and not made anew per editor. Connecting comes last because it needs the dialogs and the
// models of the lists.
EditorCommands::EditorCommands(const Context &context) : m_context(context), m_form(*context.form)
{
    const AppFolders &folders = *m_context.folders;
    QWidget *window = m_context.window;
    m_textList = new TextListDialog(DataStore(folders), window);
    m_textList->setHeadingSource([this] { return textListCaption(); });
    m_guide = new PostalCodeGuide(DataStore(folders).postalDirectory(), window);
    m_recipient = new RecipientDialog(folders, m_guide, m_textList, window);
    m_sender = new SenderDialog(folders, m_guide, window);
    m_items = new ItemEditDialog(folders.editionCode(), m_textList, window);
    m_nextStep = new QLabel(m_form.statusLine);
    m_nextStep->setObjectName(u"nextStepHint"_s);
    m_nextStep->setStyleSheet(u"color: #1f4e79; font-weight: bold;"_s);
    // Position 0 puts the hint at the left end of the status line, before the widgets already
    // there.
    m_form.statusLine->insertWidget(0, m_nextStep);
    connectCommands();
}

void EditorCommands::connectCommands()
{
    MainCommands &c = *m_context.commands;
    // Every command here reaches the databases: a database error ends it with its message.
    QWidget *owner = m_context.window;
    const auto guarded = [owner](auto command) { return CommandGuard::slot(owner, std::move(command)); };
    // Enables an action and connects it in one step, so an action passed through here cannot be
    // enabled without a handler.
    auto on = [this, guarded](QAction *action, void (EditorCommands::*run)()) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, guarded([this, run] { (this->*run)(); }));
    };
    on(c.newRecipient, &EditorCommands::newRecipient);
    on(c.editRecipient, &EditorCommands::changeRecipient);
    on(c.exchangeItems, &EditorCommands::itemExchange);
    c.textList->setEnabled(true);
    connect(c.textList, &QAction::triggered, this, guarded([this] { m_textList->openList(); }));
    c.zipTable->setEnabled(true);
    connect(c.zipTable, &QAction::triggered, this, [this] { m_guide->exec(); });

    m_form.newSenderButton->setEnabled(true);
    m_form.editSenderButton->setEnabled(true);
    connect(m_form.newSenderButton, &QPushButton::clicked, this, guarded([this] { newSender(); }));
    connect(m_form.editSenderButton, &QPushButton::clicked, this, guarded([this] { editSender(); }));

    for (int i = 0; i < m_form.fixLabels.size(); ++i) {
        QLabel *label = m_form.fixLabels.at(i);
        QFont underlined = label->font();
        underlined.setUnderline(true);
        label->setFont(underlined);
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(u"クリックで通信欄リストから選択"_s);
        // The index is captured by value because the loop variable is gone by the time of a click.
        // pickFixedItem counts from 1, so label 0 asks for item 1.
        new LabelClick(label,
                       [this, owner, i] { CommandGuard::run(owner, [this, i] { pickFixedItem(i + 1); }); });
    }

    // Saving or deleting in the recipient editor changes the list at once; a deleted recipient
    // also leaves the print selection, so a continuous run never prints an empty slip for it.
    connect(m_recipient, &RecipientDialog::recipientDeleted, this,
            [this](const QString &id) { m_context.lists->forgetRecipient(id); });
    connect(m_context.lists->recipientModel(), &QAbstractItemModel::modelReset, this,
            &EditorCommands::updateHints);
    connect(m_context.lists->senderModel(), &QAbstractItemModel::modelReset, this,
            &EditorCommands::updateHints);
    // This connects to the selection model the view has now. Calling setModel on the view later
    // would give it a new one, and the hints would stop following the selection; the model must
    // therefore be set before this point.
    connect(m_form.senderList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &EditorCommands::updateHints);
}

// Shows the shared recipient editor once and returns whether anything was saved or deleted.
// However many changes are made while it is open, the list is read again just once, after it
// closes.
bool EditorCommands::runRecipientDialog(const QString &mode, const QString &recipientId)
{
    bool changed = false;
    const auto saved =
        connect(m_recipient, &RecipientDialog::recipientSaved, this, [&changed] { changed = true; });
    const auto deleted =
        connect(m_recipient, &RecipientDialog::recipientDeleted, this, [&changed] { changed = true; });
    // The record, the sender rows and the default sender are handed over before each exec(), since
    // the dialog is reused and would otherwise keep those of the previous run.
    m_recipient->setHandOver(mode, recipientId);
    m_recipient->setSenderRows(m_context.lists->senderModel()->rows());
    m_recipient->setDefaultSenderId(m_context.slipControls().selectedSenderId);
    m_recipient->exec();
    // The two lambdas write to a local variable of this call, so they must be disconnected before
    // it returns; a later signal would write to a dead stack frame.
    disconnect(saved);
    disconnect(deleted);
    if (changed)
        m_context.lists->readRecipients();
    return changed;
}

void EditorCommands::newRecipient()
{
    m_context.showRecipientPage();
    RecipientLists &lists = *m_context.lists;
    bool savedNew = false;
    QString newId;
    // runRecipientDialog reports only that something changed, so a second connection picks up the
    // ID. If the dialog saves more than once, the last ID counts.
    const auto saved = connect(m_recipient, &RecipientDialog::recipientSaved, this, [&](const QString &id) {
        savedNew = true;
        newId = id;
    });
    // When this returns after a save, the list has been read again, so the new ID can be looked up
    // in the model below.
    runRecipientDialog(kAdd, QString());
    disconnect(saved);
    // The new recipient is shown on the slip at once.
    if (savedNew)
        lists.selectRecipientRow(lists.recipientModel()->rowOf(newId));
    lists.composeSelectedRecipient();
    m_context.redrawPreview();
}

// Works on the selected row and ends without a message when there is none, unlike
// editSelectedRecipient, which tells the user to choose one.
void EditorCommands::changeRecipient()
{
    if (!m_context.recipientPageShown())
        m_context.showRecipientPage();
    RecipientLists &lists = *m_context.lists;
    const int remembered = lists.selectedRecipientRow();
    if (remembered < 0)
        return;
    runRecipientDialog(kChange, lists.recipientModel()->id(remembered));
    // A save reads the list again, which leaves no row selected; a cancel keeps the row.
    if (lists.selectedRecipientRow() < remembered)
        lists.selectRecipientRow(-1);
    else
        lists.selectRecipientRow(remembered);
    lists.composeSelectedRecipient();
    m_context.redrawPreview();
}

// The remembered row number is selected again whatever happened in the dialog, whereas
// changeRecipient clears the selection after a save.
void EditorCommands::editSelectedRecipient()
{
    RecipientLists &lists = *m_context.lists;
    const int row = lists.selectedRecipientRow();
    if (row < 0) {
        InfoMessage(m_context.window, kConfirm, kChooseRecipient);
        return;
    }
    runRecipientDialog(kChange, lists.recipientModel()->id(row));
    lists.selectRecipientRow(row);
    lists.composeSelectedRecipient();
    m_context.redrawPreview();
}

// Applies one exchange of items to all ticked recipients. The preconditions are checked from cheap
// to costly: fixed items must be off and at least one row ticked before the dialog opens.
void EditorCommands::itemExchange()
{
    if (m_form.fixItemsCheck->isChecked()) {
        InfoMessage(m_context.window, kConfirm, kFixingOn.arg(m_form.fixItemsCheck->text()));
        return;
    }
    m_context.showRecipientPage();
    RecipientLists &lists = *m_context.lists;
    QStringList ids;
    // Ticks count, not the selected row, and only rows the model holds at this moment are looked
    // at.
    for (const RecordListModel::Row &row : lists.recipientModel()->rows()) {
        if (row.checked)
            ids.append(row.id);
    }
    if (ids.isEmpty()) {
        InfoMessage(m_context.window, kConfirm, m_context.recipientWord() + kCheckFirst);
        return;
    }
    if (m_items->exec() != QDialog::Accepted)
        return;
    QString error;
    const ItemExchange exchange = m_items->exchange();
    // The whole ID list goes into one call, which reports success or failure for all of it. The
    // slip is composed again in both cases.
    if (!DataStore(*m_context.folders)
             .recipients()
             .exchange(exchange, ids, m_context.folders->editionCode(),
                       m_context.slipControls().selectedSenderId, &error))
        InfoMessage(m_context.window, kConfirm, kExchangeFailed.arg(error));
    lists.composeSelectedRecipient();
    m_context.redrawPreview();
}

// Reads the senders again and makes sure one is selected if there are any. The row wanted is tried
// first, then the first row.
void EditorCommands::afterSenderEditor(int rememberedRow, bool lastRowRule)
{
    RecipientLists &lists = *m_context.lists;
    lists.readSenders();
    const int count = lists.senderModel()->rowCount();
    int row = rememberedRow;
    // With three senders and row 2 remembered, deleting that last one leaves a count of 2. Row 2
    // then equals the count and becomes 1, the new last row, instead of falling back to row 0.
    if (lastRowRule && row == count)
        row = count - 1;
    QTableView *view = m_form.senderList;
    if (row >= 0 && row < count)
        view->selectRow(row);
    if (view->selectionModel()->selectedRows().isEmpty() && count > 0)
        view->selectRow(0);
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    // An empty list has no row to take an ID from, so the sender ID 1 is passed on instead.
    lists.selectSender(selected.isEmpty() ? 1 : lists.senderModel()->id(selected.first().row()).toInt());
    m_context.redrawPreview();
}

void EditorCommands::newSender()
{
    const int remembered = m_context.lists->selectedSenderRow();
    // The dialog is shared with editSender, so the ID of an earlier edit has to be cleared to
    // begin a new sender.
    m_sender->setSenderId(QString());
    QString savedId;
    const auto saved =
        connect(m_sender, &SenderDialog::senderSaved, this, [&](const QString &id) { savedId = id; });
    m_sender->exec();
    disconnect(saved);
    // No ID arrived, so nothing was saved and the row selected before is restored. If none was,
    // the -1 makes afterSenderEditor take the first row.
    if (savedId.isEmpty()) {
        afterSenderEditor(remembered, false);
        return;
    }
    // A new sender is selected at once: the user added it to print with it.
    m_context.lists->readSenders();
    afterSenderEditor(m_context.lists->senderModel()->rowOf(savedId), false);
}

void EditorCommands::editSender()
{
    const int remembered = m_context.lists->selectedSenderRow();
    if (remembered < 0)
        return;
    m_sender->setSenderId(m_context.lists->senderModel()->id(remembered));
    m_sender->exec();
    // The last-row rule is on here because the edited sender may be missing from the list
    // afterwards.
    afterSenderEditor(remembered, true);
}

void EditorCommands::pickFixedItem(int number)
{
    if (number < 1 || number > m_form.fixItems.size())
        return;
    // Both a cancel and an accepted dialog without a selected entry leave the field as it was.
    if (m_textList->openList() != QDialog::Accepted || m_textList->selectedId().isEmpty())
        return;
    m_form.fixItems.at(number - 1)->setText(m_textList->selectedText());
    m_context.applyFixedItems();
}

QString EditorCommands::textListCaption() const
{
    // Menu texts mark their shortcut letter with an ampersand, which would show up literally in a
    // heading.
    return m_context.commands->textList->text().remove(u'&');
}

// Decides afresh which hints are visible, using only the present state of the lists and the form,
// so it can be called at any time and in any order.
void EditorCommands::updateHints()
{
    RecipientLists &lists = *m_context.lists;
    // An empty list proves an empty address book only when nothing narrows it: no search text, no
    // print-only tick and a negative Tag on the sender filter label.
    const bool unfiltered = m_form.addressSearch->text().isEmpty() && !m_form.printOnlyCheck->isChecked() &&
                            m_form.senderFilterLabel->property("Tag").toInt() < 0;
    const bool emptyBook = unfiltered && lists.recipientModel()->rowCount() == 0;
    if (emptyBook) {
        const QString runMenu = m_context.commands->menu(u"N13"_s)->title().remove(u'&');
        m_form.recipientHint->setText(kEmptyBook.arg(
            m_context.recipientWord(), m_form.newRecipientButton->text(), runMenu.section(u'(', 0, 0)));
    }
    m_form.recipientHint->setVisible(emptyBook);

    // Without a selection the first sender is judged. With no senders at all, the row lies outside
    // the list and the name stays empty.
    const int row = lists.selectedSenderRow() < 0 ? 0 : lists.selectedSenderRow();
    const QList<RecordListModel::Row> &senders = lists.senderModel()->rows();
    const QString name = row < senders.size() ? senders.at(row).cells.value(1) : QString();
    const bool seed = SenderRecord::isSeedSender(name);
    if (seed)
        m_form.senderHint->setText(kSeedSender.arg(name, m_form.senderGroup->title()));
    m_form.senderHint->setVisible(seed);

    // The status line says what to do next until a sender of the user's own and a recipient exist.
    bool ownSender = false;
    for (const RecordListModel::Row &sender : senders)
        ownSender = ownSender || !SenderRecord::isSeedSender(sender.cells.value(1));
    // While a filter is on, recipients are assumed to exist, so a search without hits does not
    // bring up the advice to register the first one.
    const bool anyRecipient = !unfiltered || lists.recipientModel()->rowCount() > 0;
    // Drops the ampersand and everything from the first bracket on: a title such as "File(&F)"
    // becomes "File(F)" and then "File".
    const QString runMenu = m_context.commands->menu(u"N13"_s)->title().remove(u'&').section(u'(', 0, 0);
    // (The status line shows and hides its labels itself around messages: an empty text is none.)
    if (!ownSender)
        m_nextStep->setText(kFirstSender.arg(m_form.leftPages->tabText(0), m_form.senderGroup->title()));
    else if (!anyRecipient)
        m_nextStep->setText(kFirstRecipient.arg(m_form.leftPages->tabText(2),
                                                m_form.newRecipientButton->text(), m_context.recipientWord(),
                                                runMenu));
    else
        m_nextStep->clear();
}
