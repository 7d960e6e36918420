#pragma once

class AppFolders;

#include "settings/PrinterSetup.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <optional>

// The printer-settings file WorkFolder/conf/<program>.prt. A header of 1564 bytes: the printer,
// driver and port names as 260 UTF-16 code units each (little-endian, NUL-terminated) at offsets
// 0, 520 and 1040, then the block size n as an unsigned little-endian 32-bit number at 1560;
// the block of n bytes follows at 1564. The block holds the Qt printer settings as UTF-8
// "key=value" lines: page size, orientation, margins, paper source, resolution, duplex and
// colour mode, and for output to a PDF file ("PDFファイルに出力") that choice and the file.
class PrinterSettingsFile
{
public:
    // WorkFolder/conf/<program>.prt
    static QString pathFor(const AppFolders &environment);
    static constexpr int kNameUnits = 260;
    static constexpr int kHeaderSize = 1564;
    // A block larger than this is a damaged file, not printer settings.
    static constexpr quint32 kMaxBlockSize = 1 << 20;
    // What any printer can print: outside these a stored value is refused.
    static constexpr double kMinPageMm = 10;
    static constexpr double kMaxPageMm = 3000;
    static constexpr double kMaxMarginMm = 100;
    static constexpr int kMinResolution = 72;
    static constexpr int kMaxResolution = 4800;

    struct Header
    {
        QString deviceName;
        QString driverName;
        QString portName;
        QByteArray block;
    };

    // Writes the printer's names and settings, through a temporary file and a rename.
    static bool write(const QString &path, const PrinterSetup &printer, QString *error = nullptr);
    // Takes the stored printer's name and applies the stored settings to printer (whoever makes
    // the setup current keeps the printer it has when the stored one is no longer installed). A missing file
    // does nothing and is no error; a damaged file (or one that is not a regular file, or too large) changes
    // nothing and returns false with a message in Japanese naming the file. A value outside what a printer
    // can print (page size, margins, resolution) is not applied: the others are, and the result is false with
    // a message naming the file and the values.
    static bool read(const QString &path, PrinterSetup *printer, QString *error = nullptr);

    // The paper stored in the file (size and orientation), without changing any printer;
    // nothing when the file is missing, damaged or holds no paper of ours.
    static std::optional<QPageLayout> storedPage(const QString &path);

    // The byte form, for tests and callers that hold the bytes themselves.
    static QByteArray encode(const Header &header);
    static bool decode(const QByteArray &bytes, Header *header, QString *error = nullptr);
    static QByteArray settingsBlock(const PrinterSetup &printer);
    // Applies the block; returns the "key=value" texts that were out of range and not applied.
    static QStringList applySettingsBlock(const QByteArray &block, PrinterSetup *printer);
};
