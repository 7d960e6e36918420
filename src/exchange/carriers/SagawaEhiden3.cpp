/*
 * Lays one parcel out as a 74-column e飛伝Ⅲ row. row() first settles what can fail, namely the band
 * code and the packing of both addresses and both names, and returns false with a reason at the
 * first that does not fit. Only then does it fill a local list by column number, and it hands that
 * list to fields as the last step, so a refusal never leaves a half-filled row behind. Columns it
 * does not set stay empty. Whether the header line is written depends on the settings.
 */
#include "exchange/carriers/CarrierFormat.h"
#include "exchange/carriers/CarrierText.h"

#include <QHash>

using namespace Qt::StringLiterals;
using CarrierText::Counting;

namespace {

// Columns by their number in e飛伝Ⅲ's layout (1-based).
enum Column {
    Phone = 3,
    Zip = 4,
    // The first of three neighbouring columns; row() reaches the others as Address1 + 1 and + 2.
    // SenderAddress1, SenderName1 and Goods1 are starting points in the same way, so these runs
    // must stay consecutive.
    Address1 = 5,
    Name1 = 8,
    Name2 = 9,
    ManagementNumber = 10,
    CustomerCode = 11,
    SenderPhone = 18,
    SenderZip = 19,
    SenderAddress1 = 20,
    SenderName1 = 22,
    Goods1 = 25,
    Parcels = 42,
    Cool = 44,
    DeliveryDate = 45,
    DeliveryBand = 46,
    CodAmount = 48,
    CodTax = 49,
    PaymentKind = 50,
    Seal1 = 52,
    PaidBy = 58,
    ShipDate = 61,
    // Has to equal the number of names in header(), because row() sizes its list by it. A layout
    // change touches both.
    ColumnCount = 74,
};

constexpr int kWidth = 16; // characters per text column
// Goods1 is 25, so the goods fill columns 25 to 29; a larger count would run into the label
// columns that follow.
constexpr int kGoodsColumns = 5;

class SagawaEhiden3 final : public CarrierFormat
{
public:
    QString id() const override { return u"ehiden3"_s; }
    QString caption() const override { return u"佐川急便 e飛伝Ⅲ"_s; }
    QStringList header() const override
    {
        return {u"お届け先コード取得区分"_s,
                u"お届け先コード"_s,
                u"お届け先電話番号"_s,
                u"お届け先郵便番号"_s,
                u"お届け先住所１"_s,
                u"お届け先住所２"_s,
                u"お届け先住所３"_s,
                u"お届け先名称１"_s,
                u"お届け先名称２"_s,
                u"お客様管理番号"_s,
                u"お客様コード"_s,
                u"部署ご担当者コード取得区分"_s,
                u"部署ご担当者コード"_s,
                u"部署ご担当者名称"_s,
                u"荷送人電話番号"_s,
                u"ご依頼主コード取得区分"_s,
                u"ご依頼主コード"_s,
                u"ご依頼主電話番号"_s,
                u"ご依頼主郵便番号"_s,
                u"ご依頼主住所１"_s,
                u"ご依頼主住所２"_s,
                u"ご依頼主名称１"_s,
                u"ご依頼主名称２"_s,
                u"荷姿"_s,
                u"品名１"_s,
                u"品名２"_s,
                u"品名３"_s,
                u"品名４"_s,
                u"品名５"_s,
                u"荷札荷姿"_s,
                u"荷札品名１"_s,
                u"荷札品名２"_s,
                u"荷札品名３"_s,
                u"荷札品名４"_s,
                u"荷札品名５"_s,
                u"荷札品名６"_s,
                u"荷札品名７"_s,
                u"荷札品名８"_s,
                u"荷札品名９"_s,
                u"荷札品名１０"_s,
                u"荷札品名１１"_s,
                u"出荷個数"_s,
                u"スピード指定"_s,
                u"クール便指定"_s,
                u"配達日"_s,
                u"配達指定時間帯"_s,
                u"配達指定時間（時分）"_s,
                u"代引金額"_s,
                u"消費税"_s,
                u"決済種別"_s,
                u"保険金額"_s,
                u"指定シール１"_s,
                u"指定シール２"_s,
                u"指定シール３"_s,
                u"営業所受取"_s,
                u"ＳＲＣ区分"_s,
                u"営業所受取営業所コード"_s,
                u"元着区分"_s,
                u"メールアドレス"_s,
                u"ご不在時連絡先"_s,
                u"出荷日"_s,
                u"お問い合せ送り状No."_s,
                u"出荷場印字区分"_s,
                u"集約解除指定"_s,
                u"編集０１"_s,
                u"編集０２"_s,
                u"編集０３"_s,
                u"編集０４"_s,
                u"編集０５"_s,
                u"編集０６"_s,
                u"編集０７"_s,
                u"編集０８"_s,
                u"編集０９"_s,
                u"編集１０"_s};
    }
    bool writesHeader(const CarrierSettings &settings) const override { return settings.headerRow; }

