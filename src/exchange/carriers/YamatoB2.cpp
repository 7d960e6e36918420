/*
 * Lays one parcel out as a 95-column B2クラウド row, with text limits measured in code page 932 bytes.
 * row() goes through the checks that can refuse a parcel first: time band, recipient name,
 * recipient address, sender and company. After them it fills a local list by column number and
 * assigns it to fields at the end, so a refused parcel leaves fields as it was. Names must fit as
 * they are, addresses and the company may be spread over two columns, and goods texts are
 * shortened instead of refused.
 */
#include "exchange/carriers/CarrierFormat.h"
#include "exchange/carriers/CarrierText.h"

using namespace Qt::StringLiterals;
using CarrierText::Counting;

namespace {

// Columns by their number in B2クラウド's 基本レイアウト (1-based, as Yamato numbers them).
enum Column {
    // These values are positions in the row, not arbitrary tags: each must match the place of its
    // name in header(), counted from 1.
    ManagementNumber = 1,
    SlipKind = 2,
    CoolKind = 3,
    ShipDate = 5,
    DeliveryDate = 6,
    DeliveryBand = 7,
    Phone = 9,
    Zip = 11,
    Address = 12,
    Building = 13,
    Company1 = 14,
    Company2 = 15,
    Name = 16,
    SenderPhone = 20,
    SenderZip = 22,
    SenderAddress = 23,
    SenderBuilding = 24,
    SenderName = 25,
    Goods1 = 28,
    Goods2 = 30,
    CodAmount = 34,
    CodTax = 35,
    CustomerCode = 40,
    ClassCode = 41,
    FreightNumber = 42,
    // Has to equal the number of names in header(), since row() creates exactly this many values.
    ColumnCount = 95,
};

class YamatoB2 final : public CarrierFormat
{
public:
    QString id() const override { return u"b2"_s; }
    QString caption() const override { return u"ヤマト運輸 B2クラウド"_s; }
    QStringList header() const override
    {
        return {u"お客様管理番号"_s,
                u"送り状種類"_s,
                u"クール区分"_s,
                u"伝票番号"_s,
                u"出荷予定日"_s,
                u"お届け予定日"_s,
                u"配達時間帯"_s,
                u"お届け先コード"_s,
                u"お届け先電話番号"_s,
                u"お届け先電話番号枝番"_s,
                u"お届け先郵便番号"_s,
                u"お届け先住所"_s,
                u"お届け先アパートマンション名"_s,
                u"お届け先会社・部門１"_s,
                u"お届け先会社・部門２"_s,
                u"お届け先名"_s,
                u"お届け先名(ｶﾅ)"_s,
                u"敬称"_s,
                u"ご依頼主コード"_s,
                u"ご依頼主電話番号"_s,
                u"ご依頼主電話番号枝番"_s,
                u"ご依頼主郵便番号"_s,
                u"ご依頼主住所"_s,
                u"ご依頼主アパートマンション"_s,
                u"ご依頼主名"_s,
                u"ご依頼主名(ｶﾅ)"_s,
                u"品名コード１"_s,
                u"品名１"_s,
                u"品名コード２"_s,
                u"品名２"_s,
                u"荷扱い１"_s,
                u"荷扱い２"_s,
                u"記事"_s,
                u"ｺﾚｸﾄ代金引換額（税込)"_s,
                u"内消費税額等"_s,
                u"止置き"_s,
                u"営業所コード"_s,
                u"発行枚数"_s,
                u"個数口表示フラグ"_s,
                u"請求先顧客コード"_s,
                u"請求先分類コード"_s,
                u"運賃管理番号"_s,
                u"クロネコwebコレクトデータ登録"_s,
                u"クロネコwebコレクト加盟店番号"_s,
                u"クロネコwebコレクト申込受付番号１"_s,
                u"クロネコwebコレクト申込受付番号２"_s,
                u"クロネコwebコレクト申込受付番号３"_s,
                u"お届け予定ｅメール利用区分"_s,
                u"お届け予定ｅメールe-mailアドレス"_s,
                u"入力機種"_s,
                u"お届け予定ｅメールメッセージ"_s,
                u"お届け完了ｅメール利用区分"_s,
                u"お届け完了ｅメールe-mailアドレス"_s,
                u"お届け完了ｅメールメッセージ"_s,
                u"クロネコ収納代行利用区分"_s,
                u"予備"_s,
                u"収納代行請求金額(税込)"_s,
                u"収納代行内消費税額等"_s,
                u"収納代行請求先郵便番号"_s,
                u"収納代行請求先住所"_s,
                u"収納代行請求先住所（アパートマンション名）"_s,
                u"収納代行請求先会社・部門名１"_s,
                u"収納代行請求先会社・部門名２"_s,
                u"収納代行請求先名(漢字)"_s,
                u"収納代行請求先名(カナ)"_s,
                u"収納代行問合せ先名(漢字)"_s,
                u"収納代行問合せ先郵便番号"_s,
                u"収納代行問合せ先住所"_s,
                u"収納代行問合せ先住所（アパートマンション名）"_s,
                u"収納代行問合せ先電話番号"_s,
                u"収納代行管理番号"_s,
                u"収納代行品名"_s,
                u"収納代行備考"_s,
                u"複数口くくりキー"_s,
                u"検索キータイトル1"_s,
                u"検索キー1"_s,
                u"検索キータイトル2"_s,
                u"検索キー2"_s,
                u"検索キータイトル3"_s,
                u"検索キー3"_s,
                u"検索キータイトル4"_s,
                u"検索キー4"_s,
                u"検索キータイトル5"_s,
                u"検索キー5"_s,
                u"予備"_s,
                u"予備"_s,
                u"投函予定メール利用区分"_s,
                u"投函予定メールe-mailアドレス"_s,
                u"投函予定メールメッセージ"_s,
                u"投函完了メール（お届け先宛）利用区分"_s,
                u"投函完了メール（お届け先宛）e-mailアドレス"_s,
                u"投函完了メール（お届け先宛）メールメッセージ"_s,
                u"投函完了メール（ご依頼主宛）利用区分"_s,
                u"投函完了メール（ご依頼主宛）e-mailアドレス"_s,
                u"投函完了メール（ご依頼主宛）メールメッセージ"_s};
    }

