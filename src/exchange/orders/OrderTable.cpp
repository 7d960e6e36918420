#include "exchange/orders/OrderTable.h"

OrderTable::OrderTable(const QStringList &header, QList<QStringList> rows) : m_rows(std::move(rows))
{
    for (qsizetype column = 0; column < header.size(); ++column) {
        const QString name = header.at(column).trimmed();
        // The first of two equal names wins, as a reader reading from the left sees it.
        if (!name.isEmpty() && !m_columns.contains(name))
            m_columns.insert(name, column);
    }
}

QStringList OrderTable::missing(const QStringList &columns) const
{
    QStringList absent;
    for (const QString &column : columns) {
        if (!has(column))
            absent.append(column);
    }
    return absent;
}

QString OrderTable::value(qsizetype row, const QString &column) const
{
    const auto found = m_columns.constFind(column);
    if (found == m_columns.cend())
        return QString();
    return m_rows.at(row).value(*found).trimmed();
}
