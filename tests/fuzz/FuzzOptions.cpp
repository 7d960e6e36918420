// The options file: the bytes are a <program>.conf file. What is read is written and read again
// unchanged.
#include "FuzzTarget.h"

#include "base/CodePage932File.h"
#include "settings/OptionsFile.h"

#include <cstdlib>

OMBARO_FUZZ_TARGET(options)
{
    MainOptions options;
    OptionsFile::apply(CodePage932File::splitLines(CodePage932File::decode(OMBARO_FUZZ_BYTES)), &options);
    const QStringList written = OptionsFile::lines(options);
    MainOptions again;
    OptionsFile::apply(CodePage932File::splitLines(CodePage932File::decode(
                           CodePage932File::encode(written.join(QStringLiteral("\r\n"))))),
                       &again);
    if (OptionsFile::lines(again) != written)
        std::abort();
    return 0;
}
