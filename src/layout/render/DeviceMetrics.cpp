/*
 * Converts between device pixels and millimetres in two stages. printerRead reduces a page layout
 * to whole millimetres, and previewSize turns those into screen pixels at a zoom. Because the
 * metrics in between are whole millimetres, the preview's geometry does not depend on the
 * printer's exact pixel counts.
 */
#include "layout/render/DeviceMetrics.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

namespace {

// Round(pixels / (dpi / 25.4)): a device length in whole millimetres.
qint64 pixelsToMm(qint64 pixels, int dpi)
{
    // For example, 4960 pixels at 600 dpi are 4960 / 23.6220 = 209.97, so 210 mm.
    return Round(FixedMm::fromInt(pixels) / pixelsPerMm(dpi));
}

// millimetres x dpi / 25.4 x zoom, kept to four decimals at every step.
FixedMm mmToScreen(qint64 mm, int dpi, FixedMm zoom)
{
    // The product is formed in whole numbers and divided once, before the zoom: 210 mm at 96 dpi
    // is 201600 / 254 = 793.7008, and zoom 0.5 makes it 396.8504.
    return Round4(mm * dpi * 10, 254) * zoom;
}

} // namespace

FixedMm pixelsPerMm(int dpi)
{
    // Both sides of dpi / 25.4 are multiplied by 10 to stay in integers: 96 dpi gives 960 / 254 =
    // 3.7795.
    return Round4(qint64(dpi) * 10, 254);
}

DeviceMetrics DeviceMetrics::forPaper(qint64 widthMm, qint64 heightMm, int dpi)
{
    // The offsets keep their default of 0 and the screen its 96 dpi.
    DeviceMetrics metrics;
    metrics.printerDpiX = metrics.printerDpiY = dpi;
    metrics.physWidthMm = metrics.pageWidthMm = widthMm;
    metrics.physHeightMm = metrics.pageHeightMm = heightMm;
    return metrics;
}

DeviceMetrics printerRead(const QPagedPaintDevice &device, int screenDpiX, int screenDpiY)
{
    return printerRead(device.pageLayout(), device.logicalDpiX(), device.logicalDpiY(), screenDpiX,
                       screenDpiY);
}

DeviceMetrics printerRead(const QPageLayout &page, int dpiX, int dpiY, int screenDpiX, int screenDpiY)
{
    DeviceMetrics metrics;
    // A resolution of 0 would make pixelsToMm divide by zero.
    metrics.printerDpiX = qMax(1, dpiX);
    metrics.printerDpiY = qMax(1, dpiY);
    // The sheet and its printable area in device pixels, as a printer gives them: the page
    // layout at the device's resolution (one resolution for both: a printer's are equal).
    const QRectF paper = page.fullRectPixels(metrics.printerDpiX);
    const QRectF printable = page.paintRectPixels(metrics.printerDpiX);
    metrics.physOffsetXMm = pixelsToMm(qRound(printable.left() - paper.left()), metrics.printerDpiX);
    metrics.physOffsetYMm = pixelsToMm(qRound(printable.top() - paper.top()), metrics.printerDpiY);
    metrics.physWidthMm = pixelsToMm(qRound(paper.width()), metrics.printerDpiX);
    metrics.physHeightMm = pixelsToMm(qRound(paper.height()), metrics.printerDpiY);
    metrics.pageWidthMm = pixelsToMm(qRound(printable.width()), metrics.printerDpiX);
    metrics.pageHeightMm = pixelsToMm(qRound(printable.height()), metrics.printerDpiY);
    // An unknown screen resolution, zero or negative, falls back to 96 dpi.
    metrics.screenDpiX = screenDpiX > 0 ? screenDpiX : 96;
    metrics.screenDpiY = screenDpiY > 0 ? screenDpiY : 96;
    return metrics;
}

PreviewGeometry previewSize(const DeviceMetrics &metrics, int zoomPercent)
{
    PreviewGeometry g;
    g.zoomPercent = zoomPercent;
    g.zoom = Round4(zoomPercent, 100);
    // Fractions are dropped: 96 dpi at 33 % is 31.68, so 31.
    g.previewDpiX = int(Trunc(FixedMm::fromInt(metrics.screenDpiX) * g.zoom));
    g.previewDpiY = int(Trunc(FixedMm::fromInt(metrics.screenDpiY) * g.zoom));
    const int sx = metrics.screenDpiX;
    const int sy = metrics.screenDpiY;
    g.paperSize = QSize(int(Round(mmToScreen(metrics.physWidthMm, sx, g.zoom))),
                        int(Round(mmToScreen(metrics.physHeightMm, sy, g.zoom))));
    // The corner is rounded but the size truncated, so a 210 mm page at 96 dpi and 100 % is 793
    // pixels wide here.
    g.pageRect = QRect(int(Round(mmToScreen(metrics.physOffsetXMm, sx, g.zoom))),
                       int(Round(mmToScreen(metrics.physOffsetYMm, sy, g.zoom))),
                       int(Trunc(mmToScreen(metrics.pageWidthMm, sx, g.zoom))),
                       int(Trunc(mmToScreen(metrics.pageHeightMm, sy, g.zoom))));
    // Rounded, unlike pageRect: the same 210 mm gives 794, one pixel more.
    g.emptyPageSize = QSize(int(Round(mmToScreen(metrics.pageWidthMm, sx, g.zoom))),
                            int(Round(mmToScreen(metrics.pageHeightMm, sy, g.zoom))));
    return g;
}
