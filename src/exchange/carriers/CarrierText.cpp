/*
 * Prepares text for carrier files: replaces characters, finds those that cannot be encoded,
 * measures and cuts text, spreads it over columns and forms CSV lines. pack drives the column work
 * through fill, which calls breakText whenever a text is longer than the column it has reached.
 * Lengths are counted in characters or in code page 932 bytes, as the caller chooses. substitute
 * belongs before unprintable and csvLine, since it replaces variants that unprintable refuses and
 * removes line breaks that csvLine does not quote.
 */
#include "exchange/carriers/CarrierText.h"

#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace {

constexpr char kWindows31J[] = "windows-31j";

// Both sides are strings because a character may need a surrogate pair (𠮷) or become two (𠷡 to
// 百合), so a text can grow.
const struct
{
    const char16_t *from;
    const char16_t *to;
} kSubstitutions[] = {
    {u"髙", u"高"}, {u"﨑", u"崎"}, {u"𠮷", u"吉"}, {u"𠷡", u"百合"},       {u"繫", u"繋"},
    {u"䑓", u"臺"}, {u"德", u"徳"}, {u"栁", u"柳"}, {u"\u301C", u"\uFF5E"}, {u"\u00A0", u" "},
};

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\u3000';
}

// ASCII and half-width katakana, which take one byte in code page 932.
bool isHalfWidth(char16_t u)
{
    return u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F);
}

// The characters of a text, a surrogate pair counted as one.
QStringList characters(const QString &text)
{
    QStringList list;
    for (qsizetype i = 0; i < text.size();) {
        // The bound keeps a lone high surrogate at the end as a single unit.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        list.append(text.mid(i, n));
        i += n;
    }
    return list;
}

// Splits text too long for a column of max: the longest prefix P that fits; a space right after
// it, else the last space inside it, else after its last 都道府県郡市区町村 (not its first
// character), else before the digit that follows its last non-digit, else P whole. A space at
// the break is dropped.
void breakText(const QString &text, int max, CarrierText::Counting counting, QString *head, QString *rest)
{
    const QStringList chars = characters(text);
    qsizetype fit = 0;
    int used = 0;
    while (fit < chars.size()) {
        const int next = CarrierText::length(chars.at(fit), counting);
        if (used + next > max)
            break;
        used += next;
        ++fit;
    }
    auto joined = [&chars](qsizetype from, qsizetype to) {
        QString part;
        for (qsizetype i = from; i < to; ++i)
            part += chars.at(i);
        return part;
    };
    auto split = [&](qsizetype at, bool dropSpace) {
        *head = joined(0, at);
        *rest = joined(dropSpace ? at + 1 : at, chars.size());
    };
    // The space just past the prefix is the ideal break: the column is filled and no word is cut.
    if (fit < chars.size() && chars.at(fit).size() == 1 && isSpace(chars.at(fit).at(0)))
        return split(fit, true);
    for (qsizetype i = fit - 1; i > 0; --i) {
        if (chars.at(i).size() == 1 && isSpace(chars.at(i).at(0)))
            return split(i, true);
    }
    static const QString kUnits = u"都道府県郡市区町村"_s;
    // The unit stays in the head: "静岡市葵区追手町9-6" at 16 bytes gives "静岡市葵区追手町" and "9-6".
    for (qsizetype i = fit - 1; i > 0; --i) {
        if (chars.at(i).size() == 1 && kUnits.contains(chars.at(i).at(0)))
            return split(i + 1, false);
    }
    auto asciiDigit = [&chars](qsizetype i) {
        return i < chars.size() && chars.at(i).size() == 1 && chars.at(i).at(0) >= u'0' &&
               chars.at(i).at(0) <= u'9';
    };
    // Keeps a number whole: "ABC123" at 5 fits up to "2", but breaks before "1" into "ABC" and
    // "123". The search starts at fit because the number may begin right after the prefix.
    for (qsizetype i = fit; i > 0; --i) {
        if (asciiDigit(i) && !(chars.at(i - 1).size() == 1 && chars.at(i - 1).at(0).isDigit()))
            return split(i, false);
    }
    split(fit, false);
}

