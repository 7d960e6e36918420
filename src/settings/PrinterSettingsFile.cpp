/*
 * Keeps a printer setup in a binary file: a fixed header of three UTF-16 names and a block size,
 * followed by the block, which is UTF-8 "key=value" text. write() goes through settingsBlock() and
 * encode(); read() goes back through decode() and applySettingsBlock(), changing the caller's
 * setup in place. Damage to the header stops the read before the setup is touched, while a bad
 * value in the block leaves just that setting as it was. storedPage() takes the same way with a
 * setup of its own to get at the page alone.
 */
#include "settings/PrinterSettingsFile.h"

#include "base/AppFolders.h"
#include "base/OutputFile.h"
#include "base/SettingsFileReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// Each name takes 260 UTF-16 units, 520 bytes, so the names start at 0, 520 and 1040 and the block
// size stands at 1560.
constexpr int kNameBytes = PrinterSettingsFile::kNameUnits * 2;

void putName(QByteArray *bytes, int offset, const QString &name)
{
    // 259 code units at most, so the terminator always fits.
    const QString text = name.left(PrinterSettingsFile::kNameUnits - 1);
    // Writes the characters and no terminator: the buffer has to be zeroed beforehand, as encode()
    // does.
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), bytes->data() + offset + 2 * i);
}

// Reads up to the first zero unit, or the whole field when it has none. It does not check the
// length of bytes; decode() has done so before calling.
QString takeName(const QByteArray &bytes, int offset)
{
    QString name;
    for (int i = 0; i < PrinterSettingsFile::kNameUnits; ++i) {
        const quint16 unit = qFromLittleEndian<quint16>(bytes.constData() + offset + 2 * i);
        if (unit == 0)
            break;
        name.append(QChar(unit));
    }
    return name;
}

QString damaged(const QString &why)
{
    return u"プリンタ設定ファイルが壊れています。(%1)"_s.arg(why);
}

bool inRange(double value, double low, double high)
{
    return value >= low && value <= high; // false for NaN
}

QString number(double value)
{
    return QString::number(value, 'g', 10);
}

} // namespace

QByteArray PrinterSettingsFile::encode(const Header &header)
{
    // The zero fill ends the three names and makes an unset one read back as empty.
    QByteArray bytes(kHeaderSize, '\0');
    putName(&bytes, 0, header.deviceName);
    putName(&bytes, kNameBytes, header.driverName);
    putName(&bytes, 2 * kNameBytes, header.portName);
    qToLittleEndian<quint32>(quint32(header.block.size()), bytes.data() + 3 * kNameBytes);
    bytes.append(header.block);
    return bytes;
}

bool PrinterSettingsFile::decode(const QByteArray &bytes, Header *header, QString *error)
{
    // Has to come before the size is fetched, which would otherwise read past the end of a short
    // file.
    if (bytes.size() < kHeaderSize) {
        if (error)
            *error = damaged(u"ヘッダが短すぎます"_s);
        return false;
    }
    const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + 3 * kNameBytes);
    // The recorded size is checked against the file instead of trusted: a damaged size must not
    // allocate gigabytes or read past the end.
    if (size > kMaxBlockSize || qsizetype(size) > bytes.size() - kHeaderSize) {
        if (error)
            *error = damaged(u"設定の大きさが不正です"_s);
        return false;
    }
    header->deviceName = takeName(bytes, 0);
    header->driverName = takeName(bytes, kNameBytes);
    header->portName = takeName(bytes, 2 * kNameBytes);
    // Bytes after the recorded size are ignored: a size of 400 with 500 bytes following gives a
    // block of 400.
    header->block = bytes.mid(kHeaderSize, size);
    return true;
}

