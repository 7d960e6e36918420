/*
 * Fills the recipient and sender tables from the store and keeps the print selection as a set of
 * IDs apart from the rows, so that it outlives each reread and each filter. A read hands the
 * filter and the selection to the query and puts the rows it returns into the model. A row the
 * user picks goes to the composer, and callbacks from the context then bring up the preview. While
 * code itself changes rows or the selected recipient, m_refreshing is set and the selection
 * handler composes nothing.
 */
#include "ui/RecipientLists.h"

#include "settings/MainOptions.h"

#include "app/AppEnvironment.h"
#include "app/RecipientQuery.h"
#include "app/RecordListModel.h"
#include "slip/SlipComposer.h"
#include "ui/MainCommands.h"
#include "ui/MainWindowForm.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/Messages.h"
#include "ui/dialogs/SenderSearchDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

const QString kConfirm = u"確認"_s;
// %1 takes the title of a group box of the window, filled in by deleteChecked().
const QString kDeleteQuestion = u"チェックを入れた%1を削除していいですか？"_s;

} // namespace

RecipientLists::RecipientLists(const Context &context) : m_context(context), m_form(*context.form)
{
    m_recipients =
        new RecordListModel({u"お名前"_s, u"郵便番号"_s, u"住所"_s, u"電話番号"_s}, true, m_context.window);
    m_senders = new RecordListModel({u"ID"_s, u"お名前"_s}, false, m_context.window);
    // The models must be set before connectLists() runs: setModel() gives a view a new selection
    // model, and the connections are made to that one.
    m_form.recipientList->setModel(m_recipients);
    m_form.senderList->setModel(m_senders);
    m_form.recipientList->setColumnWidth(0, 110);
    m_form.recipientList->setColumnWidth(1, 70);
    m_form.recipientList->setColumnWidth(2, 230);
    m_form.senderList->setColumnWidth(0, 48);
    m_senderSearch = new SenderSearchDialog(m_context.window);
    connectLists();
}

