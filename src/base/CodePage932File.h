#pragma once

#include "base/SettingsFileReader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files of the system: code page 932 (Windows-31J), CR LF line ends, no byte-order mark.
// A text that code page 932 cannot hold is never degraded to "?": such a file is written as
// UTF-8 with a byte-order mark instead. Readers honour a byte-order mark (UTF-8, UTF-16), and
// read bytes that are valid UTF-8 but not valid code page 932 as UTF-8.
class CodePage932File
{
public:
    // The file's lines without their terminators (CR LF, a lone LF or a lone CR). A final
    // terminator does not add an empty line. Returns false and sets error (Japanese, naming the
    // file) when the file is missing, cannot be read, is no regular file (a FIFO, a device) or
    // is larger than maxBytes (by default the cap of the import's hand-over files).
    static bool readLines(const QString &path, QStringList *lines, QString *error = nullptr,
                          qint64 maxBytes = SettingsFileReader::kHandOverCap);
    // Writes every line followed by CR LF, through a temporary file and a rename, so a failure
    // never leaves a truncated file behind.
    static bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);

    // Byte-level halves of the above, for callers that hold the bytes themselves.
    static QString decode(const QByteArray &bytes);
    static QByteArray encode(const QString &text);
    static QStringList splitLines(const QString &text);

    // The text with the characters other systems write for code page 932's own ones turned
    // into those: 〜 (U+301C) into ～, − (U+2212) into －, — (U+2014) into ―, ‖ into ∥,
    // ¢ £ ¬ ¦ into their full-width forms and ¥ into ￥.
    static QString codePage932Forms(QString text);
    // codePage932Forms, then every character code page 932 still cannot hold replaced by "?".
    // The replaced characters, each once, in their order, go to replaced.
    static QString fitted(const QString &text, QStringList *replaced);
};
