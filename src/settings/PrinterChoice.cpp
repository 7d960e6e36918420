#include "settings/PrinterChoice.h"

#include <QPrinterInfo>

#include <cmath>

using namespace Qt::StringLiterals;

PrinterChoice PrinterChoice::fromPrinter(const QPrinter &printer)
{
    PrinterChoice choice;
    choice.toPdfFile = printer.outputFormat() == QPrinter::PdfFormat;
    choice.printerName = choice.toPdfFile ? QString() : printer.printerName();
    choice.outputFile = printer.outputFileName();
    const QPageLayout layout = printer.pageLayout();
    choice.pageSize = layout.pageSize();
    choice.orientation = layout.orientation();
    choice.paperSource = printer.paperSource();
    return choice;
}

void PrinterChoice::applyTo(QPrinter &printer) const
{
    if (toPdfFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
    } else {
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        if (!printerName.isEmpty())
            printer.setPrinterName(printerName);
    }
    if (pageSize.isValid())
        printer.setPageLayout(
            QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    else
        printer.setPageOrientation(orientation);
    printer.setPaperSource(paperSource);
}

QStringList PrinterChoice::installedPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

QList<PrinterChoice::Source> PrinterChoice::paperSources()
{
    return {
        {QPrinter::Auto, u"自動選択"_s},         {QPrinter::Upper, u"上段トレイ"_s},
        {QPrinter::Middle, u"中段トレイ"_s},     {QPrinter::Lower, u"下段トレイ"_s},
        {QPrinter::Manual, u"手差し"_s},         {QPrinter::Tractor, u"トラクター(連続用紙)"_s},
        {QPrinter::Cassette, u"カセット"_s},     {QPrinter::LargeCapacity, u"大容量トレイ"_s},
        {QPrinter::FormSource, u"用紙トレイ"_s},
    };
}

QList<QPageSize> PrinterChoice::standardPageSizes()
{
    return {QPageSize(QPageSize::A4),    QPageSize(QPageSize::A5),       QPageSize(QPageSize::JisB5),
            QPageSize(QPageSize::A3),    QPageSize(QPageSize::JisB4),    QPageSize(QPageSize::Letter),
            QPageSize(QPageSize::Legal), QPageSize(QPageSize::Postcard), QPageSize(QPageSize::EnvelopeChou3)};
}

bool PrinterChoice::sameSize(const QPageSize &a, const QPageSize &b)
{
    const QSizeF x = a.size(QPageSize::Millimeter);
    const QSizeF y = b.size(QPageSize::Millimeter);
    return std::abs(x.width() - y.width()) < 0.1 && std::abs(x.height() - y.height()) < 0.1;
}
