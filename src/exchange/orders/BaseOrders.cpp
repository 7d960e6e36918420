/*
 * Folds the CSV's rows into one shipment per 注文ID. The first row of an order sets recipient,
 * delivery wish and fees; each row then adds a goods line or, for an option row, extends the goods
 * line before it. For cash on delivery, row totals are gathered in a second hash and added to the
 * fees after the last row, when the sum can be judged. Row order therefore matters for options.
 */
#include "exchange/orders/OrderFormat.h"
#include "exchange/orders/OrderText.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

const QString kOptionRow = u"商品オプション「"_s;

// BASE's 注文CSV: one row per goods line, plus option rows (商品名 "商品オプション「X」") that
// belong to the goods line before them.
class BaseOrders final : public OrderFormat
{
public:
    QString id() const override { return u"base"_s; }
    QString caption() const override { return u"BASE 注文データ"_s; }
    QStringList signature() const override { return {u"注文ID"_s, u"氏(配送先)"_s, u"郵便番号(配送先)"_s}; }
    QStringList requiredColumns() const override
    {
        return {u"注文ID"_s,           u"氏(配送先)"_s,   u"名(配送先)"_s, u"郵便番号(配送先)"_s,
                u"都道府県(配送先)"_s, u"住所(配送先)"_s, u"商品名"_s};
    }

    bool read(const OrderTable &t, const OrderTable *, QList<Shipment> *shipments, QString *) const override
    {
        QHash<QString, qsizetype> byOrder;
        QHash<QString, qint64> rowAmounts;
        for (qsizetype row = 0; row < t.rowCount(); ++row) {
            auto v = [&](const QString &column) { return t.value(row, column); };
            const QString order = v(u"注文ID"_s);
            auto found = byOrder.constFind(order);
            if (found == byOrder.cend()) {
                Shipment s;
                s.format = caption();
                s.firstLine = t.lineOf(row);
                s.orderNumber = order;
                // The two parts are joined by a full-width space; trimmed() removes it again when
                // either part is empty.
                s.name = (v(u"氏(配送先)"_s) + u'\u3000' + v(u"名(配送先)"_s)).trimmed();
                s.zip = OrderText::zipDigits(v(u"郵便番号(配送先)"_s));
                s.prefecture = v(u"都道府県(配送先)"_s);
                s.street = v(u"住所(配送先)"_s);
                s.building = v(u"住所2(配送先)"_s);
                s.phone = OrderText::phoneDigits(v(u"電話番号(配送先)"_s));
                s.readDate(v(u"配送日"_s));
                s.readBand(v(u"配送時間帯"_s));
                s.note = v(u"備考"_s);
                if (v(u"支払い方法"_s).contains(u"代金引換"_s)) {
                    // Fees are order fields repeated on every row: counted once.
                    s.cashOnDelivery = OrderText::amount(v(u"送料"_s)) +
                                       OrderText::amount(v(u"代引き手数料"_s)) +
                                       OrderText::amount(v(u"調整金額"_s));
                    // The entry itself marks the order as cash on delivery; later steps test for
                    // the key, so it is needed even at 0.
                    rowAmounts.insert(order, 0);
                }
                found = byOrder.insert(order, shipments->size());
                shipments->append(s);
            }
            // Taken after the append above, which could move the elements and leave an earlier
            // reference dangling.
            Shipment &s = (*shipments)[*found];
            if (rowAmounts.contains(order))
                rowAmounts[order] += OrderText::amount(v(u"合計金額"_s));
            const QString name = v(u"商品名"_s);
            // An option row with no goods line before it in its order has nothing to attach to and
            // is read as goods itself.
            if (name.startsWith(kOptionRow) && !s.goods.isEmpty()) {
                GoodsLine &last = s.goods.last();
                // Keeps what stands between the brackets: 商品オプション「サイズ」 with variation L becomes
                // サイズ:L. The closing bracket is cut only if present.
                const QString choice = name.mid(kOptionRow.size()).chopped(name.endsWith(u'」') ? 1 : 0) +
                                       u':' + v(u"バリエーション"_s);
                // Further options go on lines of their own below the existing text.
                last.option = last.option.isEmpty() ? choice : last.option + u'\n' + choice;
                continue;
            }
            GoodsLine goods;
            goods.name = name;
            goods.option = v(u"バリエーション"_s);
            goods.quantity = std::max<qint64>(1, OrderText::amount(v(u"数量"_s)));
            goods.unitPrice = OrderText::amount(v(u"価格"_s));
            s.goods.append(goods);
        }
        for (Shipment &s : *shipments) {
            // Fees of 800 and row totals of 1000 and 2000 give 3800. A sum of 0 or less is reset
            // to 0 and flagged as unknown.
            if (rowAmounts.contains(s.orderNumber)) {
                s.cashOnDelivery += rowAmounts.value(s.orderNumber);
                if (s.cashOnDelivery <= 0) {
                    s.cashOnDelivery = 0;
                    s.cashOnDeliveryUnknown = true;
                    s.warnings.append(u"代金引換の金額がありません"_s);
                }
            }
            s.finishReading();
        }
        return true;
    }
};

} // namespace

std::unique_ptr<OrderFormat> makeBaseOrders()
{
    return std::make_unique<BaseOrders>();
}
