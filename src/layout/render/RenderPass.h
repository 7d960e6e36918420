#pragma once

#include "base/FixedMm.h"
#include "base/TextSplit.h"
#include "layout/render/ItemBoxes.h"
#include "layout/render/RenderOptions.h"

#include <QColor>
#include <QPoint>
#include <QStringList>

class FontCache;
class QPainter;

// What a number field of a layout may hold. Beyond it a value is an error of the file, as a
// field that is not a number is: nothing a printer can draw lies outside, and the arithmetic of
// the pass stays far from overflow.
namespace FieldLimits {
constexpr qint64 kMaxMm = 10000;        // positions, lengths, pitches: within 10 m either way
constexpr int kMaxFontPoints = 1000;    // font sizes, either sign
constexpr int kMaxAngle = 360;          // rotation in degrees, either sign
constexpr int kMaxLineWidth = 1000;     // line widths
constexpr int kMaxInteger = 10'000'000; // flags, modes, lengths, device pixels
} // namespace FieldLimits

// A field that must be a number and is not, or is out of its range: thrown by ItemFields and
// turned into a LayoutError by the pass, which ends there.
struct FieldError
{
    int field = 0;
    QString value;
    bool outOfRange = false;
};

// The ';'-fields of one layout record, numbered from 1; a missing field reads as empty. The
// fields are views into the record (every pass reads every record of the form, so splitting
// them into strings of their own would cost an allocation per field and slip).
class ItemFields
{
public:
    explicit ItemFields(const QString &line);
    QStringView view(int field) const
    {
        return field >= 1 && field <= m_fields.size() ? m_fields.at(field - 1) : QStringView();
    }
    QString text(int field) const { return view(field).toString(); }
    // Millimetres; throws FieldError when not a number or beyond FieldLimits::kMaxMm.
    FixedMm mm(int field) const;
    // An integer within -limit .. limit; throws FieldError when not a number or beyond.
    int integer(int field, int limit = FieldLimits::kMaxInteger) const;
    // An integer, or fallback when not a number; a number beyond -limit .. limit throws.
    int integerOr(int field, int fallback, int limit = FieldLimits::kMaxInteger) const;
    // A colour number red + 256 green + 65536 blue, black when not a number.
    QColor colour(int field) const;

private:
    QString m_line; // holds the text the views point into
    FieldViews m_fields;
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
    // Pixels of the preview font resolution (preview) or of the printer for a point size.
    int fontPixels(int points) const;
};

// A GDI colour number as a QColor.
QColor colourFromNumber(qint64 number);
