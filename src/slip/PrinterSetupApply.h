#pragma once

#include "settings/PrinterChoice.h"
#include "settings/PrinterSetup.h"

#include <QString>
#include <QStringList>

class QPrinter;

// The printer settings kept as values (settings/) read from a printer and put back into it:
// the only place below the window that holds a QPrinter's settings.

// The printer's settings, with its make and model when it is a printer of the print system.
PrinterSetup printerSetupOf(const QPrinter &printer);
// Makes setup current: the output (a PDF file or the stored printer, when it is still
// installed) first, then the page layout, paper source, resolution, sides and colour.
void applyPrinterSetup(const PrinterSetup &setup, QPrinter &printer);

// Reads the printer-settings file into the printer: what PrinterSettingsFile::read gives,
// applied only when it changes something.
bool readPrinterSettings(const QString &path, QPrinter *printer, QString *error = nullptr);
// Writes the printer's settings to the printer-settings file.
bool writePrinterSettings(const QString &path, const QPrinter &printer, QString *error = nullptr);

// The print set-up's choice of the printer's current settings.
PrinterChoice printerChoiceOf(const QPrinter &printer);
// Makes the choice current: the printer first (choosing a printer resets its paper), then
// paper, orientation and source. The page is printable to its edges; the printer's own
// margins still apply on paper.
void applyPrinterChoice(const PrinterChoice &choice, QPrinter &printer);

// The installed printers' names (none on a machine without a print system).
QStringList installedPrinterNames();

// The name the printer's calibration is kept under (PrinterCalibrationFile::keyFor).
QString calibrationKeyOf(const QPrinter &printer);