void RecipientLists::connectLists()
{
    MainWindowForm &f = m_form;
    // What reads the databases ends at a database error with its message.
    QWidget *owner = m_context.window;
    const auto guarded = [owner](auto command) { return CommandGuard::slot(owner, std::move(command)); };
    // The model already holds the new mark when the signal is handled, so the row's state is read
    // back here rather than passed along.
    connect(m_recipients, &RecordListModel::checkToggled, this, [this](int row) {
        // Keeps the print selection in line with the row the user just (un)checked.
        const QString id = m_recipients->id(row);
        if (m_recipients->isChecked(row))
            m_selection.append(id);
        else
            m_selection.remove(id);
    });
    connect(f.recipientList->selectionModel(), &QItemSelectionModel::selectionChanged, this, guarded([this] {
                if (m_refreshing)
                    return;
                // Composing comes first, because the preview brought up next shows the composed
                // slip.
                composeSelectedRecipient();
                m_context.showComposedSlip();
            }));
    // A click on the row already selected composes nothing new, but shows its slip again.
    connect(f.recipientList, &QTableView::clicked, this, [this] { m_context.showComposedSlip(); });
    connect(f.recipientList, &QTableView::doubleClicked, this,
            [this] { m_context.commands->editRecipient->trigger(); });
    connect(f.recipientList, &QTableView::customContextMenuRequested, this, [this](const QPoint &pos) {
        m_context.commands->popupMenu()->popup(m_form.recipientList->viewport()->mapToGlobal(pos));
    });
    auto sortable = [](QTableView *view, RecordListModel *model) {
        // The view is the connection's context object, so the handler goes away together with the
        // view.
        QObject::connect(view->horizontalHeader(), &QHeaderView::sectionClicked, view,
                         [view, model](int section) {
                             // The model handles the click first, because the arrow set below
                             // follows the sort state it leaves: above 0 is ascending, anything
                             // else descending.
                             model->headerClicked(section);
                             view->horizontalHeader()->setSortIndicatorShown(true);
                             view->horizontalHeader()->setSortIndicator(
                                 section, model->sortState() > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
                             // Sorting can move the selected row out of sight, so the view follows
                             // it.
                             const QModelIndexList selected = view->selectionModel()->selectedRows();
                             if (!selected.isEmpty())
                                 view->scrollTo(selected.first());
                         });
    };
    sortable(f.recipientList, m_recipients);
    sortable(f.senderList, m_senders);

    // Uses clicked rather than a selection change, so a click on the sender already selected
    // composes again, and a selection made by code composes nothing.
    connect(f.senderList, &QTableView::clicked, this, [this](const QModelIndex &index) {
        CommandGuard::run(m_context.window, [&] {
            selectSender(m_senders->id(index.row()).toInt());
            m_context.showComposedSlip();
        });
    });
    // Mouse presses in the area of the rows are delivered to the viewport, not to the table view,
    // so the filter has to sit there.
    f.senderList->viewport()->installEventFilter(this);
    connect(f.noSenderPrintCheck, &QCheckBox::clicked, this, guarded([this] {
                // With no sender selected the first row's ID is used, which matches the row
                // selectSender() then selects.
                const int row = selectedSenderRow();
                selectSender(m_senders->id(row < 0 ? 0 : row).toInt());
                m_context.redrawPreview();
            }));
    connect(f.printOnlyCheck, &QCheckBox::clicked, this, guarded([this] { readRecipients(); }));
    connect(f.addressSearchButton, &QPushButton::clicked, this, guarded([this] { readRecipients(); }));
    connect(f.senderFilterButton, &QPushButton::clicked, this, guarded([this] { senderFilter(); }));
}

int RecipientLists::recipientSortState() const
{
    return m_recipients->sortState();
}

int RecipientLists::senderSortState() const
{
    return m_senders->sortState();
}

void RecipientLists::readRecipients()
{
    const AppEnvironment &env = *m_context.env;
    RecipientFilter filter;
    filter.search = m_form.addressSearch->text();
    filter.printOnly = m_form.printOnlyCheck->isChecked();
    // The label's Tag carries the sender ID set by senderFilter(); a negative value means no
    // sender filter. A property that was never set would read as 0, not as -1.
    filter.senderId = m_form.senderFilterLabel->property("Tag").toInt();
    QList<RecordListModel::Row> rows = RecipientQuery::customerRows(env.store(), filter, m_selection);
    // An unfiltered read lists every recipient: IDs deleted meanwhile leave the selection.
    if (!m_selection.isEmpty() && filter.search.isEmpty() && !filter.printOnly && filter.senderId < 0) {
        // Only a full read may prune: a filtered one lacks recipients that still exist. With 3, 7
        // and 9 selected and rows for 3 and 9 read, only 7 is dropped.
        QSet<QString> existing;
        existing.reserve(rows.size());
        for (const RecordListModel::Row &row : rows)
            existing.insert(row.id);
        m_selection.keepOnly(existing);
    }
    // The earlier value is put back at the end instead of false, so a call made inside another
    // refresh does not end that refresh early.
    const bool refreshing = m_refreshing;
    m_refreshing = true;
    m_recipients->setRows(std::move(rows));
    // Rows come in the table's order after a read; the header no longer shows a sorted column.
    m_form.recipientList->horizontalHeader()->setSortIndicatorShown(false);
    m_refreshing = refreshing;
}

void RecipientLists::readSenders()
{
    const QList<RecordListModel::Row> rows = RecipientQuery::companyRows(m_context.env->store());
    m_senders->setRows(rows);
    m_form.senderList->horizontalHeader()->setSortIndicatorShown(false);
    // The search dialog gets the same rows as the list, so both offer the same senders after a
    // read.
    m_senderSearch->setRows(rows);
}

// Carries the model's marks over to the print selection in both directions. IDs that are not among
// the listed rows keep their state.
void RecipientLists::syncCheckMarks()
{
    for (const RecordListModel::Row &row : m_recipients->rows()) {
        if (row.checked)
            m_selection.append(row.id);
        else
            m_selection.remove(row.id);
    }
}

int RecipientLists::selectedRecipientRow() const
{
    const QModelIndexList rows = m_form.recipientList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int RecipientLists::selectedSenderRow() const
{
    const QModelIndexList rows = m_form.senderList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// A row outside 0 to rowCount() - 1 clears the selection, so -1 and a position past the end need
// no check by the caller. The selection handler stays quiet here; a caller that wants the slip
// composes it itself.
void RecipientLists::selectRecipientRow(int row)
{
    const bool refreshing = m_refreshing;
    m_refreshing = true;
    QTableView *view = m_form.recipientList;
    if (row < 0 || row >= m_recipients->rowCount()) {
        view->clearSelection();
    } else {
        const QModelIndex index = m_recipients->index(row, 0);
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
        view->scrollTo(index);
    }
    m_refreshing = refreshing;
}

void RecipientLists::composeSelectedRecipient(SlipComposer::Source source)
{
    const int row = selectedRecipientRow();
    // A selected row prints its position counted from 1, so row 0 gives 1. Without one the number
    // follows the start box: 41 there gives 42, and a text that yields no number gives 0 + 1 = 1.
    m_sequenceNumber = row < 0 ? sequenceNumberOf(m_form.sequenceStartEdit->text()).value_or(0) + 1 : row + 1;
    SlipComposer &composer = *m_context.composer;
    // Controls and number have to be handed over before compose(), which works with them.
    composer.setControls(m_context.slipControls());
    composer.setSequenceNumber(m_sequenceNumber);
    composer.compose(m_recipients->id(row), source);
}

// Does not look up the row of senderId; it only makes sure that some row is selected. Callers
// therefore pass the ID of the selected row, or the first row's when none is.
void RecipientLists::selectSender(int senderId)
{
    if (selectedSenderRow() < 0 && m_senders->rowCount() > 0) {
        m_form.senderList->selectionModel()->select(
            m_senders->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_context.composer->setControls(m_context.slipControls());
    m_context.composer->selectSender(QString::number(senderId));
}

void RecipientLists::reloadRecipients()
{
    // What is kept is the row number, not the recipient. If row 4 of five was selected and four
    // rows come back, 4 is out of range, the selection is cleared and row 0 is taken instead.
    int position = -1;
    if (m_recipients->rowCount() == 0)
        position = 0;
    else
        position = selectedRecipientRow();
    readRecipients();
    if (m_recipients->rowCount() > 0) {
        selectRecipientRow(position);
        if (selectedRecipientRow() < 0)
            selectRecipientRow(0);
    }
}

void RecipientLists::selectAll()
{
    // The list is read again first, under the search text and filters as they stand now, so
    // only rows the user sees get checked (a search typed but not yet run narrows it too).
    m_context.showRecipientPage();
    for (const RecordListModel::Row &row : m_recipients->rows())
        m_selection.append(row.id);
    // The IDs added above decide what prints and the model holds the visible marks, so both are
    // changed. IDs selected earlier but filtered out now stay selected.
    m_recipients->setAllChecked(true);
}

void RecipientLists::selectCancel()
{
    // Only listed recipients lose their mark; those hidden by a filter stay selected. They are
    // collected and removed before the page is brought up, as its refresh reads the list with the
    // selection as it then stands.
    QSet<QString> listed;
    listed.reserve(m_recipients->rowCount());
    for (const RecordListModel::Row &row : m_recipients->rows())
        listed.insert(row.id);
    m_selection.removeAll(listed);
    m_recipients->setAllChecked(false);
    m_context.showRecipientPage();
}

void RecipientLists::deleteChecked()
{
    m_context.showRecipientPage();
    QWidget *window = m_context.window;
    // The group box must exist under this object name, as its title is read at once.
    const QString word = window->findChild<QGroupBox *>(u"CategoryPanel2"_s)->title();
    const int answer = TaskMessage(window, QGuiApplication::applicationDisplayName(), kConfirm, QuestionIcon,
                                   OkButton | CancelButton, kDeleteQuestion.arg(word));
    if (answer == ResultOk) {
        // The IDs come from the marks of the listed rows, not from the print selection, so a
        // selected recipient hidden by the filter is not deleted.
        QStringList ids;
        QSet<QString> deleted;
        for (const RecordListModel::Row &row : m_recipients->rows()) {
            if (row.checked) {
                ids.append(row.id);
                deleted.insert(row.id);
            }
        }
        RecipientQuery::deleteRecipients(m_context.env->store(), ids);
        // The IDs leave the selection only after the delete call has returned.
        m_selection.removeAll(deleted);
    }
    // Runs after a cancel too, so the list is read again either way.
    readRecipients();
}

void RecipientLists::senderFilter()
{
    const QString heading = m_form.senderFilterButton->text();
    if (m_senderSearch->open(QGuiApplication::applicationDisplayName(), heading,
                             m_form.senderGroup->title()) != QDialog::Accepted)
        return;
    const QString id = m_senderSearch->selectedId();
    // Accepting without a sender turns the filter off: -1 is what readRecipients() takes as no
    // filter. Cancelling has already returned above and leaves the filter as it was.
    if (id.isEmpty()) {
        m_form.senderFilterLabel->clear();
        m_form.senderFilterLabel->setProperty("Tag", -1);
    } else {
        m_form.senderFilterLabel->setText(m_senderSearch->selectedName());
        m_form.senderFilterLabel->setProperty("Tag", id.toInt());
    }
    readRecipients();
}

bool RecipientLists::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the sender list's empty area clears its selection.
    if (event->type() == QEvent::MouseButtonPress && watched == m_form.senderList->viewport()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_form.senderList->indexAt(mouse->position().toPoint()).isValid()) {
            m_form.senderList->clearSelection();
            // Taking the event keeps the press from the view. A press on a row returns false below
            // and selects as usual.
            return true;
        }
        return false;
    }
    return false;
}
