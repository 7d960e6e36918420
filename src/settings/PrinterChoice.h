#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>

// What the print set-up dialog chooses: the printer (or a PDF file), the paper, its orientation
// and the paper source. Read from a printer and put back into it without any widget, so the
// dialog's logic is tested on its own.
struct PrinterChoice
{
    bool toPdfFile = false; // no printer: a PDF file
    QString printerName;    // the installed printer, when not a file
    QString outputFile;     // the PDF file
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPrinter::PaperSource paperSource = QPrinter::Auto;

    static PrinterChoice fromPrinter(const QPrinter &printer);
    // Makes the choice current: the printer first (choosing a printer resets its paper), then
    // paper, orientation and source. The page is printable to its edges; the printer's own
    // margins still apply on paper.
    void applyTo(QPrinter &printer) const;

    // The installed printers' names (none on a machine without a print system).
    static QStringList installedPrinters();
    // The paper sources offered, with their names in Japanese.
    struct Source
    {
        QPrinter::PaperSource source;
        QString name;
    };
    static QList<Source> paperSources();
    // The standard paper sizes offered besides the forms' own.
    static QList<QPageSize> standardPageSizes();
    // True when two sizes have the same width and height to a tenth of a millimetre.
    static bool sameSize(const QPageSize &a, const QPageSize &b);
};
