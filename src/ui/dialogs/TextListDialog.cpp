/*
 * Shows the stored texts in a two-column grid of id and text, and lets the user pick, add, change
 * or delete one. Each showing rereads the store through read(), and so does each successful edit,
 * so the grid is only a copy and the store holds the truth. Mouse and key input reaches the edit
 * and pick methods through button signals, the grid's double click and an event filter. Rows are
 * matched to entries by the id in column 0; a row without an id is a filler and is ignored by
 * picking, changing and deleting. A pick selects the row and accepts the dialog, after which the
 * caller reads the selected text.
 */
#include "ui/dialogs/TextListDialog.h"

#include "store/DatabaseError.h"
#include "store/TextList.h"
#include "ui/common/Messages.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kConfirm = u"確認"_s;
const QString kHint = u"選択は左ダブルクリック、登録はシフトキーを押しながら左クリック"_s;
const QString kPrompt = u"登録する文字列を入力してください。"_s;
const QString kChooseRow = u"修正する行を選択してください。"_s;
const QString kDeleteQuestion = u"削除してもよろしいですか？"_s;
const QString kDeleteFailed = u"削除に失敗しました"_s;
const QString kAddFailed = u"登録に失敗しました"_s;
const QString kChangeFailed = u"修正に失敗しました"_s;
const QString kBandStyle = u"background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(118,120,146), "
                           u"stop:1 rgb(83,85,108)); color: white; font-weight: bold; padding: 6px 8px;"_s;

} // namespace

TextListDialog::TextListDialog(const DataStore &store, QWidget *parent) : QDialog(parent), m_store(store)
{
    setObjectName(u"fchrlist"_s);
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_heading = new QLabel(this);
    m_heading->setObjectName(u"topSpacer"_s);
    m_heading->setStyleSheet(kBandStyle);
    outer->addWidget(m_heading);

    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(u"StringGrid1"_s);
    m_grid->setHorizontalHeaderLabels({u"ID"_s, u"登録文字列"_s});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // In-place editing is off so that a text changes only through changeEntry(), which writes it
    // to the store. It also leaves the double click free for picking.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false); // Tab leaves the grid; the arrows move the pick
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->setColumnWidth(0, 64);
    m_grid->setColumnWidth(1, 296);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Both objects need the filter: mouse presses are delivered to the viewport, key presses to
    // the grid itself.
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 4);
    body->addWidget(m_grid, 1);
    outer->addLayout(body, 1);

    m_deleteButton = new QPushButton(u"削　除"_s, this);
    m_deleteButton->setObjectName(u"Button3"_s);
    m_addButton = new QPushButton(u"新規追加"_s, this);
    m_addButton->setObjectName(u"Button2"_s);
    m_changeButton = new QPushButton(u"修　正"_s, this);
    m_changeButton->setObjectName(u"Button4"_s);
    m_cancelButton = new QPushButton(u"キャンセル"_s, this);
    m_cancelButton->setObjectName(u"Button1"_s);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 6);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch(1);
    for (QPushButton *button : {m_addButton, m_changeButton, m_cancelButton}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them instead of picking an entry.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    m_deleteButton->setAutoDefault(false);
    outer->addLayout(buttons);
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(kHint, status));
    outer->addWidget(status);

    // The list, its buttons left to right, the delete button last.
    setTabOrder(m_grid, m_addButton);
    setTabOrder(m_addButton, m_changeButton);
    setTabOrder(m_changeButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_deleteButton);

    connect(m_addButton, &QPushButton::clicked, this, &TextListDialog::addEntry);
    connect(m_changeButton, &QPushButton::clicked, this, [this] {
        const int row = selectedRow();
        // The filler row of an empty list can be selected but has no items, so a valid row number
        // alone does not prove there is an entry to change.
        if (row < 0 || m_grid->item(row, 0) == nullptr || m_grid->item(row, 0)->text().isEmpty()) {
            InfoMessage(this, kConfirm, kChooseRow);
            return;
        }
        changeEntry(row);
    });
    connect(m_deleteButton, &QPushButton::clicked, this, &TextListDialog::deleteSelected);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { pickRow(row); });
    resize(420, 460);
}

int TextListDialog::openList()
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    // The source is optional; without one the heading holds only its leading spaces.
    m_heading->setText(u"   "_s + (m_headingSource ? m_headingSource() : QString()));
    return exec();
}

void TextListDialog::showEvent(QShowEvent *event)
{
    // Filling the grid here rather than in the constructor lets the reused dialog pick up changes
    // made since it was last open.
    read();
    QDialog::showEvent(event);
    m_grid->setFocus();
}

