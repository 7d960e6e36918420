/*
 * Renders the printable area of a sheet into a new image: it sizes the image from the metrics and
 * the requested resolution, fills it white and lets a StyleRenderer draw on it.
 */
#include "layout/render/PageImage.h"

#include "layout/render/RenderOptions.h"
#include "layout/render/StyleRenderer.h"

#include <QPainter>

QImage renderPage(const StyleSheet &sheet, const DeviceMetrics &metrics, const LayoutControls &controls,
                  const PageImageRequest &request, std::optional<LayoutError> *error, StyleRenderer *renderer)
{
    const int dpi = request.dpi > 0 ? request.dpi : 96;
    RenderOptions options =
        RenderOptions::forImage(dpi, controls, request.offsetInPreview, request.styleFolder);
    options.printer = request.printerCanvas;
    options.screenDpiX = metrics.screenDpiX;
    options.screenDpiY = metrics.screenDpiY;
    const FixedMm ppm = pixelsPerMm(dpi);
    // At least one pixel each way, since QPainter cannot paint on an empty image. 210 mm at 96 dpi
    // is 793.695, so 793 pixels.
    const QSize size(int(qMax<qint64>(1, Trunc(FixedMm::fromInt(metrics.pageWidthMm) * ppm))),
                     int(qMax<qint64>(1, Trunc(FixedMm::fromInt(metrics.pageHeightMm) * ppm))));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Dots per metre carry the resolution to the painter and to saved files: 96 dpi becomes 3780.
    const int dotsPerMeter = int(Round(Round4(qint64(dpi) * 10000, 254)));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    StyleRenderer own;
    // A caller that passes its own renderer keeps that object after the pass.
    StyleRenderer &pass = renderer ? *renderer : own;
    QPainter painter(&image);
    const std::optional<LayoutError> result = pass.styleDraw(painter, sheet, options);
    painter.end();
    // Written on success too, which clears an earlier error; the image is returned either way.
    if (error)
        *error = result;
    return image;
}