    bool row(const CarrierParcel &parcel, const CarrierSettings &settings, QStringList *fields,
             QString *refusal, QStringList *) const override
    {
        const Shipment &s = parcel.shipment;
        // Starts as 74 empty strings, so each later set() only replaces a value and never changes
        // the column count.
        QStringList f(ColumnCount);
        // Takes an int rather than a Column because callers pass sums such as Address1 + i. The
        // layout counts from 1 and the list from 0, so Phone (3) lands in f[2].
        auto set = [&f](int column, const QString &value) { f[column - 1] = value; };

        // TimeBand::None yields an empty code and passes. A band with no code refuses the parcel,
        // so the customer's wish is not dropped silently.
        QString band;
        if (!bandCode(s.band.band, &band)) {
            *refusal = missingBand(u"e飛伝Ⅲ"_s, s.band);
            return false;
        }
        // Without a city the street moves into the first segment beside the prefecture, which
        // leaves two segments for the three columns.
        const QStringList segments = s.city.isEmpty()
                                         ? QStringList{s.prefecture + s.street, s.building}
                                         : QStringList{s.prefecture + s.city, s.street, s.building};
        // Three columns of 16 characters hold at most 48. The segments are tried first and the
        // joined text is the fallback; the space before the building is added only when there is
        // one.
        QStringList address;
        if (!CarrierText::pack(segments,
                               s.prefecture + s.city + s.street +
                                   (s.building.isEmpty() ? QString() : u' ' + s.building),
                               {kWidth, kWidth, kWidth}, Counting::Characters, &address)) {
            *refusal = u"住所が長すぎます"_s;
            return false;
        }
        // The company, where there is one, heads the name columns; the person follows it.
        QStringList names;
        // With a company, company and person are separate segments and so start in separate
        // columns if both fit. Without one, the name alone may run over both columns.
        const QStringList nameSegments =
            s.company.isEmpty() ? QStringList{s.name} : QStringList{s.company, s.name};
        if (!CarrierText::pack(nameSegments, nameSegments.join(u' '), {kWidth, kWidth}, Counting::Characters,
                               &names)) {
            *refusal = u"お届け先名が長すぎます(16文字の欄2つまで)"_s;
            return false;
        }
        QStringList senderAddress;
        if (!CarrierText::pack({parcel.sender.address, parcel.sender.building},
                               parcel.sender.address + u' ' + parcel.sender.building, {kWidth, kWidth},
                               Counting::Characters, &senderAddress)) {
            *refusal = u"ご依頼主の住所が長すぎます"_s;
            return false;
        }
        // The sender's name is a single segment, so its second column is used only when the name
        // is longer than the first column holds.
        QStringList senderNames;
        if (!CarrierText::pack({parcel.sender.name}, parcel.sender.name, {kWidth, kWidth},
                               Counting::Characters, &senderNames)) {
            *refusal = u"ご依頼主の名前が長すぎます"_s;
            return false;
        }

        set(Phone, s.phoneShown());
        set(Zip, s.zipShown());
        // Reads indexes 0 to 2, so it depends on pack() having been given three sizes above;
        // change both together.
        for (int i = 0; i < 3; ++i)
            set(Address1 + i, address.at(i));
        set(Name1, names.at(0));
        set(Name2, names.at(1));
        // A record number of 0 or less is not written, and the management number stays empty.
        if (parcel.recordNumber > 0)
            set(ManagementNumber, QString::number(parcel.recordNumber));
        set(CustomerCode, settings.sagawaCustomerCode);
        set(SenderPhone, parcel.sender.phone);
        set(SenderZip, Shipment::zipShown(parcel.sender.zip));
        set(SenderAddress1, senderAddress.at(0));
        set(SenderAddress1 + 1, senderAddress.at(1));
        set(SenderName1, senderNames.at(0));
        set(SenderName1 + 1, senderNames.at(1));
        // Up to five goods get a column each. With more, the first four keep theirs and the fifth
        // column counts the rest: for 7 goods it reads 他3点, as 7 - 4 = 3.
        for (qsizetype i = 0; i < s.goods.size() && i < kGoodsColumns; ++i) {
            // True only in the fifth column and only when a sixth line exists; exactly five goods
            // are all written out by name.
            const bool last = i == kGoodsColumns - 1 && s.goods.size() > kGoodsColumns;
            const QString text =
                last ? u"他%1点"_s.arg(s.goods.size() - (kGoodsColumns - 1)) : s.goods.at(i).text();
            set(Goods1 + int(i), CarrierText::cut(text, kWidth, Counting::Characters));
        }
        set(Parcels, u"1"_s);
        set(Cool, u"001"_s);
        // Without a valid delivery date the column stays empty.
        if (s.deliveryDate.isValid())
            set(DeliveryDate, s.deliveryDate.toString(u"yyyyMMdd"_s));
        set(DeliveryBand, band);
        // The amount includes tax, so the tax share is amount × rate / (100 + rate): 11000 at 10
        // percent gives 110000 / 110 = 1000. Payment kind and seal are set only together with an
        // amount.
        if (s.cashOnDelivery > 0) {
            set(CodAmount, QString::number(s.cashOnDelivery));
            set(CodTax,
                QString::number(s.cashOnDelivery * settings.taxPercent / (100 + settings.taxPercent)));
            set(PaymentKind, u"1"_s);
            set(Seal1, u"010"_s);
        }
        set(PaidBy, u"1"_s);
        set(ShipDate, settings.shipDate.toString(u"yyyyMMdd"_s));
        *fields = f;
        return true;
    }

private:
    // Looks the band up and reports by its return value whether a code exists, because an empty
    // code is a valid answer for None. On false, code is left unchanged.
    static bool bandCode(TimeBand band, QString *code)
    {
        // From10To12, From20To21 and Unknown have no entry, and that absence is what makes row()
        // refuse them. Adding an entry is enough to accept a band.
        static const QHash<TimeBand, QString> kCodes = {
            {TimeBand::None, QString()},     {TimeBand::Morning, u"01"_s},    {TimeBand::From12To14, u"12"_s},
            {TimeBand::From14To16, u"14"_s}, {TimeBand::From16To18, u"16"_s}, {TimeBand::From18To20, u"18"_s},
            {TimeBand::From19To21, u"19"_s}, {TimeBand::From18To21, u"04"_s}};
        const auto found = kCodes.constFind(band);
        if (found == kCodes.cend())
            return false;
        *code = *found;
        return true;
    }
};

} // namespace

// The class is local to this source, so other code obtains the format through this function and
// sees only the CarrierFormat interface.
std::unique_ptr<CarrierFormat> makeSagawaEhiden3()
{
    return std::make_unique<SagawaEhiden3>();
}
