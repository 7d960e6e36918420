#pragma once

#include <QString>
#include <QStringList>

// The one column-sort routine of every sortable list. A list's sort state is a signed integer:
// 0 unsorted, +k ascending by column k (1-based), -k descending by column k.
class ListSort
{
public:
    // The state after a click on the header of column (1-based): the same column reverses the
    // direction, another column starts ascending.
    static int nextState(int state, int column);
    // Locale-aware and case-sensitive; numbers compare as text, so "10" comes before "2".
    static int compareTexts(const QString &a, const QString &b);
    // Compares two rows' cells (column k is cells[k - 1]) under a sort state; 0 for state 0.
    static int compareRows(int state, const QStringList &a, const QStringList &b);
    // The indexes 0 .. count-1 ordered by the state's column; stable, so equal rows keep their
    // order. cell(row) gives the text of that row in the state's column.
    template <typename CellOf> static QList<int> order(int state, int count, CellOf cell);

private:
    static QList<int> orderByKeys(int state, const QStringList &cells);
};

template <typename CellOf> QList<int> ListSort::order(int state, int count, CellOf cell)
{
    QStringList cells;
    cells.reserve(count);
    for (int i = 0; i < count; ++i)
        cells.append(state == 0 ? QString() : cell(i));
    return orderByKeys(state, cells);
}
