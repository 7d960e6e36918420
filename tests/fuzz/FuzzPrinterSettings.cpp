// The printer-settings file: the bytes are a <program>.prt file, applied to a PDF printer.
#include "FuzzTarget.h"

#include "settings/PrinterSettingsFile.h"

#include <QPrinter>

OMBARO_FUZZ_TARGET(printer_settings)
{
    PrinterSettingsFile::Header header;
    QString error;
    if (!PrinterSettingsFile::decode(OMBARO_FUZZ_BYTES, &header, &error))
        return 0;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    PrinterSettingsFile::applySettingsBlock(header.block, &printer);
    (void)printer.pageLayout().paintRectPixels(printer.resolution());
    return 0;
}
