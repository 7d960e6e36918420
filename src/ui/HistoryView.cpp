/*
 * Shows the sending history as a grid below a band with a search box and buttons. Search, header
 * clicks and changes made in the record editor all lead to readHistory, which has the model read
 * with the current search text and then restores the grid row. The constructor does not call
 * readHistory, so the owner has to do it when the page is shown. The page's own signal handlers
 * run inside CommandGuard, while a direct caller of readHistory gets the exception itself.
 */
#include "ui/HistoryView.h"

#include "app/AppEnvironment.h"
#include "app/HistoryModel.h"
#include "ui/HistoryCellDelegate.h"
#include "ui/common/CommandGuard.h"
#include "ui/dialogs/HistoryRecordDialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One width in pixels for each model column. The constructor indexes this table up to
// HistoryModel::ColumnCount, so a new column needs its width here or the loop reads past the end.
const int kColumnWidths[] = {10, 35, 84, 182, 268, 81, 104, 93, 291, 64};

} // namespace

HistoryView::HistoryView(const AppEnvironment &environment, QWidget *parent) : QWidget(parent)
{
    const EditionCode edition = environment.editionCode();
    m_model = new HistoryModel(environment.store(), edition, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Title band with the search and the commands.
    auto *band = new QWidget;
    // The style sheet below selects the band by this name; the two must change together.
    band->setObjectName(u"historyBand"_s);
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(u"#historyBand { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                        u"stop:0 rgb(118,120,146), stop:1 rgb(83,85,108)); } "
                        u"#historyBand QLabel { color: white; }"_s);
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(8, 4, 8, 4);
    auto *title = new QLabel(u"送付履歴リスト"_s);
    title->setStyleSheet(u"font-weight: bold; font-size: 13pt;"_s);
    bandLayout->addWidget(title);
    bandLayout->addSpacing(16);
    bandLayout->addWidget(new QLabel(u"検索"_s));
    m_search = new QLineEdit;
    m_search->setObjectName(u"sendersearch"_s);
    m_search->setToolTip(u"送付履歴検索"_s);
    m_search->setStatusTip(u"検索したい文字列を入力してEnterキーを押してください。"_s);
    m_search->setMinimumWidth(180);
    bandLayout->addWidget(m_search);
    auto *searchButton = new QPushButton(u"検索"_s);
    searchButton->setObjectName(u"Button2"_s);
    bandLayout->addWidget(searchButton);
    bandLayout->addSpacing(12);
    auto *editButton = new QPushButton(u"送付履歴を修正"_s);
    editButton->setObjectName(u"Button46"_s);
    bandLayout->addWidget(editButton);
    m_printButton = new QPushButton(u"履歴から印刷"_s);
    m_printButton->setObjectName(u"Button6"_s);
    m_printButton->setEnabled(false);
    bandLayout->addWidget(m_printButton);
    m_recipientButton = new QPushButton(u"履歴からご依頼人登録"_s);
    m_recipientButton->setObjectName(u"Button7"_s);
    m_recipientButton->setEnabled(false);
    bandLayout->addWidget(m_recipientButton);
    bandLayout->addStretch(1);
    layout->addWidget(band);

    m_grid = new QTableView;
    m_grid->setObjectName(u"rirekiGrid"_s);
    m_grid->setModel(m_model);
    // A view does not own its delegate, so the grid is passed as the parent that deletes it.
    m_grid->setItemDelegate(new HistoryCellDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be selected for a carrier's file; the editor opens the current one.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view's own sorting stays off: a header click goes to the model, which then reads the
    // list again in the new order.
    m_grid->setSortingEnabled(false);
    m_grid->setWordWrap(false);
    m_grid->setCornerButtonEnabled(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    QHeaderView *header = m_grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The header sends sectionClicked for clickable sections only, and headerClicked depends on
    // that signal.
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    header->setStyleSheet(u"QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                          u"stop:0 rgb(118,120,146), stop:1 rgb(83,85,108)); color: white; "
                          u"border: 0px; border-right: 1px solid rgb(60,62,80); padding: 3px; }"_s);
    for (int column = 0; column < HistoryModel::ColumnCount; ++column)
        header->resizeSection(column, kColumnWidths[column]);
    layout->addWidget(m_grid, 1);

    m_editor = new HistoryRecordDialog(edition, environment.store(), this);

    // What reads the history ends at a database error with its message.
    const auto guarded = [this](auto command) { return CommandGuard::slot(this, std::move(command)); };
    connect(m_search, &QLineEdit::returnPressed, this, guarded([this] { readHistory(); }));
    connect(searchButton, &QPushButton::clicked, this, guarded([this] { readHistory(); }));
    connect(editButton, &QPushButton::clicked, this, guarded([this] { editSelectedRecord(); }));
    connect(m_grid, &QTableView::doubleClicked, this, guarded([this] { editSelectedRecord(); }));
    // This handler needs the column number, so it calls CommandGuard::run itself where the others
    // use guarded.
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { CommandGuard::run(this, [&] { headerClicked(column); }); });
    // A change made in the editor is read back from the store; the grid is not patched by hand.
    connect(m_editor, &HistoryRecordDialog::historyChanged, this, guarded([this] { readHistory(); }));
}

