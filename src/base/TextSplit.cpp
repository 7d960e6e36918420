/*
 * Cuts single fields out of separated text. SplitField(), SplitDash() and SplitDate() share one
 * walk that counts separators, and SplitBy() uses it for a separator of one character.
 * SplitComma() has its own loop because it treats the last field and numbers past the end
 * differently. SplitFieldViews() returns all fields in one pass without copying.
 */
#include "base/TextSplit.h"

#include <QStringList>

#include <cstdio>

namespace {

// Field n of text with one separator appended, or an empty text when there are fewer fields.
QString fieldWithTrailingSeparator(const QString &text, QChar separator, int n)
{
    if (n <= 0)
        return QString();
    qsizetype start = 0;
    for (int count = 1;; ++count) {
        const qsizetype end = text.indexOf(separator, start);
        // The last field has no separator after it: in "a;b" field 2 is "b", and field 3 ends here
        // as an empty text.
        if (end < 0)
            return count == n ? text.mid(start) : QString();
        if (count == n)
            return text.mid(start, end - start);
        start = end + 1;
    }
}

} // namespace

QString SplitField(const QString &text, int n)
{
    return fieldWithTrailingSeparator(text, u';', n);
}

FieldViews SplitFieldViews(QStringView text)
{
    FieldViews fields;
    // The views point into the caller's characters, so that text must outlive them and stay
    // unchanged.
    const QChar *data = text.data();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] == u';') {
            fields.append(QStringView(data + start, i - start));
            start = i + 1;
        }
    }
    // Added even when nothing follows the last separator, so an empty text still gives one empty
    // field.
    fields.append(QStringView(data + start, size - start));
    return fields;
}

bool SpellsNumber(QStringView text, qint64 n)
{
    // The longest qint64 takes 20 characters with its sign, plus the terminating zero.
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(n));
    // Equal lengths keep text.at(i) in range below and already rule out "06" for 6.
    if (text.size() != length)
        return false;
    for (int i = 0; i < length; ++i) {
        if (text.at(i) != QLatin1Char(digits[i]))
            return false;
    }
    return true;
}

QString SplitComma(const QString &text, int n)
{
    // Holds the latest field that a comma closed. For "a,b,c" field 3 gives "b", as the loop ends
    // before "c"; a text without a comma gives an empty result.
    QString result;
    qsizetype start = 0;
    for (int count = 1;; ++count) {
        const qsizetype end = text.indexOf(u',', start);
        if (end < 0)
            break;
        result = text.mid(start, end - start);
        start = end + 1;
        if (count == n)
            break;
    }
    return result;
}

QString SplitDash(const QString &text, int n)
{
    return fieldWithTrailingSeparator(text, u'-', n);
}

QString SplitDate(const QString &text, int n)
{
    if (text.contains(u'-'))
        return fieldWithTrailingSeparator(text, u'-', n);
    if (text.contains(u'/'))
        return fieldWithTrailingSeparator(text, u'/', n);
    return QString();
}

QString SplitBy(const QString &text, const QString &separator, int n)
{
    if (separator.isEmpty())
        return QString();
    // A field number of 0 or less is never reached: the walk ends at the last field.
    if (n <= 0)
        return text.section(separator, -1);
    if (separator.size() == 1)
        return fieldWithTrailingSeparator(text, separator.at(0), n);
    // Separators of several characters are split as a whole: "a::b" becomes "a", "b" and an empty
    // piece, so n may be 1 or 2.
    const QStringList parts = QString(text + separator).split(separator);
    // The appended separator leaves one empty piece at the end that is not a field.
    return n >= 1 && n < parts.size() ? parts.at(n - 1) : QString();
}

QString StripNewlines(const QString &text)
{
    QString result = text;
    result.remove(u'\r');
    result.remove(u'\n');
    return result;
}
