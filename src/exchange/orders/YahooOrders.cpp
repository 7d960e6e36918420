/*
 * Joins an order table and an item table by OrderId into one Shipment per order row. read first
 * indexes the item rows by order, then builds each shipment and adds its goods in LineId order,
 * and last looks for item rows whose order never appeared. The join must hold both ways: an order
 * without items, or items without an order, ends the read with a message in error. A missing cash
 * on delivery amount is only a warning.
 */
#include "exchange/orders/OrderFormat.h"
#include "exchange/orders/OrderText.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Yahoo! ショッピング: an order file (one row per order) and an item file (one row per goods
// line), joined by OrderId. The shop builds the template, so only the join needs fixed names.
class YahooOrders final : public OrderFormat
{
public:
    QString id() const override { return u"yahoo"_s; }
    QString caption() const override { return u"Yahoo!ショッピング 注文データ"_s; }
    QStringList signature() const override { return {u"OrderId"_s, u"ShipPrefecture"_s}; }
    // LineId is part of the item file's signature, so it tells that file from the order file,
    // which also has an OrderId.
    QStringList excludedBy() const override { return {u"LineId"_s}; }
    QStringList requiredColumns() const override
    {
        return {u"OrderId"_s, u"ShipZipCode"_s, u"ShipPrefecture"_s, u"ShipAddress1"_s};
    }
    QStringList itemFileSignature() const override
    {
        return {u"OrderId"_s, u"LineId"_s, u"Quantity"_s, u"Title"_s};
    }
    QStringList itemFileRequiredColumns() const override { return itemFileSignature(); }

    // A false return sets error. Shipments built before the fault was found are already in the
    // list by then, so its contents count only when the result is true.
    bool read(const OrderTable &t, const OrderTable *items, QList<Shipment> *shipments,
              QString *error) const override
    {
        if (!items) {
            *error =
                u"Yahoo!ショッピングの注文ファイルには商品ファイル(OrderId, LineId, Quantity, Title の列)を一緒に指定してください。"_s;
            return false;
        }
        // Item rows need not be adjacent or in order: by order, then by line number.
        QHash<QString, QList<qsizetype>> lines;
        for (qsizetype row = 0; row < items->rowCount(); ++row)
            lines[items->value(row, u"OrderId"_s)].append(row);
        QSet<QString> orders;
        for (qsizetype row = 0; row < t.rowCount(); ++row) {
            auto v = [&](const QString &column) { return t.value(row, column); };
            Shipment s;
            s.format = caption();
            s.firstLine = t.lineOf(row);
            s.orderNumber = v(u"OrderId"_s);
            orders.insert(s.orderNumber);
            // A file with split name columns gets both parts joined by a full-width space;
            // trimming removes that space when one part is empty. Without a ShipLastName column
            // the single ShipName is used.
            s.name = t.has(u"ShipLastName"_s)
                         ? (v(u"ShipLastName"_s) + u'\u3000' + v(u"ShipFirstName"_s)).trimmed()
                         : v(u"ShipName"_s);
            s.kana = (v(u"ShipLastNameKana"_s) + u'\u3000' + v(u"ShipFirstNameKana"_s)).trimmed();
            s.zip = OrderText::zipDigits(v(u"ShipZipCode"_s));
            s.prefecture = v(u"ShipPrefecture"_s);
            s.city = v(u"ShipCity"_s);
            s.street = v(u"ShipAddress1"_s);
            s.building = v(u"ShipAddress2"_s);
            s.phone = OrderText::phoneDigits(v(u"ShipPhoneNumber"_s));
            s.readDate(v(u"ShipRequestDate"_s));
            s.readBand(v(u"ShipRequestTime"_s));
            const QString payment = v(u"PayMethodName"_s);
            if (payment.contains(u"代引"_s) || payment.contains(u"代金引換"_s)) {
                s.cashOnDelivery = OrderText::amount(v(u"TotalPrice"_s));
                // A cash order whose total is not positive is kept, but marked so that the amount
                // is not mistaken for a real zero.
                if (s.cashOnDelivery <= 0) {
                    s.cashOnDeliveryUnknown = true;
                    s.warnings.append(u"代金引換の金額がありません"_s);
                }
            }
            QStringList note;
            // Empty comments are left out, so the joined note has no blank lines from missing
            // columns.
            for (const QString &column : {u"BuyerComments"_s, u"ShipNotes"_s}) {
                if (!v(column).isEmpty())
                    note.append(v(column));
            }
            s.note = note.join(u'\n');
            // This is a copy of the row list, so sorting it leaves the index unchanged for the
            // final check.
            QList<qsizetype> own = lines.value(s.orderNumber);
            if (own.isEmpty()) {
                *error = u"注文 %1 の商品が商品ファイルにありません。"_s.arg(s.orderNumber);
                return false;
            }
            std::stable_sort(own.begin(), own.end(), [items](qsizetype a, qsizetype b) {
                return OrderText::amount(items->value(a, u"LineId"_s)) <
                       OrderText::amount(items->value(b, u"LineId"_s));
            });
            for (const qsizetype line : own) {
                GoodsLine goods;
                goods.name = items->value(line, u"Title"_s);
                // Trimming removes the joining space when the name or the value is missing, and
                // leaves an empty option when both are.
                goods.option = (items->value(line, u"ItemOptionName"_s) + u' ' +
                                items->value(line, u"ItemOptionValue"_s))
                                   .trimmed();
                // As with a missing quantity, anything that reads below 1 counts as one piece.
                goods.quantity = std::max<qint64>(1, OrderText::amount(items->value(line, u"Quantity"_s)));
                goods.unitPrice = OrderText::amount(items->value(line, u"UnitPrice"_s));
                s.goods.append(goods);
            }
            s.finishReading();
            shipments->append(s);
        }
        // The loop above caught orders without items; this one catches the reverse. It has to run
        // after the loop, when orders holds the number of each order row. With several unmatched
        // orders, which one is named depends on the hash order.
        for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
            if (!orders.contains(it.key())) {
                *error = u"商品ファイルの注文 %1 が注文ファイルにありません。"_s.arg(it.key());
                return false;
            }
        }
        return true;
    }
};

} // namespace

std::unique_ptr<OrderFormat> makeYahooOrders()
{
    return std::make_unique<YahooOrders>();
}
