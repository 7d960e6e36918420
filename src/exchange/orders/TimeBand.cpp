/*
 * Converts between written delivery times, TimeBand values and the texts an edition offers. read
 * folds and classifies a text and leaves the hours to fromHours; editionText runs an edition's own
 * entries through read again, so both sides are compared by band and not by spelling. A change to
 * the patterns in read therefore affects incoming orders and edition lists alike.
 */
#include "exchange/orders/TimeBand.h"

#include "base/EditionTraits.h"
#include "exchange/orders/OrderText.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

TimeBand TimeBands::fromHours(int start, int end)
{
    // Only a start at 8 or 9 is the morning; 10 to 12 has a band of its own in the table below.
    if ((start == 8 || start == 9) && end == 12)
        return TimeBand::Morning;
    static const struct
    {
        int start, end;
        TimeBand band;
    } kHours[] = {{10, 12, TimeBand::From10To12}, {12, 14, TimeBand::From12To14},
                  {14, 16, TimeBand::From14To16}, {16, 18, TimeBand::From16To18},
                  {18, 20, TimeBand::From18To20}, {19, 21, TimeBand::From19To21},
                  {18, 21, TimeBand::From18To21}, {20, 21, TimeBand::From20To21}};
    // Both hours must match exactly: 18 to 21 is not taken for 18 to 20, and 14 to 18 gives
    // Unknown.
    for (const auto &hours : kHours) {
        if (hours.start == start && hours.end == end)
            return hours.band;
    }
    return TimeBand::Unknown;
}

TimeBandReading TimeBands::read(const QString &text)
{
    TimeBandReading reading;
    reading.text = text.trimmed();
    const QString folded = OrderText::fold(reading.text).trimmed();
    static const QStringList kNone = {u"指定なし"_s, u"希望なし"_s, u"希望しない"_s, u"なし"_s,
                                      u"印刷しない"_s};
    // The whole text must equal one of these words; a longer text that merely contains なし goes on
    // to the tests below.
    if (folded.isEmpty() || kNone.contains(folded)) {
        reading.band = TimeBand::None;
        return reading;
    }
    if (folded.contains(u"午前"_s)) {
        reading.band = TimeBand::Morning;
        return reading;
    }
    static const QRegularExpression kCode(u"^([0-9]{2})([0-9]{2})$"_s);
    // Minutes are matched but not captured, so "14:00-16:00" and "14時~16時" both give 14 and 16.
    static const QRegularExpression kPair(
        u"^([0-9]{1,2})(?::[0-9]{2})?時?\\s*[-~〜－―ー]\\s*([0-9]{1,2})(?::[0-9]{2})?時?$"_s);
    // The four-digit code is tried first: "0812" splits into 08 and 12, which fromHours calls the
    // morning.
    QRegularExpressionMatch match = kCode.match(folded);
    if (!match.hasMatch())
        match = kPair.match(folded);
    reading.band = match.hasMatch() ? fromHours(match.captured(1).toInt(), match.captured(2).toInt())
                                    : TimeBand::Unknown;
    return reading;
}

QString TimeBands::editionText(EditionCode edition, TimeBand band, bool *offered)
{
    *offered = true;
    if (band == TimeBand::None)
        return QString();
    // The first entry with the same band wins and is returned in the edition's own spelling.
    for (const QString &text : editionTraits(edition).timeBands) {
        if (read(text).band == band)
            return text;
    }
    *offered = false;
    return QString();
}

QString TimeBands::caption(TimeBand band)
{
    // Having no default lets a compiler that checks enum switches point out a band added without a
    // caption.
    switch (band) {
    case TimeBand::None:
        return u"指定なし"_s;
    case TimeBand::Morning:
        return u"午前中"_s;
    case TimeBand::From10To12:
        return u"10～12時"_s;
    case TimeBand::From12To14:
        return u"12～14時"_s;
    case TimeBand::From14To16:
        return u"14～16時"_s;
    case TimeBand::From16To18:
        return u"16～18時"_s;
    case TimeBand::From18To20:
        return u"18～20時"_s;
    case TimeBand::From19To21:
        return u"19～21時"_s;
    case TimeBand::From18To21:
        return u"18～21時"_s;
    case TimeBand::From20To21:
        return u"20～21時"_s;
    case TimeBand::Unknown:
        break;
    }
    return u"不明な時間帯"_s;
}
