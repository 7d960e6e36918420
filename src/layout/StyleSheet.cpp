#include "layout/StyleSheet.h"

#include "base/TextSplit.h"
#include "layout/LayoutFields.h"

#include <QFileInfo>

qsizetype StyleSheet::findItem(int dataNumber) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (SpellsNumber(SplitFieldView(m_lines.at(i), LayoutField::DataNumber), dataNumber))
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
    // The fields as views into the old record: composing a slip sets every value of the form,
    // so this runs for every item of every slip of a continuous run.
    const QString &record = m_lines.at(index);
    const FieldViews old = SplitFieldViews(record);
    auto field = [&old](int n) { return n <= old.size() ? old.at(n - 1) : QStringView(); };
    QString rebuilt;
    rebuilt.reserve(record.size() + value.size() + 24);
    for (int n = 1; n <= LayoutField::MaxLength; ++n) {
        rebuilt += n == LayoutField::TextValue ? QStringView(value) : field(n);
        rebuilt += u';';
    }
    // Field 23 is the main text's limit of a shadowed item and field 24 the width the value is
    // fitted into: without them the item could no longer be drawn, or no longer fit its box.
    // A field 23 is kept when it or field 24 holds something; nothing past 24 is kept.
    const QStringView mainMaxLength = field(LayoutField::MainMaxLength);
    const QStringView fitWidth = field(LayoutField::FitWidth);
    if (!mainMaxLength.isEmpty() || !fitWidth.isEmpty()) {
        rebuilt += mainMaxLength;
        rebuilt += u';';
    }
    if (!fitWidth.isEmpty()) {
        rebuilt += fitWidth;
        rebuilt += u';';
    }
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
