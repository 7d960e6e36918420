/*
 * Folds the report's item rows into one shipment per order-id. The first row of an order supplies
 * recipient, delivery wish and payment; that row and each later one with the same id add a goods
 * line. A hash from order-id to list index links them, so rows of one order need not be adjacent.
 * finishReading() runs on the shipments once all rows are in.
 */
#include "exchange/orders/OrderFormat.h"
#include "exchange/orders/OrderText.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// Amazon's order report (未出荷注文 / 注文レポート): TAB-separated, one row per order item.
class AmazonOrders final : public OrderFormat
{
public:
    QString id() const override { return u"amazon-jp"_s; }
    QString caption() const override { return u"Amazon 注文レポート"_s; }
    QStringList signature() const override
    {
        return {u"order-id"_s, u"order-item-id"_s, u"recipient-name"_s};
    }
    QStringList requiredColumns() const override
    {
        return {u"order-id"_s,   u"recipient-name"_s, u"ship-postal-code"_s,
                u"ship-state"_s, u"ship-address-1"_s, u"product-name"_s};
    }
    // Part of the recognition: a file is matched to this format only if it was split at TABs.
    bool tabSeparated() const override { return true; }

    bool read(const OrderTable &t, const OrderTable *, QList<Shipment> *shipments, QString *) const override
    {
        // Both fallbacks are chosen once for the whole table, by which column exists, not row by
        // row where a cell is empty.
        const QString phoneColumn =
            t.has(u"ship-phone-number"_s) ? u"ship-phone-number"_s : u"buyer-phone-number"_s;
        const QString quantityColumn =
            t.has(u"quantity-to-ship"_s) ? u"quantity-to-ship"_s : u"quantity-purchased"_s;
        QHash<QString, qsizetype> byOrder;
        for (qsizetype row = 0; row < t.rowCount(); ++row) {
            auto v = [&](const QString &column) { return t.value(row, column); };
            auto found = byOrder.constFind(v(u"order-id"_s));
            if (found == byOrder.cend()) {
                Shipment s;
                s.format = caption();
                s.firstLine = t.lineOf(row);
                s.orderNumber = v(u"order-id"_s);
                s.name = v(u"recipient-name"_s);
                s.zip = OrderText::zipDigits(v(u"ship-postal-code"_s));
                QString prefecture = v(u"ship-state"_s);
                // Drops a leading country name of two characters: "日本 東京都" becomes "東京都".
                if (prefecture.startsWith(u"日本"_s))
                    prefecture = prefecture.mid(2).trimmed();
                s.prefecture = prefecture;
                s.city = v(u"ship-city"_s);
                s.street = v(u"ship-address-1"_s);
                s.building = (v(u"ship-address-2"_s) + u' ' + v(u"ship-address-3"_s)).trimmed();
                s.phone = OrderText::phoneDigits(v(phoneColumn));
                const QString start = v(u"scheduled-delivery-start-date"_s);
                s.readDate(start);
                const int from = OrderText::hourInJapan(start);
                const int to = OrderText::hourInJapan(v(u"scheduled-delivery-end-date"_s));
                // Both hours are needed. A start of 14 and an end of 16 give the text 14:00-16:00;
                // a pair that matches no known band keeps its text and adds a warning.
                if (from >= 0 && to >= 0) {
                    s.band.band = TimeBands::fromHours(from, to);
                    s.band.text = u"%1:00-%2:00"_s.arg(from).arg(to);
                    if (s.band.band == TimeBand::Unknown)
                        s.warnings.append(u"時間帯「%1」を読み取れません"_s.arg(s.band.text));
                }
                const qint64 collectible = OrderText::amount(v(u"cod-collectible-amount"_s));
                // Either sign is enough. If the method says COD but no positive amount is given,
                // the shipment is marked as unknown instead of passing for prepaid.
                if (v(u"payment-method"_s) == u"COD"_s || collectible > 0) {
                    s.cashOnDelivery = collectible;
                    if (collectible <= 0) {
                        s.cashOnDeliveryUnknown = true;
                        s.warnings.append(u"代金引換の金額がありません"_s);
                    }
                }
                // Stores an index, not a pointer, because append() may move the shipments. The
                // size is taken before the append and so is the new element's index.
                found = byOrder.insert(s.orderNumber, shipments->size());
                shipments->append(s);
            }
            GoodsLine goods;
            goods.name = v(u"product-name"_s);
            // An empty, zero or negative quantity counts as 1.
            goods.quantity = std::max<qint64>(1, OrderText::amount(v(quantityColumn)));
            (*shipments)[*found].goods.append(goods);
        }
        for (Shipment &s : *shipments)
            s.finishReading();
        return true;
    }
};

} // namespace

std::unique_ptr<OrderFormat> makeAmazonOrders()
{
    return std::make_unique<AmazonOrders>();
}
