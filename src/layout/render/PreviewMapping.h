#pragma once

#include "base/FixedMm.h"
#include "layout/render/DeviceMetrics.h"
#include "layout/render/ItemBoxes.h"

#include <QPoint>
#include <QRect>

// Pixels of the preview's printable area and layout millimetres at one zoom and screen
// resolution, both ways, with the arithmetic of the render pass: a position v lands at pixel
// Trunc((offset + v) x ppm). What the preview widget needs to turn a click into an item and a
// drag into a move without knowing any of the rules.
class PreviewMapping
{
public:
    // offsetXMm, offsetYMm: the whole-form offset the preview draws with (0 unless
    // "全体位置も反映させる" is checked).
    PreviewMapping(const PreviewGeometry &geometry, int offsetXMm, int offsetYMm);

    FixedMm ppmX() const { return m_ppmX; }
    FixedMm ppmY() const { return m_ppmY; }

    // Layout millimetres of a pixel of the printable area (its top-left corner).
    FixedMm toMmX(int pixel) const;
    FixedMm toMmY(int pixel) const;
    // The pixel a layout position lands on.
    int toPixelX(FixedMm x) const;
    int toPixelY(FixedMm y) const;
    QPoint toPixel(FixedMm x, FixedMm y) const { return QPoint(toPixelX(x), toPixelY(y)); }
    // The pixels an item covers: from the pixel of its top-left to the one of its bottom-right.
    QRect toPixels(const ItemBox &box) const;

    // A mouse movement in pixels as a move in millimetres on the panel's 0.1 mm grid: toward
    // zero, as the arrow buttons truncate (37 pixels at 96 dpi and 100 % are 9.7 mm).
    FixedMm moveX(int pixels) const { return TruncTo01(FixedMm::fromInt(pixels) / m_ppmX); }
    FixedMm moveY(int pixels) const { return TruncTo01(FixedMm::fromInt(pixels) / m_ppmY); }
    // A distance of some pixels in millimetres (the slack of a click around thin text).
    FixedMm pixelsAsMm(int pixels) const { return FixedMm::fromInt(pixels) / m_ppmX; }

private:
    FixedMm m_ppmX;
    FixedMm m_ppmY;
    FixedMm m_offsetX;
    FixedMm m_offsetY;
};

// The largest zoom in percent (within minPercent and maxPercent) at which the preview's paper
// fits into room pixels: what "全体表示" chooses.
int fitZoomPercent(const DeviceMetrics &metrics, const QSize &room, int minPercent, int maxPercent);
