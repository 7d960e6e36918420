/*
 * Computes the right and bottom edges of a text item in millimetres, from Qt font metrics taken at
 * the preview's font size. Pixel measures pass through pixelsToMm with the screen resolution and
 * zoom, and are added to the item's position. The writing direction and the pitch (zero, positive
 * or negative) choose the formula.
 */
#include "layout/render/TextExtent.h"

#include "layout/render/TextItemDrawer.h"

#include <QFont>
#include <QFontMetricsF>

using namespace Qt::StringLiterals;

namespace {

// Screen pixels to millimetres: whole millimetres first, then divided by the zoom.
FixedMm pixelsToMm(qreal pixels, int screenDpi, FixedMm zoom)
{
    // The pixel count is rounded up, the millimetres down: 100 px at 96 dpi give 26.4583, so 26,
    // and at zoom 2 the result is 13.
    const qint64 whole = Trunc(Round4(qint64(qCeil(pixels)) * 254, qint64(screenDpi) * 10));
    return zoom.isZero() ? FixedMm::fromInt(whole) : FixedMm::fromInt(whole) / zoom;
}

} // namespace

TextExtent extentCalc(const TextExtentInput &in)
{
    bool ok = false;
    int size = in.sizeText.trimmed().toInt(&ok);
    if (!ok)
        size = 12;
    QFont font(in.face);
    // Rounds size x dpi / 72 to the nearest pixel in integers: 11 at 96 dpi is 2184 / 144 = 15.
    // Size 0 would give 0 pixels, hence the minimum of 1.
    font.setPixelSize(qMax(1, int((qint64(qAbs(size)) * in.previewDpiX * 2 + 72) / 144)));
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    auto mmX = [&](qreal p) { return pixelsToMm(p, in.screenDpiX, in.zoom); };
    auto mmY = [&](qreal p) { return pixelsToMm(p, in.screenDpiY, in.zoom); };
    const FixedMm x0 = TruncTo01(in.x);
    const FixedMm y0 = TruncTo01(in.y);
    const QStringList chars = TextItemDrawer::characters(in.text.trimmed());
    const qint64 n = chars.size();
    const QString last = chars.isEmpty() ? QString() : chars.last();
    const QString reference = u"翔"_s;
    const bool negative = in.pitch < FixedMm();
    TextExtent extent;
    if (!in.vertical) {
        if (in.pitch.isZero()) {
            extent.right = x0 + mmX(metrics.horizontalAdvance(in.text));
            extent.bottom = y0 + mmY(metrics.height());
        } else {
            const FixedMm lastWidth = mmX(metrics.horizontalAdvance(last));
            // Steps lie between characters, so n characters take n - 1 steps plus the last one's
            // width. A negative pitch runs left: pitch -5, three characters and a last width of 4
            // end at x0 - 14.
            extent.right = x0 + in.pitch * qMax<qint64>(0, n - 1) + (negative ? -lastWidth : lastWidth);
            extent.bottom = y0 + mmY(metrics.height());
        }
    } else {
        extent.right = x0 + mmX(metrics.horizontalAdvance(reference));
        if (!in.pitch.isZero()) {
            const FixedMm lastHeight = mmY(metrics.height());
            extent.bottom = y0 + in.pitch * qMax<qint64>(0, n - 1) + (negative ? -lastHeight : lastHeight);
        } else {
            const FixedMm h = mmY(metrics.height());
            // Each character takes its height plus half of it as a gap, with no gap after the
            // last: two characters of height 4 take 8 + 4 - 2 = 10.
            extent.bottom = FixedMm::fromInt(Trunc(in.y)) + h * n + h * n / 2 - h / 2;
        }
    }
    return extent;
}
