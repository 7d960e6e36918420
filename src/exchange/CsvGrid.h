#pragma once

#include "exchange/CsvTable.h"

#include <QStringList>

// The content of the import tool's grid, without widgets: row 0 is the assignment row (one
// target-item entry per CSV column), rows 1 to rowCount() - 1 hold the CSV values. When the
// first line is a header, the records fill rows 1 to n and one empty row follows; when it is
// data, row 1 holds the first line and the records follow from row 2. Either way the grid has
// records + 2 rows. Columns are the CSV's columns (0-based here; the tool's view adds the
// row-number column in front).
class CsvGrid
{
public:
    CsvGrid() = default;
    CsvGrid(CsvTable table, bool firstLineIsHeader);

    const CsvTable &table() const { return m_table; }
    bool firstLineIsHeader() const { return m_firstLineIsHeader; }
    qsizetype columnCount() const { return m_table.columnCount(); }
    // Rows including the assignment row.
    qsizetype rowCount() const { return m_table.records.size() + 2; }
    // The value in a data row (1 ... rowCount() - 1) and column; empty outside the data.
    QString value(qsizetype row, qsizetype column) const;
    // The row number shown in front of a data row: empty for rows that hold no record.
    QString rowLabel(qsizetype row) const;

    // The assignment row: one target-item entry per column, "取り込まない" for all at first.
    const QStringList &assignment() const { return m_assignment; }
    void setAssignment(qsizetype column, const QString &entry);
    // Writes entries into the assignment from the first column on; entries past the last
    // column are ignored and columns without an entry keep theirs. An entry that is not one of
    // the fifteen counts as "取り込まない".
    void applyRememberedAssignment(const QStringList &entries);

private:
    CsvTable m_table;
    bool m_firstLineIsHeader = true;
    QStringList m_assignment;
};
