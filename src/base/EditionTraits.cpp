/*
 * Keeps one record of fixed traits per edition and answers whether a chosen delivery time band
 * would go unmarked on that edition's form. The band lists come first because the table copies
 * them when it is built at program start.
 */
#include "base/EditionTraits.h"

#include "base/SlipSlots.h"
#include "base/WaveDash.h"

using namespace Qt::StringLiterals;

namespace {

// The bands each form marks, in the order of data numbers 61 to 67.
const QStringList kMarkedTimeBands20 = {u"午前中"_s,     u"12時～14時"_s, u"14時～16時"_s, u"16時～18時"_s,
                                        u"18時～20時"_s, u"20時～21時"_s, u"希望しない"_s};
// The position in the list is what matters, so a band must not be moved or inserted without the
// form changing too.
const QStringList kMarkedTimeBands30 = {u"指定なし"_s,   u"午前中"_s,     u"14時～16時"_s,
                                        u"16時～18時"_s, u"18時～20時"_s, u"19時～21時"_s};
const QStringList kMarkedTimeBands50 = {u"10時～12時"_s, u"12時～14時"_s, u"14時～16時"_s, u"16時～18時"_s,
                                        u"18時～20時"_s};
// Edition 50's form has no box for "no preference": choosing it marks nothing.
const QStringList kTimeBands50 = kMarkedTimeBands50 + QStringList{u"希望なし"_s};
// The designed editors' entry that prints no band.
const QString kNoBandPrinted = u"印刷しない"_s;

// Entries are filled by position. After the code come the bands offered, how many of them from the
// front count as selectable, and the bands the form marks.
const EditionTraits kTraits[] = {
    {EditionCode::Senbaru,
     {},
     0,
     {},
     SlipSlots::AmountPayment,
     u"uriage"_s,
     true,
     false,
     u"uriage"_s,
     u"金額"_s,
     true,
     true,
     true,
     u"通信欄"_s,
     QString()},
    {EditionCode::Miroha, kMarkedTimeBands20, 7, kMarkedTimeBands20, SlipSlots::AmountCod, u"uriage"_s, false,
     false, u"arrivedate"_s, u"配達希望日"_s, false, true, false, u"品名"_s, QString()},
    {EditionCode::Dokari, kMarkedTimeBands30, 6, kMarkedTimeBands30, SlipSlots::AmountCod, u"daibiki"_s, true,
     true, u"daibiki"_s, u"代金引換額"_s, true, true, false, u"品名"_s, u"daibiki"_s},
    {EditionCode::Tegiru,
     {},
     0,
     {},
     SlipSlots::AmountCod,
     u"uriage"_s,
     false,
     false,
     u"arrivedate"_s,
     u"お届け日"_s,
     true,
     true,
     true,
     u"品名"_s,
     u"hoken"_s},
    {EditionCode::Wanoke, kTimeBands50, 5, kMarkedTimeBands50, SlipSlots::AmountCod, u"uriage"_s, false,
     false, u"arrivedate"_s, u"希望お届け日"_s, false, true, false, u"品名"_s, QString()},
    {EditionCode::Izumaro,
     {},
     0,
     {},
     SlipSlots::AmountCod,
     u"uriage"_s,
     false,
     false,
     QString(),
     QString(),
     false,
     false,
     false,
     u"品名"_s,
     QString()},
};

} // namespace

// A code without a record gets the first entry, Senbaru's.
const EditionTraits &editionTraits(EditionCode code)
{
    for (const EditionTraits &traits : kTraits) {
        if (traits.code == code)
            return traits;
    }
    return kTraits[0];
}

// True when the user chose a real band that the form has no box for.
bool timeBandLeftUnmarked(EditionCode code, const QString &band)
{
    if (band.isEmpty() || WaveDash::normalized(band) == kNoBandPrinted)
        return false;
    const EditionTraits &traits = editionTraits(code);
    if (WaveDash::indexIn(traits.markedTimeBands, band) >= 0)
        return false;
    // A band not offered at all gives a negative index and so counts as unmarked. In edition 50,
    // 希望なし has index 5, and 5 < 5 is false: leaving it unmarked is intended and not reported.
    const qsizetype offered = WaveDash::indexIn(traits.timeBands, band);
    return offered < traits.selectableTimeBands;
}
