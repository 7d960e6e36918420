/*
 * Turns one parcel into the eight values of a クリックポスト row, or refuses it with a Japanese reason.
 * row() checks cash on delivery, name length and address fit first and assigns fields only after
 * the three have passed, so a refused parcel leaves fields untouched. A delivery date or time band
 * does not refuse the parcel; it is dropped with a notice.
 */
#include "exchange/carriers/CarrierFormat.h"
#include "exchange/carriers/CarrierText.h"

using namespace Qt::StringLiterals;
using CarrierText::Counting;

namespace {

constexpr int kAddressWidth = 20;
constexpr int kNameWidth = 20;
constexpr int kContentsWidth = 15;

// Japan Post's クリックポスト まとめ申込: a mailbox service, at most 40 rows a file.
class ClickPost final : public CarrierFormat
{
public:
    QString id() const override { return u"clickpost"_s; }
    QString caption() const override { return u"日本郵便 クリックポスト"_s; }
    QStringList header() const override
    {
        return {
            u"お届け先郵便番号"_s,  u"お届け先氏名"_s,      u"お届け先敬称"_s,      u"お届け先住所1行目"_s,
            u"お届け先住所2行目"_s, u"お届け先住所3行目"_s, u"お届け先住所4行目"_s, u"内容品"_s};
    }
    int rowsPerFile() const override { return 40; }

    bool row(const CarrierParcel &parcel, const CarrierSettings &, QStringList *fields, QString *refusal,
             QStringList *notices) const override
    {
        const Shipment &s = parcel.shipment;
        if (s.cashOnDelivery > 0 || s.cashOnDeliveryUnknown) {
            *refusal = u"クリックポストは代金引換を扱えません"_s;
            return false;
        }
        if (CarrierText::length(s.name, Counting::Characters) > kNameWidth) {
            *refusal = u"お届け先氏名が長すぎます(20文字まで)"_s;
            return false;
        }
        // Without a city the street joins the prefecture in the first segment, so no empty city
        // segment is passed. The company goes last, after the building.
        const QStringList segments =
            (s.city.isEmpty() ? QStringList{s.prefecture + s.street, s.building}
                              : QStringList{s.prefecture + s.city, s.street, s.building}) +
            QStringList{s.company};
        QString single = s.prefecture + s.city + s.street;
        for (const QString &part : {s.building, s.company}) {
            if (!part.isEmpty())
                single += u' ' + part;
        }
        // Has to come back with four entries: zip, name, honorific, four address lines and
        // contents make up the eight columns of header().
        QStringList address;
        if (!CarrierText::pack(segments, single, {kAddressWidth, kAddressWidth, kAddressWidth, kAddressWidth},
                               Counting::Characters, &address)) {
            *refusal = u"住所が長すぎます"_s;
            return false;
        }
        if (s.deliveryDate.isValid() || (s.band.band != TimeBand::None))
            notices->append(u"クリックポストはお届け日と時間帯を指定できないため省きました"_s);
        // Stays empty when there are no goods. With several, two characters are held back for the
        // suffix " 他": 15 - 2 = 13 from the first name, plus 2, makes 15.
        QString contents;
        if (s.goods.size() == 1)
            contents = CarrierText::cut(s.goods.at(0).name, kContentsWidth, Counting::Characters);
        else if (s.goods.size() > 1)
            contents =
                CarrierText::cut(s.goods.at(0).name, kContentsWidth - 2, Counting::Characters) + u" 他"_s;
        *fields = QStringList{s.zipShown(), s.name, u"様"_s} + address + QStringList{contents};
        return true;
    }
};

} // namespace

std::unique_ptr<CarrierFormat> makeClickPost()
{
    return std::make_unique<ClickPost>();
}
