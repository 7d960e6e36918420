#include "layout/render/TextItemDrawer.h"

#include "layout/LayoutFields.h"
#include "layout/LayoutItem.h"
#include "layout/render/FontCache.h"
#include "layout/render/RenderPass.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace {

using namespace LayoutField;

constexpr int SteppedCodeUnits = 256;
// The ink of sample text on the preview: plainly not a value of the slip.
const QColor SampleInk(120, 130, 150);

// A value wider than its fit width is first condensed down to this share of its width, then set
// smaller down to kFloorPoints.
constexpr qreal kMinCondense = 0.6;
constexpr int kFloorPoints = 6;

} // namespace

QFont TextItemDrawer::itemFont(const TextItemFields &item, int pixels) const
{
    return m_pass.fonts ? m_pass.fonts->font(item.face, pixels, item.styleName, m_pass.canvas->device())
                        : FontCache::makeFont(item.face, pixels, item.styleName);
}

QStringList TextItemDrawer::characters(const QString &text)
{
    QStringList result;
    const qsizetype limit = qMin<qsizetype>(text.size(), SteppedCodeUnits);
    for (qsizetype i = 0; i < limit;) {
        const qsizetype length =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        result << text.mid(i, length);
        i += length;
    }
    return result;
}

void TextItemDrawer::drawItem(const LayoutItem &record)
{
    m_unfitted = false;
    const TextItemFields &item = *record.text();
    // Every field that must be a number was checked when the record was read; a bad one ends
    // the pass here, before anything of the item is drawn.
    if (item.fault)
        throw *item.fault;
    // An item at x = 0 is hidden, its shadow with it.
    if (item.x.isZero())
        return;
    m_covered = QRectF();
    if (!m_pass.canvas) {
        // Checking only: the main text of a shadowed item has its own length limit.
        if (item.hasShadow() && item.mainMaxLengthFault)
            throw *item.mainMaxLengthFault;
        return;
    }
    if (item.hasShadow()) {
        textDraw(item, record.value(), item.x + item.shadowX, item.y + item.shadowY, item.shadowColour,
                 item.maxLength);
        if (item.mainMaxLengthFault)
            throw *item.mainMaxLengthFault;
        textDraw(item, record.value(), item.x, item.y, item.textColour, item.mainMaxLength);
    } else {
        textDraw(item, record.value(), item.x, item.y, item.textColour, item.maxLength);
    }
    recordBox(item);
}

void TextItemDrawer::recordBox(const TextItemFields &item)
{
    if (!m_pass.boxes || m_covered.isEmpty())
        return;
    if (item.boxNumberFault)
        throw *item.boxNumberFault;
    ItemBox box;
    box.line = m_pass.line;
    box.dataNumber = item.boxNumber;
    const FixedMm offsetX = FixedMm::fromInt(m_pass.offsetXMm) + m_pass.calibrationX;
    const FixedMm offsetY = FixedMm::fromInt(m_pass.offsetYMm) + m_pass.calibrationY;
    box.left = FixedMm::fromInt(qFloor(m_covered.left())) / m_pass.ppmX - offsetX;
    box.top = FixedMm::fromInt(qFloor(m_covered.top())) / m_pass.ppmY - offsetY;
    box.right = FixedMm::fromInt(qCeil(m_covered.right())) / m_pass.ppmX - offsetX;
    box.bottom = FixedMm::fromInt(qCeil(m_covered.bottom())) / m_pass.ppmY - offsetY;
    m_pass.boxes->add(box);
}

