/*
 * Carries settings between a QPrinter and the plain values that are stored or chosen. A
 * PrinterSetup holds the full set and goes to and from the settings file; a PrinterChoice holds
 * only output, paper and source. Both apply functions settle the output before the paper, because
 * changing the printer can change the paper it offers. The enum numbers are cast straight across,
 * which the assertions below guard at compile time.
 */
#include "slip/PrinterSetupApply.h"

#include "settings/PrinterCalibrationFile.h"
#include "settings/PrinterSettingsFile.h"

#include <QPrinter>
#include <QPrinterInfo>

// The stored numbers are the print system's own.
static_assert(int(PrinterSetup::Upper) == int(QPrinter::Upper) &&
              int(PrinterSetup::Lower) == int(QPrinter::Lower) &&
              int(PrinterSetup::Middle) == int(QPrinter::Middle) &&
              int(PrinterSetup::Manual) == int(QPrinter::Manual) &&
              int(PrinterSetup::Auto) == int(QPrinter::Auto) &&
              int(PrinterSetup::Tractor) == int(QPrinter::Tractor) &&
              int(PrinterSetup::LargeCapacity) == int(QPrinter::LargeCapacity) &&
              int(PrinterSetup::Cassette) == int(QPrinter::Cassette) &&
              int(PrinterSetup::FormSource) == int(QPrinter::FormSource) &&
              int(PrinterSetup::LastPaperSource) == int(QPrinter::LastPaperSource));
static_assert(int(PrinterSetup::DuplexNone) == int(QPrinter::DuplexNone) &&
              int(PrinterSetup::DuplexShortSide) == int(QPrinter::DuplexShortSide));

PrinterSetup printerSetupOf(const QPrinter &printer)
{
    PrinterSetup setup;
    setup.toPdfFile = printer.outputFormat() == QPrinter::PdfFormat;
    setup.outputFile = printer.outputFileName();
    setup.printerName = printer.printerName();
    // PDF output has no entry in the print system, so driverName stays empty for it.
    if (!setup.toPdfFile)
        setup.driverName = QPrinterInfo::printerInfo(setup.printerName).makeAndModel();
    setup.pageLayout = printer.pageLayout();
    setup.paperSource = int(printer.paperSource());
    setup.resolution = printer.resolution();
    setup.duplex = int(printer.duplex());
    setup.grayScale = printer.colorMode() == QPrinter::GrayScale;
    return setup;
}

void applyPrinterSetup(const PrinterSetup &setup, QPrinter &printer)
{
    if (setup.toPdfFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(setup.outputFile);
    } else if (printer.outputFormat() == QPrinter::NativeFormat && !setup.printerName.isEmpty() &&
               setup.printerName != printer.printerName() &&
               !QPrinterInfo::printerInfo(setup.printerName).isNull()) {
        // A printer removed since keeps the current one; the paper settings still apply.
        printer.setPrinterName(setup.printerName);
    }
    // A printer that refuses the layout whole (a size or margins it cannot take) gets it part by
    // part: the nearest size it has, the orientation, and the margins it can print.
    if (!printer.setPageLayout(setup.pageLayout)) {
        printer.setPageSize(setup.pageLayout.pageSize());
        printer.setPageOrientation(setup.pageLayout.orientation());
        printer.setPageMargins(setup.pageLayout.margins(), setup.pageLayout.units());
    }
    // The plain casts here and for duplex hold only while both enums share their numbers, so a new
    // paper source belongs in the assertions above too.
    printer.setPaperSource(QPrinter::PaperSource(setup.paperSource));
    if (setup.resolution != printer.resolution())
        printer.setResolution(setup.resolution);
    printer.setDuplex(QPrinter::DuplexMode(setup.duplex));
    printer.setColorMode(setup.grayScale ? QPrinter::GrayScale : QPrinter::Color);
}

bool readPrinterSettings(const QString &path, QPrinter *printer, QString *error)
{
    // The file is read over the printer's present settings, so a setting it does not change keeps
    // the printer's value. The result is not tested before applying, because a read that refused
    // one value, say a resolution, returns false but may still have taken the others.
    const PrinterSetup current = printerSetupOf(*printer);
    PrinterSetup setup = current;
    const bool ok = PrinterSettingsFile::read(path, &setup, error);
    if (setup != current)
        applyPrinterSetup(setup, *printer);
    return ok;
}

bool writePrinterSettings(const QString &path, const QPrinter &printer, QString *error)
{
    return PrinterSettingsFile::write(path, printerSetupOf(printer), error);
}

PrinterChoice printerChoiceOf(const QPrinter &printer)
{
    PrinterChoice choice;
    choice.toPdfFile = printer.outputFormat() == QPrinter::PdfFormat;
    // For PDF output the printer name is left empty, so the choice names either a printer or a
    // file to write as PDF.
    choice.printerName = choice.toPdfFile ? QString() : printer.printerName();
    choice.outputFile = printer.outputFileName();
    const QPageLayout layout = printer.pageLayout();
    choice.pageSize = layout.pageSize();
    choice.orientation = layout.orientation();
    choice.paperSource = int(printer.paperSource());
    return choice;
}

void applyPrinterChoice(const PrinterChoice &choice, QPrinter &printer)
{
    if (choice.toPdfFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.outputFile);
    } else {
        // The file name is cleared and the native format set before the printer is named, so the
        // pages no longer go to the earlier file. An empty name is skipped because QPrinter takes
        // it as a request for PDF output; the current printer then stays.
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        if (!choice.printerName.isEmpty())
            printer.setPrinterName(choice.printerName);
    }
    // A valid size replaces the whole layout: A4 with Landscape asks for 297 x 210 mm with margins
    // of 0. Without one only the orientation changes, and the printer keeps its present size.
    if (choice.pageSize.isValid())
        printer.setPageLayout(
            QPageLayout(choice.pageSize, choice.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    else
        printer.setPageOrientation(choice.orientation);
    printer.setPaperSource(QPrinter::PaperSource(choice.paperSource));
}

QStringList installedPrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

// Only the output kind and the printer name are filled in and the rest keeps its defaults, so a
// change of paper or resolution leads to the same key. It also avoids the print system lookup that
// printerSetupOf makes for the driver name.
QString calibrationKeyOf(const QPrinter &printer)
{
    PrinterSetup setup;
    setup.toPdfFile = printer.outputFormat() == QPrinter::PdfFormat;
    setup.printerName = printer.printerName();
    return PrinterCalibrationFile::keyFor(setup);
}
