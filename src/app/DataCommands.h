#pragma once

#include "base/SystemPath.h"
#include "exchange/ExportResult.h"

#include <QVector>

#include <functional>

class AppEnvironment;
struct CommandLine;
class QTextStream;

// The command line's data commands, for shop scripts and nightly jobs: the exports of the format
// registry (--export-csv, --export-senders, --export-history, --export-carrier), --backup and
// --restore. Each starts up as the window does
// (folders, seeding, databases) and runs the window's own code; on success one line goes to out,
// on failure one Japanese line goes to err and the return value is the exit code.
class DataCommands
{
public:
    enum ExitCode {
        Success = 0,
        StartupFailed = 1,  // folders or databases unusable
        BadArguments = 2,   // the output is one of the program's own files, or not a regular file
        OutputFailed = 4,   // the file or the backup cannot be written; nothing was written
        DatabaseFailed = 6, // a database failed during the run (damaged, locked by another program,
                            // could not be copied); nothing changed
        BackupExists = 7,   // the folder already holds a backup; it was not touched
        NotABackup = 8,     // no usable backup in the folder; the live data is unchanged
        ServerData = 10,    // the data lives on a database server: nothing was copied
    };

    // What every data command does before its work: output (unless empty) checked as a target,
    // then the start-up the window does (folders, seeding, databases). Success, or the exit code
    // (BadArguments, StartupFailed) after one Japanese line on err.
    static int start(AppEnvironment &env, const SystemPath &output, QTextStream &err);

    // --backup and --restore.
    static int run(AppEnvironment &env, const CommandLine &line, QTextStream &out, QTextStream &err);
    // An export of the registry's formats: the target checked, the start-up, then write (which
    // may throw DatabaseError); success names the file, what and how many.
    static int runExport(AppEnvironment &env, const SystemPath &file, const QString &what,
                         const std::function<ExportResult()> &write, QTextStream &out, QTextStream &err);

    // The record IDs the history list shows when it is first opened (newest first, no search),
    // in its order: the workbook's rows when no list was shown.
    static QVector<qint64> historyListIds(const AppEnvironment &env);
};
