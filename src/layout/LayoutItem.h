#pragma once

#include "base/FixedMm.h"
#include "base/TextSplit.h"
#include "layout/ItemFields.h"

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

// What a layout record is, from its field 5.
enum class ItemKind {
    Header,    // "header": puts the whole-form offset in force from here on
    Char,      // fixed lettering
    Data,      // a composed value
    Line,      // "line"
    Rect,      // "rect"
    RoundRect, // "rrect"
    Ellipse,   // "Ellipse"
    Arc,       // "Arc"
    Chord,     // "Chord"
    FillRect,  // "fillrect"
    Image,     // "image"
    Other,     // anything else: kept and written back, never drawn
};

// The number fields of a text item ("char", "data") read once when the record is parsed, in
// the order the render pass checks them, so a pass draws without reading a field again.
struct TextItemFields
{
    FixedMm x;
    FixedMm y;
    FixedMm shadowX;
    FixedMm shadowY;
    FixedMm pitch;
    FixedMm fitWidth; // zero: no fitting
    int size = 0;     // points
    int angle = 0;
    int mode = 0;
    bool previewOnly = false;
    int maxLength = 0;
    int mainMaxLength = 0; // field 23, read for shadowed items only
    int boxNumber = 0;     // field 2 as the item's box names it (0 when not a number)
    QColor shadowColour;
    QColor textColour;
    QString face;
    QString styleName;
    // The first field that is not a number or out of its range (nothing of the item is then
    // drawn); the main text's limit of a shadowed item (its shadow is drawn before this one is
    // found); the data number beyond its range (found when the item's box is recorded).
    std::optional<FieldError> fault;
    std::optional<FieldError> mainMaxLengthFault;
    std::optional<FieldError> boxNumberFault;

    bool hasShadow() const { return !shadowX.isZero() || !shadowY.isZero(); }
};

// One layout record, parsed once: its kind, its data number, its fields and, for text items,
// their typed values. Composition sets the value (field 20) without touching the record's
// text; record() gives the line the layout file holds, the same bytes it was read from until a
// value is set.
class LayoutItem
{
public:
    // How a value set later shows in record().
    enum class ValueRecord {
        // Fields 1 to 22 each ended by ';', then field 23 when it or field 24 holds something,
        // then 24 when it does; nothing past 24. Line breaks are dropped, ';' becomes '；'.
        Rebuilt,
        // Only field 20 changes: every other field, also those past the 24th, stays as read.
        InPlace,
    };

    LayoutItem() = default;
    explicit LayoutItem(const QString &record);
    LayoutItem(const LayoutItem &other);
    LayoutItem &operator=(const LayoutItem &other);
    LayoutItem(LayoutItem &&) noexcept = default;
    LayoutItem &operator=(LayoutItem &&) noexcept = default;

    ItemKind kind() const { return m_kind; }
    bool isText() const { return m_kind == ItemKind::Char || m_kind == ItemKind::Data; }
    // An empty line ends the layout.
    bool isBlank() const { return !m_valueSet && m_record.isEmpty(); }
    // Field 2 when it spells a number exactly as QString::number does ("6", never "06").
    std::optional<int> dataNumber() const { return m_dataNumber; }
    bool hasDataNumber(int number) const { return m_dataNumber && *m_dataNumber == number; }

    // A field as the record reads now (the value in field 20).
    QStringView field(int n) const;
    // The fields for the render pass's drawers.
    ItemFields fields() const;
    // The text of field 20.
    const QString &value() const { return m_value; }
    void setValue(const QString &value, ValueRecord record = ValueRecord::Rebuilt);
    // The typed fields of a text item; null for other kinds.
    const TextItemFields *text() const { return m_text.get(); }

    // The line as the layout file holds it.
    QString record() const;

private:
    void split();

    QString m_record; // as read; the views of m_fields point into it
    FieldViews m_fields;
    ItemKind m_kind = ItemKind::Other;
    std::optional<int> m_dataNumber;
    QString m_value;
    bool m_valueSet = false;
    ValueRecord m_valueRecord = ValueRecord::Rebuilt;
    std::shared_ptr<const TextItemFields> m_text;
};
