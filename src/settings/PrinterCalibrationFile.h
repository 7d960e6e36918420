#pragma once

#include "base/PrinterCalibration.h"
#include "settings/PrinterSetup.h"

#include <QByteArray>
#include <QMap>
#include <QString>

class AppFolders;

// Every printer's calibration, by printer name.
using PrinterCalibrations = QMap<QString, PrinterCalibration>;

// The calibration file WorkFolder/conf/<program>.cal: UTF-8 text, one printer a line,
//   X;Y;scale X;scale Y;printer name
// offsets in millimetres on the 0.1 mm grid, scales in per mille; the name comes last so it may
// hold any character but a line break. Lines starting with '#' are comments. A printer that is
// not listed has no calibration.
class PrinterCalibrationFile
{
public:
    // The name under which output to a PDF file keeps its calibration, as if it were a printer
    // (the window's "PDFファイルに出力" and the command line's PDF files).
    static QString pdfKey();
    // The name a printer's calibration is kept under: its own name, or pdfKey() for PDF output.
    static QString keyFor(const PrinterSetup &printer);

    // WorkFolder/conf/<program>.cal
    static QString pathFor(const AppFolders &folders);

    // Reads every calibration. A missing file gives none and is no error. A file that is not a
    // regular file or too large gives none; a line without a name is left out; a value that is
    // not a number or out of range takes its default (offset 0, scale 1000). In those cases
    // the others still apply and the result is false with one line in Japanese naming the file
    // and what was not used.
    static bool read(const QString &path, PrinterCalibrations *calibrations, QString *error = nullptr);
    // The same for the file's bytes; problems names the lines and values that were not used.
    static bool parse(const QByteArray &bytes, PrinterCalibrations *calibrations,
                      QString *problems = nullptr);
    // The file's bytes; printers without calibration are left out.
    static QByteArray encode(const PrinterCalibrations &calibrations);
    // Writes the file through a temporary file and a rename.
    static bool write(const QString &path, const PrinterCalibrations &calibrations, QString *error = nullptr);
};
