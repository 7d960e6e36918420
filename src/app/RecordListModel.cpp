/*
 * Serves rows of ready-made texts to a view, with an optional check mark in column 0 and sorting
 * by header click. A click goes through headerClicked to applySort, which reorders m_rows itself,
 * so row numbers change and only a record's ID identifies it lastingly. Check marks live in the
 * rows and travel with them when sorted. Changes to single marks are announced by checkToggled as
 * well as dataChanged.
 */
#include "app/RecordListModel.h"

#include "app/ListSort.h"

#include <cstdlib>

RecordListModel::RecordListModel(const QStringList &headers, bool checkable, QObject *parent)
    : QAbstractTableModel(parent), m_headers(headers), m_checkable(checkable)
{
}

void RecordListModel::setRows(QList<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QString RecordListModel::id(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).id : QString();
}

bool RecordListModel::isChecked(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).checked;
}

void RecordListModel::setChecked(int row, bool checked)
{
    // An unchanged mark emits nothing, so a listener that sets the same mark again in answer to
    // checkToggled starts no loop.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).checked == checked)
        return;
    m_rows[row].checked = checked;
    const QModelIndex cell = index(row, 0);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
    emit checkToggled(row);
}

void RecordListModel::setAllChecked(bool checked)
{
    if (m_rows.isEmpty())
        return;
    for (Row &row : m_rows)
        row.checked = checked;
    // One signal covers the column. checkToggled is not emitted here, so a caller that tracks the
    // marks has to handle the change as a whole.
    emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 0), {Qt::CheckStateRole});
}

int RecordListModel::rowOf(const QString &id) const
{
    // A linear search; the first row with the ID wins.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).id == id)
            return i;
    }
    return -1;
}

void RecordListModel::headerClicked(int section)
{
    // Columns count from 1 in the sort state, which leaves 0 for unsorted and the sign for the
    // direction.
    m_sortState = ListSort::nextState(m_sortState, section + 1);
    applySort();
}

void RecordListModel::applySort()
{
    if (m_sortState == 0 || m_rows.size() < 2)
        return;
    // Back to a 0-based column: state 3 or -3 both give column 2.
    const int column = std::abs(m_sortState) - 1;
    // The order is complete before any row is moved, since the lambda reads the cells from m_rows.
    const QList<int> order = ListSort::order(m_sortState, int(m_rows.size()),
                                             [&](int i) { return m_rows.at(i).cells.value(column); });
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Fetched after the announcement, because views and proxies may create persistent indexes in
    // answer to it.
    const QModelIndexList before = persistentIndexList();
    QList<int> newRowOf(m_rows.size());
    QList<Row> sorted;
    sorted.reserve(m_rows.size());
    for (int i = 0; i < order.size(); ++i) {
        // order gives the old row for each new place, newRowOf the reverse. With order 2, 0, 1 the
        // old row 2 goes to 0, row 0 to 1 and row 1 to 2, so a selection on old row 2 follows its
        // record to the top.
        newRowOf[order.at(i)] = i;
        sorted.append(std::move(m_rows[order.at(i)]));
    }
    m_rows = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(newRowOf.at(old.row()), old.column()));
    // Without this, selection and current item would stay on the old row numbers and point at
    // other records.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return row.cells.value(index.column());
    if (role == Qt::CheckStateRole && m_checkable && index.column() == 0)
        return row.checked ? Qt::Checked : Qt::Unchecked;
    // Gives the record's ID from any column, though no column shows it.
    if (role == Qt::UserRole)
        return row.id;
    return {};
}

bool RecordListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || !m_checkable || index.column() != 0)
        return false;
    // Goes through setChecked, so a click in the view and a call from code send the same signals.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags RecordListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_checkable && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
