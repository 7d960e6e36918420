#pragma once

class AppEnvironment;
class QTextStream;
struct CommandLine;

// The command-line twins of the window's paste and reprint: they write the single slip
// (conf/singledata.txt) as the window would, so that `--pdf` without `--ids` prints it.
//   --paste-mail FILE   a marketplace order mail saved as a text file (code page 932 or UTF-8)
//   --reprint ID        a sending-history record of this edition
class SingleSlipOutput
{
public:
    // Exit codes: 0 done, 1 start-up failed, 3 no usable mail or no such record, 4 a file could
    // not be read or written, 6 a database failed.
    static int run(AppEnvironment &env, const CommandLine &line, QTextStream &out, QTextStream &err);
};
