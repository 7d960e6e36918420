#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <optional>

class QPagedPaintDevice;

// The paper a factory layout is made for: the payment-in slip, the continuous waybills and the
// laser waybills. A printer without saved settings (first start, or after the style data were
// restored) is set to it, so the preview shows the whole form instead of a part of an A4 sheet.
struct FormPaper
{
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// The papers of all factory forms, each once: the payment-in slip, the continuous waybill and
// the laser waybill.
QList<FormPaper> factoryFormPapers();

// The paper of a factory layout file name ("miroha.sle" ...); nothing for other files.
std::optional<FormPaper> factoryFormPaper(const QString &layoutFileName);

// Sets the printer to the layout's paper, printable to the edges (the printer's own margins
// still apply on paper). False, leaving the printer alone, for a layout without a known paper.
bool applyFormPaper(QPagedPaintDevice &printer, const QString &layoutFileName);
// The same for a page layout kept as a value.
bool applyFormPaper(QPageLayout &page, const QString &layoutFileName);

// A printer without saved settings, or a form that was just chosen: the factory form's paper
// when the layout is one, otherwise the layout header's orientation (landscape flag 1), so a
// landscape waybill is never cut off by a portrait default page. The printer itself, its paper
// source and everything else it was set to stay.
void preparePrinterForLayout(QPagedPaintDevice &printer, const QString &layoutFileName, int landscapeFlag);
// The same for a page layout kept as a value.
void preparePageForLayout(QPageLayout &page, const QString &layoutFileName, int landscapeFlag);

// True when page is the factory form's paper as it was stored (size and orientation as the
// form gives them, to a tenth of a millimetre); true as well for a layout without a known paper.
bool isFormPaper(const QPageLayout &page, const QString &layoutFileName);

// True when page is the factory form's sheet, but as a page of another size turned the other
// way (printer settings stored when forms were sent turned): the same sheet, fed wrongly.
bool isFormPaperTurned(const QPageLayout &page, const QString &layoutFileName);

// "送り状 9.5x4.5in (241.3 x 114.3 mm 縦)": a paper as the print dialog names it.
QString paperCaption(const QPageSize &size, QPageLayout::Orientation orientation);
