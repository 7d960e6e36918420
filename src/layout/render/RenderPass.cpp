/*
 * Turns layout values into device units for the drawers: calibration adjusts the millimetre
 * mapping, while line widths and font heights are rounded in integer arithmetic and come out as at
 * least one pixel.
 */
#include "layout/render/RenderPass.h"

#include <QPainter>

void RenderPass::applyCalibration(const PrinterCalibration &calibration)
{
    // Values beyond the calibration's range never come from its file; kept within it anyway.
    const FixedMm limit = FixedMm::fromInt(PrinterCalibration::kMaxOffsetMm);
    calibrationX = qBound(-limit, calibration.offsetX, limit);
    calibrationY = qBound(-limit, calibration.offsetY, limit);
    const auto scale = [](int permille) {
        return FixedMm::ratio(
            qBound(PrinterCalibration::kMinScalePermille, permille, PrinterCalibration::kMaxScalePermille),
            PrinterCalibration::kNoScale);
    };
    // Multiplies the value already there, so a second call in the same pass would apply the scale
    // twice.
    if (calibration.scaleXPermille != PrinterCalibration::kNoScale)
        ppmX = ppmX * scale(calibration.scaleXPermille);
    if (calibration.scaleYPermille != PrinterCalibration::kNoScale)
        ppmY = ppmY * scale(calibration.scaleYPermille);
}

void RenderPass::setCanvasFont(const QFont &font)
{
    if (canvasFontSet && font == canvasFont)
        return;
    canvas->setFont(font);
    canvasFont = font;
    canvasFontSet = true;
}

int RenderPass::lineWidth(int width, bool solid) const
{
    if (!solid)
        return 1;
    // Width 3 with a 96 dpi preview gives 288 / 144 = 2 pixels; on the printer 7 * 96 / 144 = 4.67
    // becomes 5.
    const qint64 w = qint64(width) + (options.printer ? 4 : 0);
    const qint64 n = w * options.previewDpiX;
    // n / 144 rounded, halves away from zero.
    const qint64 pixels = n >= 0 ? (n * 2 + 144) / 288 : -((-n * 2 + 144) / 288);
    return pixels <= 0 ? 1 : int(pixels);
}

int RenderPass::fontPixels(int points) const
{
    const qint64 dpi = options.printer ? options.dpiY : options.previewDpiX;
    // A negative size counts by its magnitude; 10 points at 96 dpi are 13.33, hence 13 pixels.
    const qint64 p = points < 0 ? -qint64(points) : qint64(points);
    // MulDiv(points, dpi, 72): rounded, halves away from zero.
    const qint64 pixels = (p * dpi * 2 + 72) / 144;
    return pixels <= 0 ? 1 : int(pixels);
}