bool fill(QStringList texts, const QList<int> &sizes, CarrierText::Counting counting, QStringList *columns)
{
    QStringList out;
    while (!texts.isEmpty()) {
        QString text = texts.takeFirst();
        while (!text.isEmpty()) {
            // Each text opens a new column, so running out of columns fails the whole attempt;
            // columns is not written then, and pack can try again.
            if (out.size() >= sizes.size())
                return false;
            const int max = sizes.at(out.size());
            if (CarrierText::length(text, counting) <= max) {
                out.append(text);
                text.clear();
            } else {
                QString head;
                QString rest;
                breakText(text, max, counting, &head, &rest);
                // Not even one character fitted, for example a two-byte one in a column of 1;
                // going on would loop without end.
                if (head.isEmpty())
                    return false;
                out.append(head);
                text = rest;
            }
        }
    }
    while (out.size() < sizes.size())
        out.append(QString());
    *columns = out;
    return true;
}

} // namespace

QString CarrierText::substitute(const QString &text, QStringList *notices)
{
    QString out = text;
    // CR LF goes first so that it becomes one space, not two.
    out.replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
    for (const auto &s : kSubstitutions) {
        const QString from = QString::fromUtf16(s.from);
        if (out.contains(from)) {
            out.replace(from, QString::fromUtf16(s.to));
            if (notices) {
                const QString notice = from + u'→' + QString::fromUtf16(s.to);
                if (!notices->contains(notice))
                    notices->append(notice);
            }
        }
    }
    return out;
}

QString CarrierText::unprintable(const QString &text)
{
    for (const QString &c : characters(text)) {
        // A fresh encoder for each character ties the error flag to that character, which is then
        // returned for the message.
        QStringEncoder encoder(kWindows31J, QStringConverter::Flag::Stateless);
        const QByteArray bytes = encoder.encode(c);
        if (encoder.hasError() || bytes.isEmpty())
            return c;
        // Code page 932's own additions (NEC and IBM rows) are not JIS X 0208: carriers refuse them.
        const auto lead = quint8(bytes.at(0));
        if (bytes.size() == 2 && (lead == 0x87 || lead == 0xED || lead == 0xEE || lead >= 0xFA))
            return c;
    }
    return QString();
}

QByteArray CarrierText::encode(const QString &text)
{
    QStringEncoder encoder(kWindows31J, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

int CarrierText::length(const QString &text, Counting counting)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The high half has already been counted for the pair: one character, or two in bytes.
        if (c.isLowSurrogate())
            continue;
        n += counting == Counting::Bytes && !isHalfWidth(c.unicode()) ? 2 : 1;
    }
    return n;
}

QString CarrierText::cut(const QString &text, int max, Counting counting)
{
    QStringList chars = characters(text);
    QString out = text;
    // Whole characters are dropped, so a surrogate pair is not torn. "東京都 港区" at 7 bytes shrinks
    // to "東京都 " and loses its space below.
    while (length(out, counting) > max && !chars.isEmpty()) {
        chars.removeLast();
        out = chars.join(QString());
    }
    while (!out.isEmpty() && isSpace(out.back()))
        out.chop(1);
    return out;
}

bool CarrierText::pack(const QStringList &segments, const QString &single, const QList<int> &sizes,
                       Counting counting, QStringList *columns)
{
    QStringList present;
    for (const QString &segment : segments) {
        if (!segment.isEmpty())
            present.append(segment);
    }
    // One segment per column is preferred. "A", "B", "C" do not fit two columns of 4 that way, so
    // the single text "A B C" is broken into "A B" and "C".
    if (fill(present, sizes, counting, columns))
        return true;
    return fill({single}, sizes, counting, columns);
}

QString CarrierText::csvLine(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields) {
        // Only a comma or a quote calls for quoting, and inner quotes are doubled: a"b becomes
        // "a""b".
        if (field.contains(u',') || field.contains(u'"'))
            quoted.append(u'"' + QString(field).replace(u"\""_s, u"\"\""_s) + u'"');
        else
            quoted.append(field);
    }
    return quoted.join(u',');
}
