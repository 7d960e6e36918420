#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A CSV file as read: the first record gives the column names, the others are the data
// records. The table is as wide as its widest record, so no value of a record wider than the
// first line is lost; each record holds the values its line has (value() reads a missing one
// as empty).
struct CsvTable
{
    // The first line's cells as they stand, padded with empty texts to the table's width.
    QStringList headerCells;
    QList<QStringList> records;

    // The value of a data record, empty past the end of its line.
    QString value(qsizetype record, qsizetype column) const { return records.at(record).value(column); }

    qsizetype columnCount() const { return headerCells.size(); }
    // The column's name: its first-line cell, or a generated name containing "NoName" when that
    // cell is empty, so every column has a name (used where a name must not be empty).
    QString columnName(qsizetype column) const;
    // The name as the user sees it: empty where the file has none.
    QString displayName(qsizetype column) const { return headerCells.at(column); }
    bool hasGeneratedName(qsizetype column) const { return headerCells.at(column).isEmpty(); }
};
