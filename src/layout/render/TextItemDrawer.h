#pragma once

#include "base/FixedMm.h"
#include "layout/LayoutFields.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class LayoutItem;
struct RenderPass;
struct TextItemFields;

// Draws the text items ("char", "data") of a render pass: font, size at the pass's resolution,
// style, colour, pitch, vertical writing, the outlined, gradient and rotated modes, shadows and
// length limits.
class TextItemDrawer
{
public:
    explicit TextItemDrawer(RenderPass &pass) : m_pass(pass) {}

    // Field 24 of a text item, after the last field the record had: the width in mm a longer
    // value is condensed, then set smaller into. Missing or empty: no fitting.
    static constexpr int kFitWidthField = LayoutField::FitWidth;
    // One text item: its shadow first when it has one, then the text. Throws the FieldError of
    // a field that is not a number before anything of the item is drawn.
    void drawItem(const LayoutItem &item);
    // True when the last item drawn had a value that stays wider than its fit width even at
    // the floor (condensed to 60 %, 6 pt); it is then condensed further to end within its fit
    // width, never cut off and never past its box.
    bool lastItemUnfitted() const { return m_unfitted; }

    // The characters of a text as the pass steps through it: one code unit, or two for a
    // surrogate pair, for the characters that begin within the first 256 code units.
    static QStringList characters(const QString &text);

private:
    // The item's face and style name ("太字", "斜体", "太字斜体", anything else regular) at a size.
    QFont itemFont(const TextItemFields &item, int pixels) const;
    void textDraw(const TextItemFields &item, const QString &value, FixedMm x, FixedMm y,
                  const QColor &colour, int maxLength);
    void drawAt(const QFont &font, FixedMm x, FixedMm y, const QString &text, qreal sx = 1, qreal sy = 1);
    // A horizontal value of natural pitch kept within fitWidth: condensed, then set smaller.
    void drawFitted(QFont font, FixedMm x, FixedMm y, const QString &text, FixedMm fitWidth);
    // Characters stepped by pitch (horizontal or down a column) kept within fitWidth: the steps
    // and glyphs condense, then the font gets smaller. Returns the glyphs' condensing factor.
    qreal fitSteps(QFont &font, FixedMm &pitch, qsizetype count, FixedMm fitWidth);
    void drawOutlined(const TextItemFields &item, FixedMm x, FixedMm y, const QString &text,
                      const QColor &colour, bool gradient);
    void drawRotated(const TextItemFields &item, FixedMm x, FixedMm y, const QString &text,
                     const QColor &colour, int angle);
    // Adds the pixels a drawing covered to the item's rectangle.
    void cover(const QRectF &pixels) { m_covered = m_covered.united(pixels); }
    void recordBox(const TextItemFields &item);

    RenderPass &m_pass;
    QRectF m_covered;
    bool m_drawingSample = false;
    bool m_unfitted = false;
};
