#pragma once

#include <QByteArray>
#include <QString>

// Reads a file of the program's own (settings, layout, single-slip, id lists, hand-over files)
// or one the user gives (a CSV file, a mail) in one piece, refusing what is not a regular file (a FIFO would
// block forever, a device never ends) and what is larger than its kind can be. The file is opened without
// blocking and checked on the open descriptor, so a file swapped for a FIFO between check and open cannot
// hang us.
class SettingsFileReader
{
public:
    enum class Result { Read, Missing, Refused };

    // Size caps per kind: generous for every real file.
    static constexpr qint64 kSettingsCap = 256 * 1024;     // .conf, .xml, single-slip file
    static constexpr qint64 kPrinterSettingsCap = 1 << 20; // .prt: header and settings block
    static constexpr qint64 kLayoutCap = 4 << 20;          // .sle
    static constexpr qint64 kIdListCap = 64 << 20;         // --ids-file
    static constexpr qint64 kMailCap = 1 << 20;            // a marketplace mail
    static constexpr qint64 kCsvCap = 32 << 20;            // a CSV file to import (~300,000 rows)
    static constexpr qint64 kHandOverCap = 128 << 20;      // csvImport.tmp, csvHeader.tmp

    // Missing: no file (and no error). Refused: error holds one Japanese sentence naming the
    // file (not a regular file, too large, or not readable).
    static Result read(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error);
    // A settings file handed to its parser: true when there is no file (the defaults stay) or
    // what parse(bytes) returns; false with the refusal in *error (when given) when the file is
    // refused.
    template <typename Parse>
    static bool readAndParse(const QString &path, qint64 maxBytes, QString *error, Parse parse)
    {
        QByteArray bytes;
        QString refused;
        switch (read(path, maxBytes, &bytes, &refused)) {
        case Result::Missing:
            return true;
        case Result::Refused:
            if (error)
                *error = refused;
            return false;
        case Result::Read:
            break;
        }
        return parse(bytes);
    }
    // The same for an already open device (standard input), which may be a pipe.
    static bool readStream(int fd, const QString &name, qint64 maxBytes, QByteArray *bytes, QString *error);
};