void TextItemDrawer::textDraw(const TextItemFields &item, const QString &value, FixedMm x, FixedMm y,
                              const QColor &colour, int maxLength)
{
    QString text = value;
    QColor ink = colour;
    m_drawingSample = text.isEmpty() && !m_pass.options.printer && m_pass.line == m_pass.options.sampleLine;
    if (m_drawingSample) {
        text = m_pass.options.sampleText;
        ink = SampleInk;
    }
    if (x.isZero() || text.isEmpty() || (m_pass.options.printer && item.previewOnly))
        return;
    if (maxLength > 0)
        text.truncate(maxLength);
    const int size = item.size;
    int mode = item.mode;
    const int angle = item.angle;
    if (angle != 0)
        mode = 4;
    QFont font = itemFont(item, m_pass.fontPixels(size));
    m_pass.canvas->setPen(ink);
    m_pass.canvas->setBrush(Qt::NoBrush);
    FixedMm pitch = item.pitch;
    const FixedMm fitWidth = item.fitWidth;
    if (mode == 0) {
        if (pitch.isZero()) {
            if (fitWidth > FixedMm())
                drawFitted(font, x, y, text, fitWidth);
            else
                drawAt(font, x, y, text);
            return;
        }
        const QStringList chars = characters(text);
        const bool fromEnd = pitch < FixedMm();
        if (fromEnd)
            pitch = -pitch;
        const qreal condense = fitSteps(font, pitch, chars.size(), fitWidth);
        if (fromEnd)
            x -= pitch * qint64(chars.size());
        for (const QString &ch : chars) {
            drawAt(font, x, y, ch, condense, 1);
            x += pitch;
        }
    } else if (mode == 2 || mode == 3) {
        drawOutlined(item, x, y, text, ink, mode == 3);
    } else if (mode == 4) {
        drawRotated(item, x, y, text, ink, angle);
    } else {
        // Vertical writing: upright characters one below the other.
        if (pitch.isZero())
            pitch = FixedMm::fromInt(size) / 2;
        const QStringList chars = characters(text);
        const bool fromEnd = pitch < FixedMm();
        if (fromEnd)
            pitch = -pitch;
        const qreal condense = fitSteps(font, pitch, chars.size(), fitWidth);
        if (fromEnd)
            y -= pitch * qint64(chars.size());
        for (const QString &ch : chars) {
            drawAt(font, x, y, ch, 1, condense);
            y += pitch;
        }
    }
}

// The text with its cell's top-left corner at (x, y), scaled by sx, sy (condensed) when asked.
void TextItemDrawer::drawAt(const QFont &font, FixedMm x, FixedMm y, const QString &text, qreal sx, qreal sy)
{
    const QFontMetricsF metrics(font, m_pass.canvas->device());
    m_pass.setCanvasFont(font);
    const QPointF cell(m_pass.toPixelX(x), m_pass.toPixelY(y));
    if (sx == 1 && sy == 1) {
        m_pass.canvas->drawText(QPointF(cell.x(), cell.y() + metrics.ascent()), text);
    } else {
        m_pass.canvas->save();
        m_pass.canvas->translate(cell);
        m_pass.canvas->scale(sx, sy);
        m_pass.canvas->drawText(QPointF(0, metrics.ascent()), text);
        m_pass.canvas->restore();
    }
    if (m_pass.boxes)
        cover(QRectF(cell, QSizeF(metrics.horizontalAdvance(text) * sx, metrics.height() * sy)));
}

void TextItemDrawer::drawFitted(QFont font, FixedMm x, FixedMm y, const QString &text, FixedMm fitWidth)
{
    const QPaintDevice *device = m_pass.canvas->device();
    const qreal target = qreal(Trunc(fitWidth * m_pass.ppmX));
    qreal width = QFontMetricsF(font, device).horizontalAdvance(text);
    if (width <= target || width <= 0) {
        drawAt(font, x, y, text);
        return;
    }
    if (width * kMinCondense > target) {
        // Condensing alone is not enough: smaller, down to the floor size.
        const int floor = m_pass.fontPixels(kFloorPoints);
        int pixels = qMax(floor, int(font.pixelSize() * target / (width * kMinCondense)));
        font.setPixelSize(pixels);
        width = QFontMetricsF(font, device).horizontalAdvance(text);
        while (width * kMinCondense > target && pixels > floor) {
            font.setPixelSize(--pixels);
            width = QFontMetricsF(font, device).horizontalAdvance(text);
        }
        if (width * kMinCondense > target)
            m_unfitted = true;
    }
    // A value too long even at the floor is condensed further rather than run past its box (into
    // the next block, or off the page's edge); it is reported as unfitted.
    const qreal condense = m_unfitted ? target / width : qBound(kMinCondense, target / width, qreal(1));
    drawAt(font, x, y, text, condense, 1);
}