void TextListDialog::read()
{
    QList<TextList::Entry> entries;
    try {
        entries = m_store.texts().read();
    } catch (const DatabaseError &e) {
        // After a failed read the list stays empty and the code goes on, so the grid shows the
        // blank row instead of outdated entries.
        InfoMessage(this, kConfirm, e.message());
    }
    // An empty list still shows one empty row, as the grid always has a data row.
    m_grid->setRowCount(std::max<int>(1, int(entries.size())));
    // Needed when the row count does not shrink: after the only entry is deleted the count stays
    // 1, and without this the deleted entry would still stand in row 0.
    m_grid->clearContents();
    for (int row = 0; row < entries.size(); ++row) {
        m_grid->setItem(row, 0, new QTableWidgetItem(entries.at(row).id));
        m_grid->setItem(row, 1, new QTableWidgetItem(entries.at(row).text));
    }
}

int TextListDialog::selectedRow() const
{
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int TextListDialog::entryCount() const
{
    int count = 0;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        // Skips the filler row, so an empty list counts 0 although the grid has 1 row.
        if (m_grid->item(row, 0) && !m_grid->item(row, 0)->text().isEmpty())
            ++count;
    }
    return count;
}

QString TextListDialog::selectedId() const
{
    const int row = selectedRow();
    const QTableWidgetItem *item = row < 0 ? nullptr : m_grid->item(row, 0);
    return item ? item->text() : QString();
}

QString TextListDialog::selectedText() const
{
    const int row = selectedRow();
    const QTableWidgetItem *item = row < 0 ? nullptr : m_grid->item(row, 1);
    return item ? item->text() : QString();
}

// Finds the row by id because a reread may place the entry elsewhere. If the id is gone, the
// selection is left as it is.
void TextListDialog::selectId(const QString &id)
{
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        if (m_grid->item(row, 0) && m_grid->item(row, 0)->text() == id) {
            m_grid->selectRow(row);
            m_grid->scrollToItem(m_grid->item(row, 0));
            return;
        }
    }
}

void TextListDialog::addEntry()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QGuiApplication::applicationDisplayName(), kPrompt,
                                               QLineEdit::Normal, {}, &ok);
    // Only cancelling stops here; an empty text confirmed with OK is still passed to the store.
    if (!ok)
        return;
    QString id;
    try {
        id = m_store.texts().add(text);
    } catch (const DatabaseError &e) {
        InfoMessage(this, kConfirm, e.message());
        return;
    }
    // The store can report failure in two ways: by an exception with its own message, or by an
    // empty id, which gets the general one.
    if (id.isEmpty()) {
        InfoMessage(this, kConfirm, kAddFailed);
        return;
    }
    read();
    selectId(id);
}

void TextListDialog::changeEntry(int row)
{
    const QTableWidgetItem *idItem = m_grid->item(row, 0);
    if (!idItem || idItem->text().isEmpty())
        return;
    // A copy is required: the read() below clears the grid and destroys the item, while the id is
    // still needed to select the row again.
    const QString id = idItem->text();
    bool ok = false;
    // Column 1 needs no null check, since read() always sets both items of a row together.
    const QString text = QInputDialog::getText(this, QGuiApplication::applicationDisplayName(), kPrompt,
                                               QLineEdit::Normal, m_grid->item(row, 1)->text(), &ok);
    if (!ok)
        return;
    bool changed = false;
    try {
        changed = m_store.texts().change(id, text);
    } catch (const DatabaseError &e) {
        InfoMessage(this, kConfirm, e.message());
        return;
    }
    if (!changed)
        InfoMessage(this, kConfirm, kChangeFailed);
    // Also runs after a refused change, so the grid shows what the store really holds.
    read();
    selectId(id);
}

void TextListDialog::deleteSelected()
{
    const QString id = selectedId();
    // Covers both no selection and the filler row; nothing is asked or reported.
    if (id.isEmpty())
        return;
    if (TaskMessage(this, QGuiApplication::applicationDisplayName(), kDeleteQuestion, QuestionIcon,
                    OkButton | CancelButton, QString()) != ResultOk)
        return;
    bool removed = false;
    try {
        removed = m_store.texts().remove(id);
    } catch (const DatabaseError &) {
        // An exception is treated like a refused removal, so the user sees one and the same
        // message for both.
        removed = false;
    }
    if (!removed) {
        InfoMessage(this, kConfirm, kDeleteFailed);
        return;
    }
    read();
}

void TextListDialog::pickRow(int row)
{
    // An empty row picks nothing: the caller would otherwise empty the box it fills.
    const QTableWidgetItem *idItem = row < 0 ? nullptr : m_grid->item(row, 0);
    if (!idItem || idItem->text().isEmpty())
        return;
    // The selection must be set before closing, because selectedText() reads it after the dialog
    // has been accepted.
    m_grid->selectRow(row);
    accept();
}

bool TextListDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ShiftModifier)) {
            // The event's position is relative to the viewport, as rowAt() expects. Below the last
            // row it gives -1, and the press then takes its normal course.
            const int row = m_grid->rowAt(int(mouse->position().y()));
            if (row >= 0) {
                m_grid->selectRow(row);
                changeEntry(row);
                // The press has been dealt with by the edit, so the grid must not handle it a
                // second time.
                return true;
            }
        }
    }
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            pickRow(selectedRow());
            // Enter is consumed even when pickRow() finds no entry, so it never travels on to the
            // dialog's own key handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