QByteArray PrinterSettingsFile::settingsBlock(const PrinterSetup &printer)
{
    const QPageLayout &layout = printer.pageLayout;
    const QPageSize size = layout.pageSize();
    const QSizeF mm = size.size(QPageSize::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    // The first line is the mark without which applySettingsBlock() takes nothing. The page size
    // is stored both as an id and in millimetres, since a custom size has no dimensions in its id.
    QStringList lines = {
        u"OmbaroPrinterSettings=1"_s,
        u"PageSizeId=%1"_s.arg(int(size.id())),
        u"PageSizeMm=%1,%2"_s.arg(number(mm.width()), number(mm.height())),
        u"PageSizeName=%1"_s.arg(size.name()),
        u"Orientation=%1"_s.arg(layout.orientation() == QPageLayout::Landscape ? u"Landscape"_s
                                                                               : u"Portrait"_s),
        u"MarginsMm=%1,%2,%3,%4"_s.arg(number(margins.left()), number(margins.top()), number(margins.right()),
                                       number(margins.bottom())),
        u"PaperSource=%1"_s.arg(printer.paperSource),
        u"Resolution=%1"_s.arg(printer.resolution),
        u"Duplex=%1"_s.arg(printer.duplex),
        u"ColorMode=%1"_s.arg(printer.grayScale ? u"GrayScale"_s : u"Color"_s),
    };
    // "PDFファイルに出力" is a choice like a printer: kept with its file.
    if (printer.toPdfFile) {
        lines.append(u"Output=PdfFile"_s);
        lines.append(u"OutputFile=%1"_s.arg(printer.outputFile));
    }
    return lines.join(u'\n').toUtf8() + '\n';
}

QStringList PrinterSettingsFile::applySettingsBlock(const QByteArray &block, PrinterSetup *printer)
{
    QStringList outOfRange;
    // A key given twice keeps its last value. Only the first '=' splits a line, so an output path
    // may contain more of them, and trimming also removes the CR of a CR LF ending.
    QHash<QString, QString> values;
    const QStringList lines = QString::fromUtf8(block).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            values.insert(line.left(eq), line.mid(eq + 1).trimmed());
    }
    if (values.value(u"OmbaroPrinterSettings"_s) != u"1"_s)
        return outOfRange; // not ours (a block written by another program): keep the printer's defaults
    const auto refuse = [&](const QString &key) { outOfRange.append(key + u'=' + values.value(key)); };
    // The output first: switching a printer to a file keeps what is set afterwards.
    if (values.value(u"Output"_s) == u"PdfFile"_s) {
        printer->toPdfFile = true;
        printer->outputFile = values.value(u"OutputFile"_s);
    }

    bool ok = false;
    const int id = values.value(u"PageSizeId"_s).toInt(&ok);
    const QStringList mm = values.value(u"PageSizeMm"_s).split(u',');
    // A known id wins over the millimetres. The custom id, an id out of range or a missing one
    // falls through to PageSizeMm; when that is missing too, the split gives a single empty piece
    // and the page size stays as it is.
    if (ok && id >= 0 && id <= int(QPageSize::LastPageSize) && id != int(QPageSize::Custom)) {
        printer->pageLayout.setPageSize(QPageSize(QPageSize::PageSizeId(id)));
    } else if (mm.size() == 2) {
        const QSizeF size(mm.at(0).toDouble(), mm.at(1).toDouble());
        if (inRange(size.width(), kMinPageMm, kMaxPageMm) && inRange(size.height(), kMinPageMm, kMaxPageMm))
            printer->pageLayout.setPageSize(QPageSize(
                size, QPageSize::Millimeter, values.value(u"PageSizeName"_s), QPageSize::ExactMatch));
        else
            refuse(u"PageSizeMm"_s);
    }
    const QString orientation = values.value(u"Orientation"_s);
    if (orientation == u"Landscape"_s)
        printer->pageLayout.setOrientation(QPageLayout::Landscape);
    else if (orientation == u"Portrait"_s)
        printer->pageLayout.setOrientation(QPageLayout::Portrait);
    const QStringList margins = values.value(u"MarginsMm"_s).split(u',');
    if (margins.size() == 4) {
        const QMarginsF m(margins.at(0).toDouble(), margins.at(1).toDouble(), margins.at(2).toDouble(),
                          margins.at(3).toDouble());
        // Margins must leave a printable area of at least the smallest page.
        const QSizeF page = printer->pageLayout.pageSize().size(QPageSize::Millimeter);
        // Checked against the page size set above, so the margins have to come after it. On a page
        // 210 mm wide, margins of 20 and 15 mm leave 175 mm, which must not be below kMinPageMm.
        const bool sane = inRange(m.left(), 0, kMaxMarginMm) && inRange(m.top(), 0, kMaxMarginMm) &&
                          inRange(m.right(), 0, kMaxMarginMm) && inRange(m.bottom(), 0, kMaxMarginMm) &&
                          page.width() - m.left() - m.right() >= kMinPageMm &&
                          page.height() - m.top() - m.bottom() >= kMinPageMm;
        if (sane) {
            // setMargins() takes its numbers in the layout's current unit, so the unit goes first;
            // in a layout kept in points, 20 would mean 20 points.
            printer->pageLayout.setUnits(QPageLayout::Millimeter);
            printer->pageLayout.setMargins(m);
        } else {
            refuse(u"MarginsMm"_s);
        }
    }
    // A missing or unknown source keeps the setup's own and is not reported; the same holds for
    // duplex below.
    const int source = values.value(u"PaperSource"_s).toInt(&ok);
    if (ok && source >= 0 && source <= int(PrinterSetup::LastPaperSource))
        printer->paperSource = source;
    const int resolution = values.value(u"Resolution"_s).toInt(&ok);
    if (ok && resolution >= kMinResolution && resolution <= kMaxResolution)
        printer->resolution = resolution;
    else if (values.contains(u"Resolution"_s))
        refuse(u"Resolution"_s);
    const int duplex = values.value(u"Duplex"_s).toInt(&ok);
    if (ok && duplex >= int(PrinterSetup::DuplexNone) && duplex <= int(PrinterSetup::DuplexShortSide))
        printer->duplex = duplex;
    const QString color = values.value(u"ColorMode"_s);
    if (color == u"GrayScale"_s)
        printer->grayScale = true;
    else if (color == u"Color"_s)
        printer->grayScale = false;
    return outOfRange;
}

