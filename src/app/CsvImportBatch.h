#pragma once

#include "base/SystemPath.h"

#include <QString>
#include <QStringList>

class AppEnvironment;
class QTextStream;

// --import FILE [--map LIST] [--no-header] [--duplicates add|update]: the window's CSV import
// without a window. It runs the tool's hand-over step (the grid, the assignment, csvImport.tmp
// in the edition's conf folder) and then the main program's import of that file, so a script
// gets exactly what the window gives. One line on out on success; on failure one line in
// Japanese on err and the exit code below.
class CsvImportBatch
{
public:
    enum ExitCode {
        Success = 0,
        StartupFailed = 1,  // folders or databases unusable
        BadArguments = 2,   // the command line, a --map entry, or no assignment at all
        CsvUnreadable = 3,  // the CSV file is missing, empty, not text or has an open quote
        InvalidLine = 4,    // a value over its length limit: nothing was imported
        WriteFailed = 5,    // the hand-over file could not be written: nothing imported
        DatabaseFailed = 6, // a database failed during the run: nothing imported
    };

    struct Request
    {
        SystemPath file;
        QString map;                  // --map LIST (one entry per CSV column, comma-separated)
        bool noHeader = false;        // --no-header: the first line is data
        bool duplicatesAsNew = false; // --duplicates add (default update)
    };

    static int run(AppEnvironment &env, const Request &request, QTextStream &out, QTextStream &err);

    // The entries of a --map list; false with a message naming the first unknown entry.
    static bool parseMap(const QString &list, QStringList *entries, QString *error);

private:
    // Reads the CSV, assigns its columns and writes the hand-over file; an exit code.
    static int writeHandOver(const QString &confFolder, const Request &request, const QStringList &map,
                             QTextStream &err);
};
