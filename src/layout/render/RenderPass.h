#pragma once

#include "base/FixedMm.h"
#include "layout/render/RenderOptions.h"

#include <QColor>
#include <QPoint>
#include <QStringList>

class QPainter;

// A field that must be a number and is not: thrown by ItemFields and turned into a
// LayoutError by the pass, which ends there.
struct FieldError
{
    int field = 0;
    QString value;
};

// The ';'-fields of one layout record, numbered from 1; a missing field reads as empty.
class ItemFields
{
public:
    explicit ItemFields(const QString &line) : m_fields(line.split(u';')) {}
    QString text(int field) const { return m_fields.value(field - 1); }
    // Millimetres; throws FieldError when not a number.
    FixedMm mm(int field) const;
    // An integer; throws FieldError when not a number.
    int integer(int field) const;
    // An integer, or fallback when not a number.
    int integerOr(int field, int fallback) const;
    // A colour number red + 256 green + 65536 blue, black when not a number.
    QColor colour(int field) const;

private:
    QStringList m_fields;
};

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
    QColor brushColour = Qt::white;
    int penWidth = 1;

    // Layout millimetres to device pixels, whole-form offset included, truncated.
    int toPixelX(FixedMm x) const { return int(Trunc((FixedMm::fromInt(offsetXMm) + x) * ppmX)); }
    int toPixelY(FixedMm y) const { return int(Trunc((FixedMm::fromInt(offsetYMm) + y) * ppmY)); }
    QPoint toPixel(FixedMm x, FixedMm y) const { return QPoint(toPixelX(x), toPixelY(y)); }
    // The line width rule: width x preview dpi / 144 rounded, 4 more on the printer, at least
    // 1; dashed and dotted lines are always 1 pixel.
    int lineWidth(int width, bool solid) const;
    // Pixels of the preview font resolution (preview) or of the printer for a point size.
    int fontPixels(int points) const;
};

// A GDI colour number as a QColor.
QColor colourFromNumber(qint64 number);
