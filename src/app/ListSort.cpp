#include "app/ListSort.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

QCollator &collator()
{
    static QCollator c = [] {
        // Without a user locale (the "C" locale of services and tests) the collator would
        // compare plain code units: Japanese is the users' language.
        const QLocale system = QLocale::system();
        QCollator made(system.language() == QLocale::C ? QLocale(QLocale::Japanese, QLocale::Japan) : system);
        made.setCaseSensitivity(Qt::CaseSensitive);
        // Numbers compare as text ("10" before "2"), as users of the lists know them.
        made.setNumericMode(false);
        return made;
    }();
    return c;
}

} // namespace

int ListSort::nextState(int state, int column)
{
    if (state == column || state == -column)
        return -state;
    return column;
}

int ListSort::compareTexts(const QString &a, const QString &b)
{
    const int result = collator().compare(a, b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int ListSort::compareRows(int state, const QStringList &a, const QStringList &b)
{
    if (state == 0)
        return 0;
    const int column = std::abs(state) - 1;
    const int result = compareTexts(a.value(column), b.value(column));
    return state < 0 ? -result : result;
}

QList<int> ListSort::orderByKeys(int state, const QStringList &cells)
{
    QList<int> indexes(cells.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    if (state == 0)
        return indexes;
    // One sort key per row instead of a collation per comparison: large address books sort
    // in a fraction of the time.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(cells.size());
    for (const QString &cell : cells)
        keys.push_back(collator().sortKey(cell));
    const bool descending = state < 0;
    std::stable_sort(indexes.begin(), indexes.end(), [&](int l, int r) {
        const int c = keys[size_t(l)].compare(keys[size_t(r)]);
        return descending ? c > 0 : c < 0;
    });
    return indexes;
}
