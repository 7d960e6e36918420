// B2クラウド's issued-data export: whatever the bytes, reading ends with slips (or rows named as
// left out) or a message, never both; every slip has a management number of at most fifty
// characters and a slip number of twelve ASCII digits.
#include "FuzzTarget.h"

#include "exchange/carriers/B2IssuedData.h"

#include <cstdlib>

OMBARO_FUZZ_TARGET(b2_issued_data)
{
    const QByteArray bytes = OMBARO_FUZZ_BYTES;
    const B2IssuedData::Result result = B2IssuedData::read(bytes, QStringLiteral("in.csv"));
    if (result.ok == !result.message.isEmpty())
        std::abort();
    if (!result.ok && (!result.slips.isEmpty() || !result.problems.isEmpty()))
        std::abort();
    for (const B2IssuedData::Slip &slip : result.slips) {
        if (slip.managementNumber.isEmpty() || slip.managementNumber.size() > 50 ||
            slip.slipNumber.size() != 12)
            std::abort();
        for (const QChar c : slip.slipNumber) {
            if (c < u'0' || c > u'9')
                std::abort();
        }
    }
    return 0;
}
