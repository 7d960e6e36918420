/*
 * Lays grid rows over a CSV table: the assignment row is kept apart from the table, and the step
 * from grid row to record depends on whether the first line is a header.
 */
#include "exchange/CsvGrid.h"

#include "exchange/CsvHandOver.h"

CsvGrid::CsvGrid(CsvTable table, bool firstLineIsHeader)
    : m_table(std::move(table)), m_firstLineIsHeader(firstLineIsHeader)
{
    m_assignment.fill(CsvHandOver::skipEntry(), m_table.columnCount());
}

QString CsvGrid::value(qsizetype row, qsizetype column) const
{
    if (column < 0 || column >= columnCount() || row < 1)
        return QString();
    if (!m_firstLineIsHeader) {
        if (row == 1)
            return m_table.displayName(column);
        // Row 1 was the first line, so grid row 2 becomes 1 and reads record 0.
        --row;
    }
    if (row > m_table.records.size())
        return QString();
    return m_table.value(row - 1, column);
}

QString CsvGrid::rowLabel(qsizetype row) const
{
    if (row < 1 || row >= rowCount())
        return QString();
    if (m_firstLineIsHeader)
        return row <= m_table.records.size() ? QString::number(row) : QString();
    return row >= 2 ? QString::number(row) : QString();
}

void CsvGrid::setAssignment(qsizetype column, const QString &entry)
{
    // An unknown entry gets item number 0, so the lookup stays in range and stores the skip entry.
    if (column >= 0 && column < m_assignment.size())
        m_assignment[column] = CsvHandOver::targetItems().at(CsvHandOver::itemNumber(entry));
}

void CsvGrid::applyRememberedAssignment(const QStringList &entries)
{
    for (qsizetype column = 0; column < entries.size() && column < m_assignment.size(); ++column)
        setAssignment(column, entries.at(column));
}
