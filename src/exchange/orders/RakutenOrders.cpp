#include "exchange/orders/OrderFormat.h"
#include "exchange/orders/OrderText.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// The column names of the two Rakuten downloads: the old RMS 受注データ spells numbers full
// width and puts "：" in the address columns, 楽天ペイ受注 does neither.
struct RakutenColumns
{
    QString orderNumber, destinationId, family, given, familyKana, givenKana, zip1, zip2, prefecture, city,
        street, phone1, phone2, phone3, payment, billed, comment, deliveryDate, deliveryBand;
};

const QString kBandBlock = u"[配送日時指定:]"_s;
const QString kInvalidAmount = u"-99999"_s;

// The comment's date block: the line "[配送日時指定:]" and the lines after it up to the next
// line starting with "[" hold a date and/or a band; every other line is the buyer's note.
void readComment(const QString &comment, Shipment *shipment, QString *dateText, QString *bandText)
{
    QStringList note;
    bool inBlock = false;
    const QStringList lines = QString(comment).replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line == kBandBlock) {
            inBlock = true;
            continue;
        }
        if (line.startsWith(u'['))
            inBlock = false;
        if (!inBlock) {
            if (!line.isEmpty())
                note.append(line);
            continue;
        }
        if (line.isEmpty())
            continue;
        if (OrderText::date(line).isValid())
            *dateText = line;
        else
            *bandText = line;
    }
    shipment->note = note.join(u'\n');
}

class RakutenOrders final : public OrderFormat
{
public:
    RakutenOrders(QString id, QString caption, QStringList signature, RakutenColumns columns)
        : m_id(std::move(id)), m_caption(std::move(caption)), m_signature(std::move(signature)),
          m_c(std::move(columns))
    {
    }

    QString id() const override { return m_id; }
    QString caption() const override { return m_caption; }
    QStringList signature() const override { return m_signature; }
    QStringList requiredColumns() const override
    {
        return {m_c.orderNumber, m_c.family, m_c.given,  m_c.zip1,    m_c.zip2,
                m_c.prefecture,  m_c.city,   m_c.street, u"商品名"_s, u"個数"_s};
    }

    bool read(const OrderTable &t, const OrderTable *, QList<Shipment> *shipments, QString *) const override
    {
        // One shipment per order and destination: the pay file numbers its destinations, the old
        // file only tells them apart by name and address.
        QHash<QString, qsizetype> byKey;
        for (qsizetype row = 0; row < t.rowCount(); ++row) {
            auto v = [&](const QString &column) { return t.value(row, column); };
            const QString name = v(m_c.family) + u'\u3000' + v(m_c.given);
            const QString zip = OrderText::zipDigits(v(m_c.zip1) + v(m_c.zip2));
            const QString destination =
                m_c.destinationId.isEmpty()
                    ? name + u'\n' + zip + u'\n' + v(m_c.prefecture) + v(m_c.city) + v(m_c.street)
                    : v(m_c.destinationId);
            const QString key = v(m_c.orderNumber) + u'\n' + destination;
            auto found = byKey.constFind(key);
            if (found == byKey.cend()) {
                Shipment s;
                s.format = m_caption;
                s.firstLine = t.lineOf(row);
                s.orderNumber = v(m_c.orderNumber);
                s.name = name;
                s.kana = (v(m_c.familyKana) + u'\u3000' + v(m_c.givenKana)).trimmed();
                s.zip = zip;
                s.prefecture = v(m_c.prefecture);
                s.city = v(m_c.city);
                s.street = v(m_c.street);
                s.phone = OrderText::phoneDigits(v(m_c.phone1) + v(m_c.phone2) + v(m_c.phone3));
                QString dateText;
                QString bandText;
                readComment(v(m_c.comment), &s, &dateText, &bandText);
                // The columns of their own win where the shop's template has them filled.
                if (!v(m_c.deliveryDate).isEmpty())
                    dateText = v(m_c.deliveryDate);
                if (!v(m_c.deliveryBand).isEmpty())
                    bandText = v(m_c.deliveryBand);
                s.readDate(dateText);
                s.readBand(bandText);
                if (v(m_c.payment).contains(u"代金引換"_s)) {
                    const QString billed = v(m_c.billed);
                    bool ok = false;
                    const qint64 amount = OrderText::amount(billed, &ok);
                    if (billed == kInvalidAmount || !ok || amount <= 0) {
                        s.cashOnDeliveryUnknown = true;
                        s.warnings.append(u"代金引換の金額がありません"_s);
                    } else {
                        s.cashOnDelivery = amount;
                    }
                }
                found = byKey.insert(key, shipments->size());
                shipments->append(s);
            }
            GoodsLine goods;
            goods.name = v(u"商品名"_s);
            goods.option = v(u"項目・選択肢"_s);
            goods.quantity = std::max<qint64>(1, OrderText::amount(v(u"個数"_s)));
            goods.unitPrice = OrderText::amount(v(u"単価"_s));
            (*shipments)[*found].goods.append(goods);
        }
        for (qsizetype i = 0; i < shipments->size(); ++i)
            (*shipments)[i].finishReading();
        return true;
    }

private:
    QString m_id;
    QString m_caption;
    QStringList m_signature;
    RakutenColumns m_c;
};

} // namespace

std::unique_ptr<OrderFormat> makeRakutenRmsOrders()
{
    return std::make_unique<RakutenOrders>(
        u"rakuten-rms"_s, u"楽天 RMS 受注データ"_s, QStringList{u"受注番号"_s, u"送付先住所：都道府県"_s},
        RakutenColumns{u"受注番号"_s, QString(), u"送付先名字"_s, u"送付先名前"_s, u"送付先名字フリガナ"_s,
                       u"送付先名前フリガナ"_s, u"送付先郵便番号１"_s, u"送付先郵便番号２"_s,
                       u"送付先住所：都道府県"_s, u"送付先住所：都市区"_s, u"送付先住所：町以降"_s,
                       u"送付先電話番号１"_s, u"送付先電話番号２"_s, u"送付先電話番号３"_s, u"決済方法"_s,
                       u"請求金額(-99999=無効値)"_s, u"コメント"_s, u"お届け日指定"_s, u"お届け時間帯"_s});
}

std::unique_ptr<OrderFormat> makeRakutenPayOrders()
{
    return std::make_unique<RakutenOrders>(
        u"rakuten-pay"_s, u"楽天ペイ受注データ"_s,
        QStringList{u"注文番号"_s, u"送付先住所都道府県"_s, u"送付先住所それ以降の住所"_s},
        RakutenColumns{u"注文番号"_s, u"送付先ID"_s, u"送付先姓"_s, u"送付先名"_s, u"送付先姓カナ"_s,
                       u"送付先名カナ"_s, u"送付先郵便番号1"_s, u"送付先郵便番号2"_s, u"送付先住所都道府県"_s,
                       u"送付先住所郡市区"_s, u"送付先住所それ以降の住所"_s, u"送付先電話番号1"_s,
                       u"送付先電話番号2"_s, u"送付先電話番号3"_s, u"支払方法名"_s, u"請求金額"_s,
                       u"コメント"_s, u"お届け日指定"_s, u"お届け時間帯"_s});
}
