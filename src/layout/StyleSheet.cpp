#include "layout/StyleSheet.h"

#include "base/TextSplit.h"
#include "layout/LayoutFields.h"

#include <QFileInfo>

qsizetype StyleSheet::findItem(int dataNumber) const
{
    const QString number = QString::number(dataNumber);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (SplitField(m_lines.at(i), LayoutField::DataNumber) == number)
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

void StyleSheet::setItemTextAt(qsizetype index, const QString &text)
{
    if (index < 0 || index >= m_lines.size())
        return;
    // A ';' or a line break inside a value would shift the record's later fields and split the
    // layout file's line when it is saved: line breaks are dropped, ';' becomes the full-width '；'.
    QString value = StripNewlines(text);
    value.replace(u';', QChar(0xFF1B));
    const QStringList old = m_lines.at(index).split(u';');
    QString rebuilt;
    rebuilt.reserve(m_lines.at(index).size() + value.size() + 22);
    for (int field = 1; field <= LayoutField::MaxLength; ++field) {
        rebuilt += field == LayoutField::TextValue ? value : old.value(field - 1);
        rebuilt += u';';
    }
    // Field 23 is the main text's limit of a shadowed item: without it the item could no longer
    // be drawn, so a value written into it keeps it.
    if (!old.value(LayoutField::MainMaxLength - 1).isEmpty())
        rebuilt += old.at(LayoutField::MainMaxLength - 1) + u';';
    m_lines[index] = rebuilt;
}

QString StyleSheet::dataText(int dataNumber) const
{
    const qsizetype index = findItem(dataNumber);
    return index < 0 ? QString() : SplitField(m_lines.at(index), LayoutField::TextValue);
}

QString StyleSheet::layoutFileName() const
{
    return m_layoutPath.isEmpty() ? QString() : QFileInfo(m_layoutPath).fileName();
}
