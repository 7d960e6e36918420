#include "exchange/carriers/CarrierFormat.h"

const std::vector<std::unique_ptr<CarrierFormat>> &carrierFormats()
{
    static const std::vector<std::unique_ptr<CarrierFormat>> formats = [] {
        std::vector<std::unique_ptr<CarrierFormat>> list;
        list.push_back(makeYamatoB2());
        list.push_back(makeSagawaEhiden3());
        list.push_back(makeClickPost());
        return list;
    }();
    return formats;
}
