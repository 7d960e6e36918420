#pragma once

#include "exchange/orders/OrderTable.h"
#include "exchange/orders/Shipment.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One marketplace's order file: how to know it from its header and how its rows become
// shipments. Each format is a class in a source of its own, listed in OrderFormats.cpp.
class OrderFormat
{
public:
    virtual ~OrderFormat() = default;

    // Stable ASCII name ("rakuten-rms") and the caption users see ("楽天 RMS 受注データ").
    virtual QString id() const = 0;
    virtual QString caption() const = 0;
    // The file is this format when its header has every one of these names ...
    virtual QStringList signature() const = 0;
    // ... and none of these.
    virtual QStringList excludedBy() const { return {}; }
    // Columns without which no shipment can be read: a file lacking one is refused, naming them.
    virtual QStringList requiredColumns() const = 0;
    // Whether the file is TAB-separated text without quoting.
    virtual bool tabSeparated() const { return false; }
    // Formats that come as an order file and an item file (the second, recognised by its own
    // signature, is passed as items).
    virtual QStringList itemFileSignature() const { return {}; }
    virtual QStringList itemFileRequiredColumns() const { return {}; }
    // The shipments of the file, one per order and destination, in the file's order. False with
    // a Japanese message when the file cannot be read as a whole (Yahoo!'s orders without items).
    virtual bool read(const OrderTable &orders, const OrderTable *items, QList<Shipment> *shipments,
                      QString *error) const = 0;
};

// Every order format, in the order recognition tries them.
const std::vector<std::unique_ptr<OrderFormat>> &orderFormats();

// The factories, each in its format's source.
std::unique_ptr<OrderFormat> makeRakutenRmsOrders();
std::unique_ptr<OrderFormat> makeRakutenPayOrders();
std::unique_ptr<OrderFormat> makeAmazonOrders();
std::unique_ptr<OrderFormat> makeYahooOrders();
std::unique_ptr<OrderFormat> makeBaseOrders();
std::unique_ptr<OrderFormat> makeShopifyOrders();
