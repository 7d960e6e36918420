/*
 * Converts between typed lengths and whole ten-thousandths digit by digit. parse sets its output
 * only on success, so the caller's value survives a text that is refused.
 */
#include "base/MillimetreText.h"

using namespace Qt::StringLiterals;

bool MillimetreText::parse(const QString &text, qint64 *tenThousandths)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    int i = 0;
    bool negative = false;
    if (t.at(0) == u'-' || t.at(0) == u'+') {
        negative = t.at(0) == u'-';
        ++i;
    }
    qint64 whole = 0;
    qint64 fraction = 0;
    int fractionDigits = 0;
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // A second point falls through to the digit test and fails there.
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
        digits = true;
        const int d = int(c.unicode()) - int(u'0');
        if (!point) {
            whole = whole * 10 + d;
            // Tested after each digit, so whole cannot overflow however long the text is.
            if (whole > 100000000)
                return false;
        } else if (fractionDigits < 4) {
            // Digits after the fourth decimal must still be digits but are dropped without
            // rounding: "12.34567" gives 123456.
            fraction = fraction * 10 + d;
            ++fractionDigits;
        }
    }
    if (!digits)
        return false;
    // "7.5" has fraction 5, which is filled up to 5000 and gives 75000.
    while (fractionDigits < 4) {
        fraction *= 10;
        ++fractionDigits;
    }
    const qint64 value = whole * kOneMm + fraction;
    *tenThousandths = negative ? -value : value;
    return true;
}

QString MillimetreText::format(qint64 tenThousandths)
{
    const bool negative = tenThousandths < 0;
    const qint64 v = negative ? -tenThousandths : tenThousandths;
    QString text = QString::number(v / kOneMm);
    QString fraction = QString::number(v % kOneMm).rightJustified(4, u'0');
    // For a whole number "0000" shrinks to nothing, and no point is written.
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return negative && v != 0 ? u'-' + text : text;
}
