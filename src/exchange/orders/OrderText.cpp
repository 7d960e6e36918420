#include "exchange/orders/OrderText.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

constexpr int kJapanOffsetSeconds = 9 * 3600;

QDateTime timestamp(const QString &text)
{
    if (!text.contains(u'T'))
        return QDateTime();
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(text, Qt::ISODate);
    if (!moment.isValid())
        return QDateTime();
    return moment.toOffsetFromUtc(kJapanOffsetSeconds);
}

} // namespace

QString OrderText::fold(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000)
            c = u' ';
    }
    return folded;
}

QString OrderText::phoneDigits(const QString &text)
{
    const QString folded = fold(text).trimmed();
    QString digits;
    bool international = false;
    for (const QChar c : folded) {
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
        else if (c == u'+' && digits.isEmpty())
            international = true;
    }
    if (international && digits.startsWith(u"81"_s))
        digits = u'0' + digits.mid(2);
    return digits;
}

QString OrderText::zipDigits(const QString &text)
{
    QString digits;
    for (const QChar c : fold(text)) {
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
    }
    return digits;
}

qint64 OrderText::amount(const QString &text, bool *ok)
{
    QString cleaned = fold(text);
    cleaned.remove(u',').remove(u'円').remove(u'¥').remove(u'\\').remove(u' ');
    bool read = false;
    const qint64 value = cleaned.toLongLong(&read);
    if (ok)
        *ok = read;
    return read ? value : 0;
}

QDate OrderText::date(const QString &text)
{
    const QString folded = fold(text).trimmed();
    if (folded.isEmpty())
        return QDate();
    if (const QDateTime moment = timestamp(folded); moment.isValid())
        return moment.date();
    static const QRegularExpression kDate(
        u"^([0-9]{4})(?:[-/]([0-9]{1,2})[-/]([0-9]{1,2})|([0-9]{2})([0-9]{2})|年([0-9]{1,2})月([0-9]{1,2})日)"
        u"\\s*(?:\\([^)]*\\))?$"_s);
    const QRegularExpressionMatch match = kDate.match(folded);
    if (!match.hasMatch())
        return QDate();
    const int year = match.captured(1).toInt();
    for (const int first : {2, 4, 6}) {
        if (match.hasCaptured(first) && !match.captured(first).isEmpty())
            return QDate(year, match.captured(first).toInt(), match.captured(first + 1).toInt());
    }
    return QDate();
}

int OrderText::hourInJapan(const QString &text)
{
    const QDateTime moment = timestamp(fold(text).trimmed());
    return moment.isValid() ? moment.time().hour() : -1;
}
