// The printer-settings file: the bytes are a <program>.prt file, applied to a PDF page's settings.
#include "FuzzTarget.h"

#include "settings/PrinterSettingsFile.h"
#include "settings/PrinterSetup.h"

#include <QRect>

OMBARO_FUZZ_TARGET(printer_settings)
{
    PrinterSettingsFile::Header header;
    QString error;
    if (!PrinterSettingsFile::decode(OMBARO_FUZZ_BYTES, &header, &error))
        return 0;
    PrinterSetup printer;
    printer.toPdfFile = true;
    PrinterSettingsFile::applySettingsBlock(header.block, &printer);
    (void)printer.pageLayout.paintRectPixels(printer.resolution);
    return 0;
}
