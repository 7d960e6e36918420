#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// An order file's rows, read by column name: the names are the header's cells trimmed; a
// column the file lacks reads as empty, so readers need not ask before reading.
class OrderTable
{
public:
    OrderTable() = default;
    OrderTable(const QStringList &header, QList<QStringList> rows);

    bool has(const QString &column) const { return m_columns.contains(column); }
    // The names of those columns the file lacks.
    QStringList missing(const QStringList &columns) const;
    qsizetype rowCount() const { return m_rows.size(); }
    // The value trimmed, empty where the column or the cell is missing.
    QString value(qsizetype row, const QString &column) const;
    // The file's line of a row (1 is the header; a row holding a line break counts as one).
    qsizetype lineOf(qsizetype row) const { return row + 2; }

private:
    QHash<QString, qsizetype> m_columns;
    QList<QStringList> m_rows;
};