    bool row(const CarrierParcel &parcel, const CarrierSettings &settings, QStringList *fields,
             QString *refusal, QStringList *) const override
    {
        const Shipment &s = parcel.shipment;
        // Starts as 95 empty strings; a column without a set() call below goes out empty while
        // keeping its place.
        QStringList f(ColumnCount);
        // Accepts only the named columns, so a bare number does not compile here. The subtraction
        // turns the 1-based column into a list index: Zip (11) is f[10].
        auto set = [&f](Column column, const QString &value) { f[column - 1] = value; };

        // Stays empty for TimeBand::None, which is accepted. False means the band has no code
        // here, and the parcel is refused with the band named in the reason.
        QString band;
        if (!bandCode(s.band.band, &band)) {
            *refusal = missingBand(u"B2クラウド"_s, s.band);
            return false;
        }
        // A full-width character takes two bytes in code page 932, so 32 bytes are 16 kanji. The
        // name has a single column and is refused, not cut, so that no label carries a shortened
        // name.
        if (CarrierText::length(s.name, Counting::Bytes) > 32) {
            *refusal = u"お届け先名が長すぎます(32バイトまで)"_s;
            return false;
        }
        // The first column takes 64 bytes (32 full-width characters), the building column 32.
        // Prefecture, city and street form one segment, so an empty city needs no separate case
        // here.
        QStringList address;
        if (!CarrierText::pack({s.prefecture + s.city + s.street, s.building},
                               s.prefecture + s.city + s.street +
                                   (s.building.isEmpty() ? QString() : u' ' + s.building),
                               {64, 32}, Counting::Bytes, &address)) {
            *refusal = u"住所が長すぎます"_s;
            return false;
        }
        // Address and name of the sender share one refusal text. The name is measured separately
        // because it is written whole into one column, while the address may spread over two.
        QStringList senderAddress;
        if (!CarrierText::pack({parcel.sender.address, parcel.sender.building},
                               parcel.sender.address + u' ' + parcel.sender.building, {64, 32},
                               Counting::Bytes, &senderAddress) ||
            CarrierText::length(parcel.sender.name, Counting::Bytes) > 32) {
            *refusal = u"ご依頼主の名前か住所が長すぎます"_s;
            return false;
        }
        // One segment over two columns of 50 bytes. An empty company goes through the same call,
        // and both results are read below.
        QStringList company;
        if (!CarrierText::pack({s.company}, s.company, {50, 50}, Counting::Bytes, &company)) {
            *refusal = u"お届け先の会社名が長すぎます"_s;
            return false;
        }

        // Decides both the slip kind and whether the amount columns are filled, so the two cannot
        // disagree within a row. With an amount, kind 2 overrides the prepaid kind from the
        // settings.
        const bool cod = s.cashOnDelivery > 0;
        // The number the issued-data export brings back: the order's, else the history row's.
        set(ManagementNumber, s.orderNumber.isEmpty() && parcel.recordNumber > 0
                                  ? QString::number(parcel.recordNumber)
                                  : CarrierText::cut(s.orderNumber, 50, Counting::Bytes));
        set(SlipKind, cod ? u"2"_s : settings.prepaidKind);
        set(CoolKind, settings.coolKind);
        set(ShipDate, settings.shipDate.toString(u"yyyy/MM/dd"_s));
        // An invalid date means no wish was given, and the column stays empty. Dates here use
        // slashes, as in 2024/05/01.
        if (s.deliveryDate.isValid())
            set(DeliveryDate, s.deliveryDate.toString(u"yyyy/MM/dd"_s));
        set(DeliveryBand, band);
        set(Phone, s.phoneShown());
        set(Zip, s.zipShown());
        set(Address, address.at(0));
        set(Building, address.at(1));
        set(Company1, company.at(0));
        set(Company2, company.at(1));
        set(Name, s.name);
        set(SenderPhone, parcel.sender.phone);
        set(SenderZip, Shipment::zipShown(parcel.sender.zip));
        set(SenderAddress, senderAddress.at(0));
        set(SenderBuilding, senderAddress.at(1));
        set(SenderName, parcel.sender.name);
        // Guards at(0), which requires an element; without goods both goods columns stay empty.
        if (!s.goods.isEmpty())
            set(Goods1, CarrierText::cut(s.goods.at(0).text(), 50, Counting::Bytes));
        // There are only two goods columns, so from the third line on goods appear just as a
        // number behind the second.
        if (s.goods.size() > 1) {
            QString second = s.goods.at(1).text();
            // The two lines already shown are taken off the count: 5 goods give the second text
            // followed by 他3点, as 5 - 2 = 3.
            if (s.goods.size() > 2)
                second += u" 他%1点"_s.arg(s.goods.size() - 2);
            set(Goods2, CarrierText::cut(second, 50, Counting::Bytes));
        }
        // The amount includes tax, so the tax within it is amount × rate / (100 + rate): 5500 at
        // 10 percent gives 55000 / 110 = 500. Without cash on delivery both columns stay empty.
        if (cod) {
            set(CodAmount, QString::number(s.cashOnDelivery));
            set(CodTax,
                QString::number(s.cashOnDelivery * settings.taxPercent / (100 + settings.taxPercent)));
        }
        set(CustomerCode, settings.customerCode);
        set(ClassCode, settings.classCode);
        set(FreightNumber, settings.freightNumber);
        *fields = f;
        return true;
    }

private:
    // Gives the four-digit code, start hour then end hour: From14To16 becomes 1416. The return
    // value tells whether a code exists, because an empty code is the proper result for None; on
    // false, code is not touched.
    static bool bandCode(TimeBand band, QString *code)
    {
        switch (band) {
        case TimeBand::None:
            *code = QString();
            return true;
        case TimeBand::Morning:
            *code = u"0812"_s;
            return true;
        case TimeBand::From14To16:
            *code = u"1416"_s;
            return true;
        case TimeBand::From16To18:
            *code = u"1618"_s;
            return true;
        case TimeBand::From18To20:
            *code = u"1820"_s;
            return true;
        case TimeBand::From19To21:
            *code = u"1921"_s;
            return true;
        // These bands are listed one by one and there is no default, so a compiler with switch
        // warnings enabled can point here when TimeBand gains a value.
        case TimeBand::From10To12:
        case TimeBand::From12To14:
        case TimeBand::From18To21:
        case TimeBand::From20To21:
        case TimeBand::Unknown:
            break;
        }
        // Reached by the bands listed last, and by a value outside the enumeration; row() turns it
        // into a refusal.
        return false;
    }
};

} // namespace

// Hands the caller sole ownership of a new format; the class itself cannot be named outside this
// source.
std::unique_ptr<CarrierFormat> makeYamatoB2()
{
    return std::make_unique<YamatoB2>();
}
