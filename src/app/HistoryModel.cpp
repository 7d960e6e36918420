#include "app/HistoryModel.h"

#include "base/EditionTraits.h"
#include "store/HistoryColumns.h"
#include "store/SqliteDatabase.h"

#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

// Cell texts of at most this many blocks are kept; scrolling far away reads them again.
constexpr int kMaxCachedBlocks = 64;

// The columns the search looks at: a record is found when any of them contains the text.
const char16_t *const kSearchColumns[] = {
    u"namae1", u"namae2", u"zipcode",   u"address1",  u"address2",  u"address3",  u"tel",
    u"number", u"charge", u"itemname1", u"itemname2", u"itemname3", u"itemname4",
};

} // namespace

HistoryModel::HistoryModel(const QString &membersDbPath, EditionCode editionCode, QObject *parent)
    : QAbstractTableModel(parent), m_dbPath(membersDbPath), m_editionCode(editionCode)
{
}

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
    const bool ascending = state > 10;
    const int column = ascending ? state - 10 : state;
    QString key;
    switch (column) {
    case 1:
        key = u"id"_s;
        break;
    case 2:
        key = u"senderdate"_s;
        break;
    case 3:
        key = u"namae1"_s;
        break;
    case 4:
        key = u"address1"_s;
        break;
    case 5:
        key = u"tel"_s;
        break;
    case 6:
        key = editionTraits(editionCode).historyColumn6;
        break;
    case 7:
        key = u"number"_s;
        break;
    case 8:
        key = u"itemname1"_s;
        break;
    case 9:
        key = u"userid"_s;
        break;
    default:
        break;
    }
    if (key.isEmpty())
        return {};
    // Equal keys list the newer record first, so the order does not change between reads.
    const QString direction = ascending ? u" ASC"_s : u" DESC"_s;
    return u" ORDER BY "_s + key + direction + (column == 1 ? QString() : u", id DESC"_s);
}

void HistoryModel::setSortState(int state)
{
    m_sortState = state;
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
    QString sql = u"SELECT id FROM sender WHERE kind = ?1"_s;
    QVariantList params = {toInt(m_editionCode)};
    if (search.isEmpty()) {
        sql += orderBy(m_sortState, m_editionCode);
    } else {
        // The text is bound, never part of the statement; "%" and "_" typed by the user act as
        // wildcards of LIKE.
        QStringList conditions;
        for (const char16_t *column : kSearchColumns)
            conditions.append(QString::fromUtf16(column) + u" LIKE ?2"_s);
        sql += u" AND ("_s + conditions.join(u" OR "_s) + u") ORDER BY id DESC, senderdate DESC"_s;
        params.append(u"%"_s + search + u"%"_s);
    }

    QVector<qint64> ids;
    {
        SqliteDatabase db(m_dbPath);
        SqliteStatement statement(db, sql);
        statement.bindAll(params);
        while (statement.step())
            ids.append(statement.text(0).toLongLong());
    }

    beginResetModel();
    m_ids = std::move(ids);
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
    if (m_blocks.size() >= kMaxCachedBlocks)
        m_blocks.clear();
    const int first = block * kBlockSize;
    const int count = std::min<int>(kBlockSize, int(m_ids.size()) - first);
    QVector<RowText> rows(count);
    QHash<qint64, int> rowOfId;
    QVariantList params;
    QStringList marks;
    for (int i = 0; i < count; ++i) {
        rowOfId.insert(m_ids.at(first + i), i);
        params.append(m_ids.at(first + i));
        marks.append(u"?"_s);
    }
    try {
        SqliteDatabase db(m_dbPath);
        SqliteStatement statement(
            db,
            u"SELECT id, senderdate, namae1, address1, address2, address3, tel, uriage, number, itemname1, "
            u"itemname2, itemname3, itemname4, arrivedate, userid, daibiki FROM sender WHERE id IN ("_s +
                marks.join(u',') + u')');
        statement.bindAll(params);
        while (statement.step()) {
            const auto found = rowOfId.constFind(statement.text(0).toLongLong());
            if (found == rowOfId.constEnd())
                continue;
            QString *cells = rows[found.value()].cells;
            cells[NoColumn] = statement.text(0);
            cells[DateColumn] = statement.text(1);
            cells[NameColumn] = statement.text(2);
            cells[AddressColumn] = statement.text(3) + statement.text(4) + statement.text(5);
            cells[TelColumn] = statement.text(6).remove(u"--"_s);
            cells[EditionColumn] =
                editionColumnText(m_editionCode, statement.text(13), statement.text(7), statement.text(15));
            cells[NumberColumn] =
                editionTraits(m_editionCode).historyNumberShown ? statement.text(8) : QString();
            cells[GoodsColumn] = statement.text(9) + u' ' + statement.text(10) + u' ' + statement.text(11) +
                                 u' ' + statement.text(12);
            cells[UserIdColumn] = statement.text(14);
        }
    } catch (const DatabaseError &) {
        // Painting cannot report an error: the rows stay empty and the next read shows the
        // error through the command that caused it.
    }
    m_blocks.insert(block, rows);
}

const HistoryModel::RowText *HistoryModel::rowText(int row) const
{
    if (row < 0 || row >= m_ids.size())
        return nullptr;
    const int block = row / kBlockSize;
    auto found = m_blocks.constFind(block);
    if (found == m_blocks.constEnd()) {
        loadBlock(block);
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
