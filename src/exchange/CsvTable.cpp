/*
 * Supplies column names; a blank second column is called NoName2.
 */
#include "exchange/CsvTable.h"

using namespace Qt::StringLiterals;

QString CsvTable::columnName(qsizetype column) const
{
    const QString &cell = headerCells.at(column);
    return cell.isEmpty() ? u"NoName%1"_s.arg(column + 1) : cell;
}