qreal TextItemDrawer::fitSteps(QFont &font, FixedMm &pitch, qsizetype count, FixedMm fitWidth)
{
    if (fitWidth <= FixedMm() || count <= 0)
        return 1;
    const qreal length = qreal(pitch.raw()) * qreal(count);
    const qreal target = qreal(fitWidth.raw());
    if (length <= target)
        return 1;
    qreal share = target / length;
    const qreal condense = qMax(kMinCondense, share);
    qreal shrink = share / condense;
    if (shrink < 1) {
        const int floor = m_pass.fontPixels(kFloorPoints);
        const int pixels = font.pixelSize();
        const int wanted = qMax(floor, int(pixels * shrink));
        if (pixels * shrink < floor)
            m_unfitted = true;
        font.setPixelSize(wanted);
        shrink = pixels > 0 ? qreal(wanted) / pixels : 1;
    }
    // The steps shrink with the characters: condensed, then smaller; below the floor condensed
    // further, so the value still ends within its fit width.
    const qreal fitted = m_unfitted ? share / shrink : condense;
    pitch = FixedMm::fromRaw(qint64(qreal(pitch.raw()) * fitted * shrink));
    return fitted;
}

void TextItemDrawer::drawOutlined(const TextItemFields &item, FixedMm x, FixedMm y, const QString &text,
                                  const QColor &colour, bool gradient)
{
    QFont font = itemFont(item, m_pass.fontPixels(item.size));
    font.setBold(true);
    const QFontMetricsF metrics(font, m_pass.canvas->device());
    const int X = m_pass.toPixelX(x);
    const int Y = m_pass.toPixelY(y);
    const int w = qCeil(metrics.horizontalAdvance(text));
    const int h = qCeil(metrics.height());
    QPainterPath outlines;
    outlines.addText(QPointF(X, Y + metrics.ascent()), font, text);
    if (outlines.isEmpty() || w <= 0 || h <= 0)
        return;
    cover(QRectF(X, Y, w, h));
    if (!gradient) {
        // Sample text leaves the canvas as the empty item would have left it.
        if (!m_drawingSample)
            m_pass.brushColour = colour;
        m_pass.canvas->fillPath(outlines, colour);
        return;
    }
    const QColor end = item.shadowColour;
    m_pass.canvas->save();
    m_pass.canvas->setClipPath(outlines);
    const int channels[3][2] = {
        {colour.red(), end.red()}, {colour.green(), end.green()}, {colour.blue(), end.blue()}};
    for (int i = 0; i <= h; ++i) {
        int value[3];
        for (int c = 0; c < 3; ++c) {
            // start + Trunc(i x (end - start) / h)
            value[c] = channels[c][0] + (i * (channels[c][1] - channels[c][0])) / h;
        }
        m_pass.canvas->fillRect(QRect(X, Y + i, w, 1), QColor(value[0], value[1], value[2]));
    }
    m_pass.canvas->restore();
}

void TextItemDrawer::drawRotated(const TextItemFields &item, FixedMm x, FixedMm y, const QString &text,
                                 const QColor &colour, int angle)
{
    const int size = item.size;
    // The cell height: on the preview (size + 4) points at the zoom; on the printer the same
    // physical height at the printer's resolution.
    qint64 cell = m_pass.options.printer
                      ? Trunc(Round4((qint64(size) + 4) * m_pass.options.dpiY, m_pass.options.screenDpiY))
                      : Trunc(Round4((qint64(size) + 4) * m_pass.options.zoomPercent, 100));
    if (cell < 1)
        cell = 1;
    // A cell height covers ascent and descent; Qt sizes a font by its em.
    const QFont probe = FontCache::makeFont(item.face, 100, {});
    const qreal cellOfHundred = QFontMetricsF(probe, m_pass.canvas->device()).height();
    const QFont font =
        FontCache::makeFont(item.face, qMax(1, qRound(cell * 100 / qMax<qreal>(1, cellOfHundred))), {});
    const QFontMetricsF metrics(font, m_pass.canvas->device());
    m_pass.canvas->save();
    m_pass.canvas->translate(m_pass.toPixelX(x), m_pass.toPixelY(y));
    m_pass.canvas->rotate(-angle);
    m_pass.canvas->setFont(font);
    m_pass.canvas->setPen(colour);
    m_pass.canvas->drawText(QPointF(0, metrics.ascent()), text);
    if (m_pass.boxes)
        cover(m_pass.canvas->transform().mapRect(
            QRectF(0, 0, metrics.horizontalAdvance(text), metrics.height())));
    m_pass.canvas->restore();
}
