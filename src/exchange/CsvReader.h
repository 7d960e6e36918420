#pragma once

#include "exchange/CsvTable.h"

#include <QByteArray>
#include <QString>

// Reads the CSV files shops bring from spreadsheets, cart systems and older programs.
// Decisions (the README lists them for users):
// - Encoding: a byte-order mark (UTF-8, UTF-16) wins; otherwise the bytes are UTF-8 when they
//   decode as strict UTF-8 without an error, else code page 932.
// - RFC 4180: ',' separates values; a value that starts with '"' is quoted and may hold commas,
//   line breaks and '""' for one '"'. Text after a closing quote up to the next comma is kept
//   as it stands; a '"' inside an unquoted value is an ordinary character.
// - Records end with CR LF, LF or a lone CR. Empty lines are skipped.
// - Values stay text exactly as written: no trimming, no number guessing ("0120" stays "0120").
// - The first record is the header; the table is as wide as the widest record.
// - Files larger than 32 MB, and what is not a regular file, are refused before they are read.
class CsvReader
{
public:
    // Reads a file. False with a message in Japanese that names the file when it cannot be
    // read, is empty, is not text (a NUL byte, or bytes that are neither UTF-8 nor code page
    // 932) or ends inside a quoted value.
    static bool readFile(const QString &path, CsvTable *table, QString *error);

    // The same on bytes already read; fileName only appears in messages.
    static bool parse(const QByteArray &bytes, const QString &fileName, CsvTable *table, QString *error);

    // The text of the bytes by the encoding rule above. False when the bytes are not text.
    static bool decode(const QByteArray &bytes, QString *text);
};
