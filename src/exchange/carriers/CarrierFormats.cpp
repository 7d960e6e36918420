/*
 * Builds the list of carrier formats once, on first use, and words the refusal for a time band
 * without a code.
 */
#include "exchange/carriers/CarrierFormat.h"

const std::vector<std::unique_ptr<CarrierFormat>> &carrierFormats()
{
    // A lambda fills the list because unique_ptr cannot be copied out of an initializer list.
    static const std::vector<std::unique_ptr<CarrierFormat>> formats = [] {
        std::vector<std::unique_ptr<CarrierFormat>> list;
        list.push_back(makeYamatoB2());
        list.push_back(makeSagawaEhiden3());
        list.push_back(makeClickPost());
        return list;
    }();
    return formats;
}

QString CarrierFormat::missingBand(const QString &carrierName, const TimeBandReading &band)
{
    return QStringLiteral("%1に時間帯「%2」の区分がありません")
        .arg(carrierName, band.band == TimeBand::Unknown ? band.text : TimeBands::caption(band.band));
}
