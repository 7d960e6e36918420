/*
 * Shows one edition's history as a table while holding just the record IDs of the whole list.
 * readHistory replaces the IDs and empties the text cache; later data asks rowText for a row,
 * which loads the surrounding block through loadBlock when it is not cached. Cached blocks are
 * keyed by row position, so they are valid only for the current ID list. Sorting takes two steps:
 * a header click changes the sort state and the marks, and the rows move at the next readHistory.
 */
#include "app/HistoryModel.h"

#include "base/EditionTraits.h"
#include "store/DatabaseError.h"
#include "store/HistoryColumns.h"
#include "store/HistoryRepository.h"

#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

// Cell texts of at most this many blocks are kept; scrolling far away reads them again.
constexpr int kMaxCachedBlocks = 64;

} // namespace

// Runs no query: until the first readHistory the ID list is empty and hasRead is false.
HistoryModel::HistoryModel(const DataStore &store, EditionCode editionCode, QObject *parent)
    : QAbstractTableModel(parent), m_store(store), m_editionCode(editionCode)
{
}

// A first click on another column uses that column's starting direction, the next one reverses it.
// From state 2, clicking column 2 gives 12 and clicking again gives 2; clicking column 3 gives 13,
// then 3.
int HistoryModel::nextSortState(int state, int column)
{
    if (column < 1 || column > 9)
        return state;
    // Number, address, telephone, column 6 and the slip number sort descending first; date,
    // name, goods and user id ascending first.
    const bool descendingFirst = column == 1 || column == 4 || column == 5 || column == 6 || column == 7;
    if (descendingFirst)
        return state == column ? column + 10 : column;
    return state == column + 10 ? column : column + 10;
}

QString HistoryModel::orderBy(int state, EditionCode editionCode)
{
    return HistoryRepository::orderBy(order(state), editionCode);
}

// Splits the state into column and direction: 12 becomes column 2 ascending, 2 becomes column 2
// descending. Nothing is range-checked here, so a state such as 0 is passed on as column 0
// descending.
HistoryRepository::Order HistoryModel::order(int state)
{
    const bool ascending = state > 10;
    return {ascending ? state - 10 : state, ascending};
}

