#include "base/EditionTraits.h"

#include "base/SlipSlots.h"

using namespace Qt::StringLiterals;

namespace {

// The list the editors were designed with; shown where an edition has no list of its own.
const QStringList kDesignedTimeBands = {u"午前中"_s,     u"12時～14時"_s, u"14時～16時"_s, u"16時～18時"_s,
                                        u"18時～20時"_s, u"20時～21時"_s, u"印刷しない"_s};
const QStringList kTimeBands20 = {u"午前中"_s,     u"12時～14時"_s, u"14時～16時"_s, u"16時～18時"_s,
                                  u"18時～20時"_s, u"20時～21時"_s, u"希望しない"_s};
const QStringList kTimeBands30 = {u"午前中"_s,     u"12時～14時"_s, u"14時～16時"_s, u"16時～18時"_s,
                                  u"18時～20時"_s, u"20時～21時"_s, u"希望なし"_s};
const QStringList kTimeBands50 = {u"10時～12時"_s, u"12時～14時"_s, u"14時～16時"_s,
                                  u"16時～18時"_s, u"18時～20時"_s, u"希望なし"_s};
const QStringList kMarkedTimeBands30 = {u"指定なし"_s,   u"午前中"_s,     u"14時～16時"_s,
                                        u"16時～18時"_s, u"18時～20時"_s, u"19時～21時"_s};
const QStringList kMarkedTimeBands50 = {u"10時～12時"_s, u"12時～14時"_s, u"14時～16時"_s, u"16時～18時"_s,
                                        u"18時～20時"_s};

const EditionTraits kTraits[] = {
    {EditionCode::Senbaru,
     {},
     0,
     kDesignedTimeBands,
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
    {EditionCode::Miroha, kTimeBands20, 7, kTimeBands20, kTimeBands20, SlipSlots::AmountCod, u"uriage"_s,
     false, false, u"arrivedate"_s, u"配達希望日"_s, false, true, false, u"品名"_s, QString()},
    {EditionCode::Dokari, kTimeBands30, 6, kDesignedTimeBands, kMarkedTimeBands30, SlipSlots::AmountCod,
     u"daibiki"_s, true, true, u"daibiki"_s, u"代金引換額"_s, true, true, false, u"品名"_s, u"daibiki"_s},
    {EditionCode::Tegiru,
     {},
     0,
     kDesignedTimeBands,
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
    {EditionCode::Wanoke, kTimeBands50, 5, kTimeBands50, kMarkedTimeBands50, SlipSlots::AmountCod,
     u"uriage"_s, false, false, u"arrivedate"_s, u"希望お届け日"_s, false, true, false, u"品名"_s, QString()},
    {EditionCode::Izumaro,
     {},
     0,
     kDesignedTimeBands,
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

const EditionTraits &editionTraits(EditionCode code)
{
    for (const EditionTraits &traits : kTraits) {
        if (traits.code == code)
            return traits;
    }
    return kTraits[0];
}
