/*
 * Turns an orders export with one row per line item into shipments, grouping rows by the Name
 * column. The first row of an order creates its Shipment with address, phone, delivery wishes and
 * payment; that row and later ones with the same Name each add one GoodsLine. Two private helpers
 * work out the prefecture and the delivery wishes. An unreadable prefecture or a missing cash
 * amount becomes a warning on the shipment, and read itself does not fail.
 */
#include "base/PrefectureNames.h"
#include "exchange/orders/OrderFormat.h"
#include "exchange/orders/OrderText.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// Shopify's orders export: one row per line item; the order's fields only on its first row.
class ShopifyOrders final : public OrderFormat
{
public:
    QString id() const override { return u"shopify"_s; }
    QString caption() const override { return u"Shopify 注文データ"_s; }
    QStringList signature() const override { return {u"Name"_s, u"Lineitem name"_s, u"Shipping Zip"_s}; }
    QStringList requiredColumns() const override
    {
        return {u"Name"_s, u"Lineitem name"_s, u"Shipping Name"_s, u"Shipping Zip"_s, u"Shipping Province"_s};
    }

    bool read(const OrderTable &t, const OrderTable *, QList<Shipment> *shipments, QString *) const override
    {
        // Maps an order number to its index in shipments. An index stays valid when a later append
        // moves the list's elements, which a pointer would not. Rows of one order therefore need
        // not be adjacent.
        QHash<QString, qsizetype> byOrder;
        for (qsizetype row = 0; row < t.rowCount(); ++row) {
            auto v = [&](const QString &column) { return t.value(row, column); };
            auto found = byOrder.constFind(v(u"Name"_s));
            if (found == byOrder.cend()) {
                Shipment s;
                s.format = caption();
                s.firstLine = t.lineOf(row);
                s.orderNumber = v(u"Name"_s);
                s.name = v(u"Shipping Name"_s);
                s.company = v(u"Shipping Company"_s);
                s.zip = OrderText::zipDigits(v(u"Shipping Zip"_s));
                s.prefecture = prefecture(v(u"Shipping Province"_s), v(u"Shipping Province Name"_s));
                s.city = v(u"Shipping City"_s);
                // The choice depends on the column being there, not on its value: an empty
                // Shipping Address1 still leaves Shipping Street unread.
                if (t.has(u"Shipping Address1"_s)) {
                    s.street = v(u"Shipping Address1"_s);
                    s.building = v(u"Shipping Address2"_s);
                } else {
                    s.street = v(u"Shipping Street"_s);
                }
                s.phone = OrderText::phoneDigits(v(u"Shipping Phone"_s));
                readNoteAttributes(v(u"Note Attributes"_s), &s);
                s.note = v(u"Notes"_s);
                const QString payment = v(u"Payment Method"_s);
                // The abbreviation counts in capitals only, so a word such as "code" does not
                // match; the full English phrase matches in any case.
                if (payment.contains(u"代金引換"_s) || payment.contains(u"代引"_s) ||
                    payment.contains(u"Cash on Delivery"_s, Qt::CaseInsensitive) ||
                    payment.contains(u"COD"_s)) {
                    // The balance still owed comes first, and the order total stands in when it is
                    // not positive: a balance of 0 with a total of 5400 gives 5400. If neither is
                    // positive, the amount is flagged as unknown.
                    const qint64 outstanding = OrderText::amount(v(u"Outstanding Balance"_s));
                    s.cashOnDelivery = outstanding > 0 ? outstanding : OrderText::amount(v(u"Total"_s));
                    if (s.cashOnDelivery <= 0) {
                        s.cashOnDeliveryUnknown = true;
                        s.warnings.append(u"代金引換の金額がありません"_s);
                    }
                }
                if (s.prefecture.isEmpty())
                    s.warnings.append(u"都道府県を読み取れません: %1"_s.arg(v(u"Shipping Province"_s)));
                // The size taken before the append is the index the new shipment gets. The insert
                // may rehash the table, so found is replaced by the iterator it returns.
                found = byOrder.insert(s.orderNumber, shipments->size());
                shipments->append(s);
            }
            GoodsLine goods;
            goods.name = v(u"Lineitem name"_s);
            // A quantity that reads as less than 1 is counted as 1.
            goods.quantity = std::max<qint64>(1, OrderText::amount(v(u"Lineitem quantity"_s)));
            goods.unitPrice = OrderText::amount(v(u"Lineitem price"_s));
            (*shipments)[*found].goods.append(goods);
        }
        // This waits until the row loop is over, because any later row may still add goods to an
        // earlier shipment.
        for (Shipment &s : *shipments)
            s.finishReading();
        return true;
    }

private:
    // "JP-13" by the official code; else a Japanese name where the file gives one.
    static QString prefecture(const QString &code, const QString &name)
    {
        // The codes count from 1 and the list from 0, so "JP-13" yields entry 12. A number out of
        // range or not numeric falls through to the name search.
        if (code.startsWith(u"JP-"_s)) {
            bool ok = false;
            const int number = code.mid(3).toInt(&ok);
            if (ok && number >= 1 && number <= PrefectureNames::all().size())
                return PrefectureNames::all().at(number - 1);
        }
        // Code is tried before name, as the code column may itself hold a prefecture name. The
        // empty result is what makes read add its warning.
        for (const QString &text : {code, name}) {
            if (PrefectureNames::indexOf(text) >= 0)
                return text;
        }
        return QString();
    }

    // Apps write the delivery wish as "key: value" lines: a key with 時間 or "time" is the
    // band, one with 日 or "date" the date.
    static void readNoteAttributes(const QString &attributes, Shipment *s)
    {
        // Turning CR into LF lets one split handle CR, LF and CRLF; the empty piece a CRLF leaves
        // is skipped.
        const QStringList lines = QString(attributes).replace(u'\r', u'\n').split(u'\n', Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            // Only the first colon separates, so a value such as "14:00-16:00" stays whole.
            const qsizetype colon = line.indexOf(u':');
            if (colon < 0)
                continue;
            const QString key = line.left(colon).trimmed();
            const QString value = line.mid(colon + 1).trimmed();
            // The band is tested first, so a key holding both 日 and 時間 is read as a band and not
            // as a date.
            if (key.contains(u"時間"_s) || key.contains(u"time"_s, Qt::CaseInsensitive))
                s->readBand(value);
            else if (key.contains(u'日') || key.contains(u"date"_s, Qt::CaseInsensitive))
                s->readDate(value);
        }
    }
};

} // namespace

std::unique_ptr<OrderFormat> makeShopifyOrders()
{
    return std::make_unique<ShopifyOrders>();
}