void HistoryModel::setSortState(int state)
{
    m_sortState = state;
    // All sections are announced because the mark may leave one column and appear on another;
    // without the signal the view would keep painting the old marks.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void HistoryModel::headerClicked(int column)
{
    setSortState(nextSortState(m_sortState, column));
}

QString HistoryModel::headerCaption(int column, EditionCode editionCode, int sortState)
{
    QString caption;
    switch (column) {
    case NoColumn:
        caption = u"No"_s;
        break;
    case DateColumn:
        caption = u"送付日"_s;
        break;
    case NameColumn:
        caption = u"お名前"_s;
        break;
    case AddressColumn:
        caption = u"住　所"_s;
        break;
    case TelColumn:
        caption = u"電話番号"_s;
        break;
    case EditionColumn:
        caption = editionTraits(editionCode).historyColumn6Caption;
        break;
    case NumberColumn:
        // Without a shown number the caption stays empty, which also makes the function return
        // before a sort mark is added.
        if (editionTraits(editionCode).historyNumberShown)
            caption = u"伝票番号"_s;
        break;
    case GoodsColumn:
        caption = editionTraits(editionCode).historyGoodsCaption;
        break;
    case UserIdColumn:
        caption = u"利用者ID"_s;
        break;
    default:
        break;
    }
    // A blank column of edition 60 sorts nothing, so it shows no mark either.
    if (caption.isEmpty())
        return caption;
    if (sortState == column)
        caption += u"↓"_s;
    else if (sortState == column + 10)
        caption += u"↑"_s;
    return caption;
}

QString HistoryModel::editionColumnText(EditionCode editionCode, const QString &arrivedate,
                                        const QString &uriage, const QString &daibiki)
{
    return HistoryColumns::editionText(editionCode, arrivedate, uriage, daibiki);
}

Qt::Alignment HistoryModel::alignment(int column, EditionCode editionCode)
{
    const EditionTraits &traits = editionTraits(editionCode);
    const bool right = (column == EditionColumn && traits.historyColumn6RightAligned) ||
                       (column == NumberColumn && traits.historyNumberRightAligned);
    return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
}

void HistoryModel::readHistory(const QString &search)
{
    // The query runs before beginResetModel: if it throws, no reset has been started and IDs and
    // cached texts are still the old ones.
    QVector<qint64> ids = m_store.history().ids(m_editionCode, order(m_sortState), search);
    beginResetModel();
    m_ids = std::move(ids);
    // Must go together with the IDs, since block 0 of the old order would otherwise be painted for
    // the new first rows.
    m_blocks.clear();
    m_hasRead = true;
    endResetModel();
}

QString HistoryModel::recordId(int row) const
{
    if (row < 0 || row >= m_ids.size())
        return {};
    return QString::number(m_ids.at(row));
}

void HistoryModel::loadBlock(int block) const
{
    // The whole cache is dropped at the limit, not just the oldest block. This invalidates
    // pointers handed out by rowText, so a caller must copy what it needs before asking for
    // another row.
    if (m_blocks.size() >= kMaxCachedBlocks)
        m_blocks.clear();
    const int first = block * kBlockSize;
    // The last block may be short: with 600 records, block 2 starts at row 512 and holds 88 rows.
    const int count = std::min<int>(kBlockSize, int(m_ids.size()) - first);
    QVector<RowText> rows(count);
    // Records are placed by ID, so the order in which listRows returns them does not matter, and
    // an ID it does not return leaves an empty row instead of shifting the rest.
    QHash<qint64, int> rowOfId;
    for (int i = 0; i < count; ++i)
        rowOfId.insert(m_ids.at(first + i), i);
    try {
        for (const HistoryRepository::ListRow &record : m_store.history().listRows(m_ids.mid(first, count))) {
            const auto found = rowOfId.constFind(record.id);
            if (found == rowOfId.constEnd())
                continue;
            QString *cells = rows[found.value()].cells;
            cells[NoColumn] = QString::number(record.id);
            cells[DateColumn] = record.senderdate;
            cells[NameColumn] = record.namae1;
            cells[AddressColumn] = record.address1 + record.address2 + record.address3;
            // Every double hyphen is removed, so a number made of nothing but its separators shows
            // as empty; single hyphens stay.
            cells[TelColumn] = QString(record.tel).remove(u"--"_s);
            cells[EditionColumn] =
                editionColumnText(m_editionCode, record.arrivedate, record.uriage, record.daibiki);
            cells[NumberColumn] = editionTraits(m_editionCode).historyNumberShown ? record.number : QString();
            // The first four goods texts are joined even when empty, so a lone first one is
            // followed by three spaces.
            cells[GoodsColumn] =
                record.goods[0] + u' ' + record.goods[1] + u' ' + record.goods[2] + u' ' + record.goods[3];
            cells[UserIdColumn] = record.userid;
        }
    } catch (const DatabaseError &) {
        // Painting cannot report an error: the rows stay empty and the next read shows the
        // error through the command that caused it.
    }
    // Also reached after a caught database error: the empty rows are cached, so repainting does
    // not repeat the failing query for this block.
    m_blocks.insert(block, rows);
}

// Row 600 lies in block 2 at index 88. Rows outside the ID list give null, which includes the one
// empty row shown for an empty history.
const HistoryModel::RowText *HistoryModel::rowText(int row) const
{
    if (row < 0 || row >= m_ids.size())
        return nullptr;
    const int block = row / kBlockSize;
    auto found = m_blocks.constFind(block);
    if (found == m_blocks.constEnd()) {
        loadBlock(block);
        // Looked up again because loadBlock changes the hash, after which the earlier iterator may
        // no longer be used.
        found = m_blocks.constFind(block);
    }
    const int index = row % kBlockSize;
    return index < found->size() ? &found->at(index) : nullptr;
}

int HistoryModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // With no record the grid still shows one empty row under its header.
    return m_ids.isEmpty() ? 1 : int(m_ids.size());
}

int HistoryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Answered before any row is fetched, so asking for the alignment never causes a database
    // read.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(index.column(), m_editionCode));
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const RowText *row = rowText(index.row());
    if (!row)
        return QString();
    return row->cells[index.column()];
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return headerCaption(section, m_editionCode, m_sortState);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}
