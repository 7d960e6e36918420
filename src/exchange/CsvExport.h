#pragma once

#include "base/SystemPath.h"
#include "exchange/ExportResult.h"

#include <QString>
#include <QStringList>

class DataStore;

// The address book and the senders as CSV files for other programs: a header line, then one
// line per row in table order; every field in double quotes and followed by a comma (so every
// line ends with one), CR LF, code page 932. Characters other systems write for code page 932's
// own (〜 − —) are written as those (～ － ―); a character code page 932 has no form for is
// replaced by "?" in its value alone, and the value is named in the result.
// Files are written through a temporary file and a rename: a failure leaves any earlier file as
// it was.
class CsvExport
{
public:
    // Columns namae1, namae2, zipcode, area, city, location, building, tel of "address".
    static ExportResult exportAddressBook(const DataStore &store, const SystemPath &file);
    // Columns NAMAE1, ZIPCODE, AREA, CITY, LOCATION, BUILDING, TEL, tagchr1..3 of "company".
    static ExportResult exportSenders(const DataStore &store, const SystemPath &file);

    // One line without its terminator: each field quoted, quotes inside doubled, a comma after
    // every field. Commas and line breaks stay inside their quotes unchanged.
    static QString line(const QStringList &fields);
    static QStringList addressHeader();
    static QStringList senderHeader();

    // The completion text the window shows and the command line prints.
    static QString doneMessage();
    // The values written with a replaced character, for the completion message: a heading
    // line, then one line per value (at most shown of them when shown >= 0, then how many
    // more). Empty when every value was written as it was.
    static QString replacementSummary(const ExportResult &result, int shown = -1);
};
