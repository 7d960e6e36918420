#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

// A printer's settings as plain values: what the settings files store and the print set-up
// chooses, without a printer. The layer that prints reads them from a printer and puts them
// back (slip/PrinterSetupApply). The defaults are those of a PDF page: A4 upright with 10 point
// margins, 1200 dots per inch, the paper source chosen by the printer, one side, in colour.
struct PrinterSetup
{
    // The paper sources, numbered as the print system numbers them (the stored number).
    enum PaperSource : int {
        Upper = 0,
        Lower = 1,
        Middle = 2,
        Manual = 3,
        Envelope = 4,
        EnvelopeManual = 5,
        Auto = 6,
        Tractor = 7,
        SmallFormat = 8,
        LargeFormat = 9,
        LargeCapacity = 10,
        Cassette = 11,
        FormSource = 12,
        MaxPageSource = 13,
        CustomSource = 14,
        LastPaperSource = CustomSource,
    };
    // One side, or both turned along the long or the short edge (the stored number).
    enum Duplex : int { DuplexNone = 0, DuplexAuto = 1, DuplexLongSide = 2, DuplexShortSide = 3 };

    bool toPdfFile = false; // no printer: a PDF file
    QString outputFile;     // the PDF file
    QString printerName;    // the installed printer, when not a file
    QString driverName;     // its make and model, as the print system names it
    QPageLayout pageLayout{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                           QPageLayout::Point};
    int paperSource = Auto;
    int resolution = 1200;
    int duplex = DuplexNone;
    bool grayScale = false;

    bool operator==(const PrinterSetup &other) const
    {
        return toPdfFile == other.toPdfFile && outputFile == other.outputFile &&
               printerName == other.printerName && driverName == other.driverName &&
               pageLayout == other.pageLayout && paperSource == other.paperSource &&
               resolution == other.resolution && duplex == other.duplex && grayScale == other.grayScale;
    }
    bool operator!=(const PrinterSetup &other) const { return !(*this == other); }
};
