#pragma once

#include "base/Edition.h"

#include <QString>

// The delivery time bands orders ask for and carriers print, whatever the text says.
enum class TimeBand {
    None, // no band asked for
    Morning,
    From10To12,
    From12To14,
    From14To16,
    From16To18,
    From18To20,
    From19To21,
    From18To21,
    From20To21,
    Unknown, // a text that names no band: kept, and the user told
};

struct TimeBandReading
{
    TimeBand band = TimeBand::None;
    QString text; // the text as written (empty for none)

    bool operator==(const TimeBandReading &other) const { return band == other.band; }
};

namespace TimeBands {
// Reads a band text: width folded; empty, 指定なし, 希望なし, 希望しない, なし, 印刷しない: none;
// 午前 anywhere: morning; a code "HHhh" or two hours "H[:MM][時]" apart by - ~ ～ 〜 －: the band
// of those hours (8 or 9 to 12 is the morning). Anything else: Unknown.
TimeBandReading read(const QString &text);
// The band from a start and an end hour (24-hour), or Unknown.
TimeBand fromHours(int start, int end);
// The edition's own text for a band (an entry of its time-band list), empty for none; false in
// *offered where the edition has no entry for it.
QString editionText(EditionCode edition, TimeBand band, bool *offered);
// A short Japanese name ("14～16時").
QString caption(TimeBand band);
} // namespace TimeBands