bool PrinterSettingsFile::write(const QString &path, const PrinterSetup &printer, QString *error)
{
    Header header;
    // A PDF setup leaves the names empty, which read() takes as no stored printer; the choice of a
    // file itself travels in the block.
    if (!printer.toPdfFile) {
        header.deviceName = printer.printerName;
        header.driverName = printer.driverName;
    }
    header.block = settingsBlock(printer);

    return OutputFile::replaceOwnFile(path, encode(header), error);
}

bool PrinterSettingsFile::read(const QString &path, PrinterSetup *printer, QString *error)
{
    // The cap is the largest file decode() could make full use of, a header with the biggest block
    // it accepts.
    return SettingsFileReader::readAndParse(
        path, kHeaderSize + kMaxBlockSize, error, [&](const QByteArray &bytes) {
            Header header;
            if (!decode(bytes, &header, error))
                return false;
            // The stored printer, for a setup on a printer; whether it is still installed is
            // up to whoever makes the setup current.
            if (!header.deviceName.isEmpty() && !printer->toPdfFile) {
                printer->printerName = header.deviceName;
                printer->driverName = header.driverName;
            }
            // The good values are already in the setup when this reports the others, so a false
            // result here still leaves it usable.
            const QStringList outOfRange = applySettingsBlock(header.block, printer);
            if (!outOfRange.isEmpty()) {
                if (error)
                    *error =
                        u"プリンタ設定ファイル %1 の値が範囲外のため、その値は既定値を使います: %2"_s.arg(
                            QDir::toNativeSeparators(path), outOfRange.join(u", "_s));
                return false;
            }
            return true;
        });
}

std::optional<QPageLayout> PrinterSettingsFile::storedPage(const QString &path)
{
    QByteArray bytes;
    QString refused;
    // A missing file and a refused one both mean that no page is stored; the reason is dropped.
    if (SettingsFileReader::read(path, kHeaderSize + kMaxBlockSize, &bytes, &refused) !=
        SettingsFileReader::Result::Read)
        return std::nullopt;
    Header header;
    // Without the mark or a page size entry the probe would hand back its default layout as though
    // it had been stored.
    if (!decode(bytes, &header) || !header.block.contains("OmbaroPrinterSettings=1") ||
        !header.block.contains("PageSize"))
        return std::nullopt;
    // A setup of its own, never the one in use: the file is read, nothing is applied.
    PrinterSetup probe;
    probe.toPdfFile = true;
    applySettingsBlock(header.block, &probe);
    return probe.pageLayout;
}

QString PrinterSettingsFile::pathFor(const AppFolders &environment)
{
    return environment.confFolder() + u'/' + environment.settingsFileName(u"prt"_s);
}
