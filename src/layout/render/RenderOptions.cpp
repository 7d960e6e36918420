/*
 * Fills one RenderOptions value per kind of canvas: preview, printer page or image. The printer
 * variant starts from the preview variant and replaces only what differs, so a field added to
 * forPreview reaches the printer as well, while forImage sets its fields on its own.
 */
#include "layout/render/RenderOptions.h"

RenderOptions RenderOptions::forPreview(const DeviceMetrics &metrics, const PreviewGeometry &geometry,
                                        const LayoutControls &controls, bool offsetInPreview,
                                        const QString &styleFolder)
{
    RenderOptions o;
    o.printer = false;
    o.dpiX = geometry.previewDpiX;
    o.dpiY = geometry.previewDpiY;
    o.previewDpiX = geometry.previewDpiX;
    o.zoom = geometry.zoom;
    o.zoomPercent = geometry.zoomPercent;
    o.screenDpiX = metrics.screenDpiX;
    o.screenDpiY = metrics.screenDpiY;
    o.offsetXMm = controls.offsetXMm;
    o.offsetYMm = controls.offsetYMm;
    o.offsetInPreview = offsetInPreview;
    o.styleFolder = styleFolder;
    return o;
}

RenderOptions RenderOptions::forPrinter(const DeviceMetrics &metrics, const PreviewGeometry &geometry,
                                        const LayoutControls &controls, const QString &styleFolder,
                                        const PrinterCalibration &calibration)
{
    // Has to come first, since the assignments below overwrite the preview resolution it puts into
    // dpiX and dpiY.
    RenderOptions o = forPreview(metrics, geometry, controls, true, styleFolder);
    o.printer = true;
    o.calibration = calibration;
    o.dpiX = metrics.printerDpiX;
    o.dpiY = metrics.printerDpiY;
    return o;
}

RenderOptions RenderOptions::forImage(int dpi, const LayoutControls &controls, bool offsetInPreview,
                                      const QString &styleFolder)
{
    RenderOptions o;
    o.dpiX = o.dpiY = o.previewDpiX = dpi;
    // At 144 dpi zoom is 1.5 and zoomPercent 150; at 100 dpi the percentage 104.1667 rounds to
    // 104. The product is widened to 64 bits so that a large dpi cannot overflow it.
    o.zoom = Round4(dpi, 96);
    o.zoomPercent = int(Round(Round4(qint64(dpi) * 100, 96)));
    o.offsetXMm = controls.offsetXMm;
    o.offsetYMm = controls.offsetYMm;
    o.offsetInPreview = offsetInPreview;
    o.styleFolder = styleFolder;
    return o;
}
