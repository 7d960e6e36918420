#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include "settings/PrinterSetup.h"

// What the print set-up dialog chooses: the printer (or a PDF file), the paper, its orientation
// and the paper source, as plain values. The layer that prints reads it from a printer and puts
// it back (slip/PrinterSetupApply), without any widget, so the dialog's logic is tested on its
// own.
struct PrinterChoice
{
    bool toPdfFile = false; // no printer: a PDF file
    QString printerName;    // the installed printer, when not a file
    QString outputFile;     // the PDF file
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int paperSource = PrinterSetup::Auto; // a PrinterSetup::PaperSource
    // The paper sources offered, with their names in Japanese.
    struct Source
    {
        int source; // a PrinterSetup::PaperSource
        QString name;
    };
    static QList<Source> paperSources();
    // The standard paper sizes offered besides the forms' own.
    static QList<QPageSize> standardPageSizes();
    // True when two sizes have the same width and height to a tenth of a millimetre.
    static bool sameSize(const QPageSize &a, const QPageSize &b);
};
