// The marketplaces' order files: whatever the bytes, reading ends with shipments or a message,
// never both; every shipment has an order number's row, digits for postal code and telephone,
// and at least one goods line; a carrier row made from it holds no line break.
#include "FuzzTarget.h"

#include "exchange/carriers/CarrierExport.h"
#include "exchange/orders/OrderFile.h"

#include <QStringList>

#include <cstdlib>

namespace {

bool digitsOnly(const QString &text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

void check(const OrderFile::Result &result)
{
    if (result.ok != result.message.isEmpty() || (!result.ok && !result.shipments.isEmpty()))
        std::abort();
    for (const Shipment &s : result.shipments) {
        if (!digitsOnly(s.zip) || !digitsOnly(s.phone) || s.goods.isEmpty() || s.cashOnDelivery < 0)
            std::abort();
    }
    QList<CarrierParcel> parcels;
    for (const Shipment &s : result.shipments)
        parcels.append(CarrierParcel{s, 1, {}});
    for (const auto &carrier : carrierFormats()) {
        QList<QStringList> rows;
        CarrierExport::check(*carrier, parcels, CarrierSettings(), &rows);
        for (const QStringList &row : rows) {
            for (const QString &field : row) {
                if (field.contains(u'\n') || field.contains(u'\r'))
                    std::abort();
            }
        }
    }
}

} // namespace

OMBARO_FUZZ_TARGET(order_files)
{
    const QByteArray bytes = OMBARO_FUZZ_BYTES;
    check(OrderFile::read({bytes}, {QStringLiteral("in.csv")}));
    // The same bytes split in two, as an order file and an item file.
    const qsizetype half = bytes.indexOf('\x1e');
    if (half >= 0)
        check(OrderFile::read({bytes.left(half), bytes.mid(half + 1)},
                              {QStringLiteral("a.csv"), QStringLiteral("b.csv")}));
    return 0;
}
