#pragma once

#include "base/FixedMm.h"
#include "base/TextSplit.h"

#include <QColor>
#include <QString>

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
// fields are views: into a record of their own, or into the text of a LayoutItem that outlives
// them.
class ItemFields
{
public:
    // The fields of a record; the record is kept for the views.
    explicit ItemFields(const QString &line);
    // Views into text held elsewhere, numbered from 1.
    explicit ItemFields(const FieldViews &fields) : m_fields(fields) {}
    // Fields first, first + 1, ... of these, numbered from 1 (a stored rectangle carries the
    // fields of a line from its 6th on).
    ItemFields shifted(int first) const;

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
    ItemFields() = default;
    QString m_line; // holds the text the views point into, when the fields own it
    FieldViews m_fields;
};

// A GDI colour number as a QColor.
QColor colourFromNumber(qint64 number);
