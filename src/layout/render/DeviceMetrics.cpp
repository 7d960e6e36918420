#include "layout/render/DeviceMetrics.h"

#include <QPrinter>

namespace {

// Round(pixels / (dpi / 25.4)): a device length in whole millimetres.
qint64 pixelsToMm(qint64 pixels, int dpi)
{
    return Round(FixedMm::fromInt(pixels) / pixelsPerMm(dpi));
}

// millimetres x dpi / 25.4 x zoom, kept to four decimals at every step.
FixedMm mmToScreen(qint64 mm, int dpi, FixedMm zoom)
{
    return Round4(mm * dpi * 10, 254) * zoom;
}

} // namespace

FixedMm pixelsPerMm(int dpi)
{
    return Round4(qint64(dpi) * 10, 254);
}

DeviceMetrics DeviceMetrics::forPaper(qint64 widthMm, qint64 heightMm, int dpi)
{
    DeviceMetrics metrics;
    metrics.printerDpiX = metrics.printerDpiY = dpi;
    metrics.physWidthMm = metrics.pageWidthMm = widthMm;
    metrics.physHeightMm = metrics.pageHeightMm = heightMm;
    return metrics;
}

DeviceMetrics printerRead(const QPrinter &printer, int screenDpiX, int screenDpiY)
{
    DeviceMetrics metrics;
    metrics.printerDpiX = qMax(1, printer.logicalDpiX());
    metrics.printerDpiY = qMax(1, printer.logicalDpiY());
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    metrics.physOffsetXMm = pixelsToMm(qRound(page.left() - paper.left()), metrics.printerDpiX);
    metrics.physOffsetYMm = pixelsToMm(qRound(page.top() - paper.top()), metrics.printerDpiY);
    metrics.physWidthMm = pixelsToMm(qRound(paper.width()), metrics.printerDpiX);
    metrics.physHeightMm = pixelsToMm(qRound(paper.height()), metrics.printerDpiY);
    metrics.pageWidthMm = pixelsToMm(qRound(page.width()), metrics.printerDpiX);
    metrics.pageHeightMm = pixelsToMm(qRound(page.height()), metrics.printerDpiY);
    metrics.screenDpiX = screenDpiX > 0 ? screenDpiX : 96;
    metrics.screenDpiY = screenDpiY > 0 ? screenDpiY : 96;
    return metrics;
}

PreviewGeometry previewSize(const DeviceMetrics &metrics, int zoomPercent)
{
    PreviewGeometry g;
    g.zoomPercent = zoomPercent;
    g.zoom = Round4(zoomPercent, 100);
    g.previewDpiX = int(Trunc(FixedMm::fromInt(metrics.screenDpiX) * g.zoom));
    g.previewDpiY = int(Trunc(FixedMm::fromInt(metrics.screenDpiY) * g.zoom));
    const int sx = metrics.screenDpiX;
    const int sy = metrics.screenDpiY;
    g.paperSize = QSize(int(Round(mmToScreen(metrics.physWidthMm, sx, g.zoom))),
                        int(Round(mmToScreen(metrics.physHeightMm, sy, g.zoom))));
    g.pageRect = QRect(int(Round(mmToScreen(metrics.physOffsetXMm, sx, g.zoom))),
                       int(Round(mmToScreen(metrics.physOffsetYMm, sy, g.zoom))),
                       int(Trunc(mmToScreen(metrics.pageWidthMm, sx, g.zoom))),
                       int(Trunc(mmToScreen(metrics.pageHeightMm, sy, g.zoom))));
    g.emptyPageSize = QSize(int(Round(mmToScreen(metrics.pageWidthMm, sx, g.zoom))),
                            int(Round(mmToScreen(metrics.pageHeightMm, sy, g.zoom))));
    return g;
}
