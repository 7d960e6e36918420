/*
 * Holds a layout as parsed items and turns text lines into them and back. Whole-line writes parse
 * a new item, while text writes change only the value of an existing one, found by data number or
 * given by index. The record text is put together when line or lines asks for it.
 */
#include "layout/StyleSheet.h"

#include <QFileInfo>

QStringList StyleSheet::lines() const
{
    QStringList lines;
    lines.reserve(m_items.size());
    for (const LayoutItem &item : m_items)
        lines.append(item.record());
    return lines;
}

void StyleSheet::setLines(const QStringList &lines)
{
    QList<LayoutItem> items;
    items.reserve(lines.size());
    for (const QString &line : lines)
        items.append(LayoutItem(line));
    m_items = std::move(items);
}

QString StyleSheet::line(qsizetype index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).record() : QString();
}

void StyleSheet::setLine(qsizetype index, const QString &line)
{
    // The index must be in range, as it is not checked here. The new item replaces the old one
    // whole, including a value set on it.
    m_items[index] = LayoutItem(line);
}

void StyleSheet::appendLine(const QString &line)
{
    m_items.append(LayoutItem(line));
}

qsizetype StyleSheet::findItem(int dataNumber) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // The first match ends the walk, so setItemText and dataText do not reach a later record
        // with the same number.
        if (m_items.at(i).hasDataNumber(dataNumber))
            return i;
    }
    return -1;
}

void StyleSheet::setItemText(int dataNumber, const QString &text)
{
    const qsizetype index = findItem(dataNumber);
    if (index >= 0)
        setItemTextAt(index, text);
}

void StyleSheet::setItemTextAt(qsizetype index, const QString &text, LayoutItem::ValueRecord record)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index].setValue(text, record);
}

QString StyleSheet::dataText(int dataNumber) const
{
    const qsizetype index = findItem(dataNumber);
    return index < 0 ? QString() : m_items.at(index).value();
}

QString StyleSheet::layoutFileName() const
{
    return m_layoutPath.isEmpty() ? QString() : QFileInfo(m_layoutPath).fileName();
}
