#pragma once

#include "base/FixedMm.h"
#include "base/PrinterCalibration.h"
#include "layout/LayoutControls.h"
#include "layout/render/DeviceMetrics.h"

#include <QString>

// What one render pass needs besides the sheet and the canvas: the canvas's resolution, whether
// it is the printer's, the preview's resolution (line widths and fonts use it), the zoom, the
// screen's resolution (images count their pixels as screen pixels), the whole-form offset and
// the style folder that image items fall back to.
struct RenderOptions
{
    bool printer = false;
    int dpiX = 96;
    int dpiY = 96;
    int previewDpiX = 96;
    FixedMm zoom = FixedMm::fromInt(1);
    int zoomPercent = 100;
    int screenDpiX = 96;
    int screenDpiY = 96;
    int offsetXMm = 0; // the offset boxes, always applied on the printer
    int offsetYMm = 0;
    bool offsetInPreview = false; // "全体位置も反映させる"
    // The printer's own correction, on top of the whole-form offset; used on printer canvases
    // only, never in the preview (whatever offsetInPreview says).
    PrinterCalibration calibration;
    QString styleFolder;
    // Preview only: the text item of this line shows sampleText, in grey, while its own text is
    // empty, so an item chosen for adjusting is seen where it lands. Never on a printer.
    qsizetype sampleLine = -1;
    QString sampleText;
    // Preview only, while one item is dragged: skipLine leaves that line out (the page under
    // the item, drawn once), onlyLine draws that line alone over it ("header" items still set
    // the offset in force). The order of drawing is exact again at the next full pass.
    qsizetype skipLine = -1;
    qsizetype onlyLine = -1;

    // The preview canvas at the geometry's zoom.
    static RenderOptions forPreview(const DeviceMetrics &metrics, const PreviewGeometry &geometry,
                                    const LayoutControls &controls, bool offsetInPreview,
                                    const QString &styleFolder);
    // A printer page at the printer's resolution; geometry is the preview's (its resolution
    // sets the line widths on paper too). calibration: the printer's own correction.
    static RenderOptions forPrinter(const DeviceMetrics &metrics, const PreviewGeometry &geometry,
                                    const LayoutControls &controls, const QString &styleFolder,
                                    const PrinterCalibration &calibration = {});
    // An image of the page drawn as the preview draws it, at any resolution (96 dpi screen).
    static RenderOptions forImage(int dpi, const LayoutControls &controls, bool offsetInPreview,
                                  const QString &styleFolder);
};