void HistoryView::readHistory()
{
    // Taken before the model reads, since a reset drops the current index. Without a current row,
    // row() is -1 and becomes 0. With row 7 current and a new list of 5 rows, row 4 is selected
    // below; with no rows the result is -1 and nothing is selected. The position is kept, not the
    // record, so another record may be selected after a sort.
    const int row = std::max(0, m_grid->currentIndex().row());
    m_model->readHistory(m_search->text());
    // The selection stays on the same grid row, as far as the new list reaches.
    m_grid->selectRow(std::min(row, m_model->rowCount() - 1));
}

void HistoryView::headerClicked(int column)
{
    // Column 0 is the fixed column and does not sort.
    if (column < 1 || column > 9)
        return;
    // The model takes the new sort state first; the list follows it at the read below.
    m_model->headerClicked(column);
    readHistory();
}

QString HistoryView::selectedRecordId() const
{
    // Goes by the current row, not by the whole selection: with several rows marked this is the
    // one the editor opens.
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? m_model->recordId(current.row()) : QString();
}

QList<qint64> HistoryView::selectedRecordIds() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_grid->selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows promises no order, so rows marked as 5 and then 2 are put back into list order
    // here.
    std::sort(rows.begin(), rows.end());
    QList<qint64> ids;
    for (const int row : std::as_const(rows)) {
        const QString id = m_model->recordId(row);
        // A row without a record has an empty ID, which toLongLong would turn into a false 0.
        if (!id.isEmpty())
            ids.append(id.toLongLong());
    }
    return ids;
}

void HistoryView::setCarrierExportAction(QAction *carrierExport)
{
    // In the grid's own menu: the band of buttons above it keeps the window's narrowest width.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The grid does not take ownership; the action has to be kept alive by its owner.
    m_grid->addAction(carrierExport);
}

void HistoryView::editSelectedRecord()
{
    const QString id = selectedRecordId();
    if (id.isEmpty())
        return;
    // The hand-over comes before exec, which blocks until the dialog closes. Changes come back
    // through historyChanged, connected in the constructor.
    m_editor->setHandOver(u"修正"_s, id);
    m_editor->exec();
}

// Call it once: a second call with the same actions would connect the buttons again, and one click
// would then trigger the command twice.
void HistoryView::setReuseActions(QAction *printFromHistory, QAction *recipientFromHistory)
{
    const auto bind = [](QPushButton *button, QAction *action) {
        // A missing action leaves its button disabled, as the constructor set it.
        if (!action)
            return;
        // enabledChanged reports later changes only, so the present state is copied once by hand.
        button->setEnabled(action->isEnabled());
        QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
        QObject::connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
    };
    bind(m_printButton, printFromHistory);
    bind(m_recipientButton, recipientFromHistory);
}
