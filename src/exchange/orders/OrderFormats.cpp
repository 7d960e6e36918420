#include "exchange/orders/OrderFormat.h"

const std::vector<std::unique_ptr<OrderFormat>> &orderFormats()
{
    static const std::vector<std::unique_ptr<OrderFormat>> formats = [] {
        std::vector<std::unique_ptr<OrderFormat>> list;
        list.push_back(makeRakutenRmsOrders());
        list.push_back(makeRakutenPayOrders());
        list.push_back(makeAmazonOrders());
        list.push_back(makeYahooOrders());
        list.push_back(makeBaseOrders());
        list.push_back(makeShopifyOrders());
        return list;
    }();
    return formats;
}
