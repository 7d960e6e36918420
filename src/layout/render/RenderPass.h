#pragma once

#include "base/FixedMm.h"
#include "layout/ItemFields.h"
#include "layout/render/ItemBoxes.h"
#include "layout/render/RenderOptions.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QStringList>

class FontCache;
class QPainter;

// The state of one render pass: canvas, resolution, the whole-form offset in force and what
// the drawers leave on the canvas for the next one (brush colour, pen width).
struct RenderPass
{
    QPainter *canvas = nullptr;
    RenderOptions options;
    FixedMm ppmX;
    FixedMm ppmY;
    qint64 offsetXMm = 0;
    qint64 offsetYMm = 0;
    // The printer's calibration offset (zero on every other canvas); ppmX and ppmY carry its
    // scale.
    FixedMm calibrationX;
    FixedMm calibrationY;
    QColor brushColour = Qt::white;
    int penWidth = 1;
    // The line being drawn, and where text items record the rectangles they cover (none: not
    // recorded).
    qsizetype line = 0;
    ItemBoxes *boxes = nullptr;
    // The renderer's fonts, kept from pass to pass (none: every item makes its own).
    FontCache *fonts = nullptr;
    // The font last set on the canvas in this pass (a pass starts with none).
    QFont canvasFont;
    bool canvasFontSet = false;

    // Layout millimetres to device pixels, whole-form offset and calibration included, truncated.
    int toPixelX(FixedMm x) const
    {
        return int(Trunc((FixedMm::fromInt(offsetXMm) + calibrationX + x) * ppmX));
    }
    int toPixelY(FixedMm y) const
    {
        return int(Trunc((FixedMm::fromInt(offsetYMm) + calibrationY + y) * ppmY));
    }
    QPoint toPixel(FixedMm x, FixedMm y) const { return QPoint(toPixelX(x), toPixelY(y)); }
    // Takes a printer's calibration into the mapping: its offset, and its scale into ppmX and
    // ppmY (set those first).
    void applyCalibration(const PrinterCalibration &calibration);
    // The line width rule: width x preview dpi / 144 rounded, 4 more on the printer, at least
    // 1; dashed and dotted lines are always 1 pixel.
    int lineWidth(int width, bool solid) const;
    // Sets the font on the canvas unless it is the one set last: setting a font resolves it
    // again for the device and marks the painter's state, for every character of a stepped text.
    void setCanvasFont(const QFont &font);
    // Pixels of the preview font resolution (preview) or of the printer for a point size.
    int fontPixels(int points) const;
};
