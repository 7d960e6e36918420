/*
 * Converts between preview pixels and layout millimetres, and picks the zoom that fits a given
 * space. Both directions share the scales and offsets fixed at construction, so a new zoom or
 * offset needs a new object.
 */
#include "layout/render/PreviewMapping.h"

PreviewMapping::PreviewMapping(const PreviewGeometry &geometry, int offsetXMm, int offsetYMm)
    : m_ppmX(pixelsPerMm(geometry.previewDpiX)), m_ppmY(pixelsPerMm(geometry.previewDpiY)),
      m_offsetX(FixedMm::fromInt(offsetXMm)), m_offsetY(FixedMm::fromInt(offsetYMm))
{
}

FixedMm PreviewMapping::toMmX(int pixel) const
{
    return FixedMm::fromInt(pixel) / m_ppmX - m_offsetX;
}

FixedMm PreviewMapping::toMmY(int pixel) const
{
    return FixedMm::fromInt(pixel) / m_ppmY - m_offsetY;
}

int PreviewMapping::toPixelX(FixedMm x) const
{
    // The offset is added before the single truncation: 2 + 10 mm at 3.7795 is 45.354, so pixel
    // 45.
    return int(Trunc((m_offsetX + x) * m_ppmX));
}

int PreviewMapping::toPixelY(FixedMm y) const
{
    return int(Trunc((m_offsetY + y) * m_ppmY));
}

QRect PreviewMapping::toPixels(const ItemBox &box) const
{
    // QRect built from two points includes both corner pixels.
    return QRect(toPixel(box.left, box.top), toPixel(box.right, box.bottom));
}

int fitZoomPercent(const DeviceMetrics &metrics, const QSize &room, int minPercent, int maxPercent)
{
    // Searching downward makes the first fit the largest.
    for (int percent = maxPercent; percent > minPercent; --percent) {
        const QSize paper = previewSize(metrics, percent).paperSize;
        if (paper.width() <= room.width() && paper.height() <= room.height())
            return percent;
    }
    // Returned untested, so the paper may still exceed the room at this zoom.
    return minPercent;
}
