// The single-slip file: the bytes are a singledata.txt file. What is read is written and read
// again unchanged.
#include "FuzzTarget.h"

#include "base/CodePage932File.h"
#include "slip/SlipValues.h"

#include <cstdlib>

OMBARO_FUZZ_TARGET(single_slip)
{
    SlipValues values;
    values.parse(OMBARO_FUZZ_BYTES);
    if (values.size() != SlipValues::SlotCount)
        std::abort();
    QStringList lines;
    for (int slot = 0; slot < SlipValues::SlotCount; ++slot)
        lines.append(values.value(slot));
    SlipValues again;
    again.parse(CodePage932File::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    if (again.texts() != values.texts())
        std::abort();
    return 0;
}
