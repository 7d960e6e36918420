/*
 * Walks the records of a sheet in order and either paints them or only checks them, depending on
 * whether runPass gets a canvas. Without one the shape drawers still read their fields and then
 * return before painting, so a check meets the same field errors as a drawing. One RenderPass
 * travels through all the drawers and carries the offset, brush colour and pen width from record
 * to record, which makes the order of records matter. Bad fields arrive as exceptions and
 * unreadable images as a false result; the loop turns both into a LayoutError and stops.
 */
#include "layout/render/StyleRenderer.h"

#include "layout/LayoutFields.h"

#include "layout/render/RenderPass.h"
#include "layout/render/TextItemDrawer.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace {

enum class LineStyle { Solid, Dash, Dot, DashDot, DashDotDot, InsideFrame };

// Matches the style names as the sheet stores them. A name not listed, an empty one included,
// falls through to a solid line instead of raising an error.
LineStyle lineStyle(QStringView name)
{
    if (name == u"破線")
        return LineStyle::Dash;
    if (name == u"点線")
        return LineStyle::Dot;
    if (name == u"一点鎖線")
        return LineStyle::DashDot;
    if (name == u"二点鎖線")
        return LineStyle::DashDotDot;
    if (name == u"立体線")
        return LineStyle::InsideFrame;
    return LineStyle::Solid;
}

// The inside-frame style counts as solid, so lineWidth keeps its real width; the dashed styles are
// cut to one pixel.
bool isSolid(LineStyle style)
{
    return style == LineStyle::Solid || style == LineStyle::InsideFrame;
}

// Each pattern has an English and a Japanese name. Anything unknown means a solid fill, so only
// the two names on the first test leave a shape unfilled.
Qt::BrushStyle brushStyle(QStringView name)
{
    if (name == u"ClearBrush" || name == u"枠")
        return Qt::NoBrush;
    if (name == u"HorizontalBrush" || name == u"水平")
        return Qt::HorPattern;
    if (name == u"VerticalBrush" || name == u"垂直")
        return Qt::VerPattern;
    if (name == u"FDiagonalBrush" || name == u"右斜線")
        return Qt::FDiagPattern;
    if (name == u"BDiagonalBrush" || name == u"左斜線")
        return Qt::BDiagPattern;
    if (name == u"CrossBrush" || name == u"垂直十字")
        return Qt::CrossPattern;
    if (name == u"DiagCrossBrush" || name == u"斜十字")
        return Qt::DiagCrossPattern;
    return Qt::SolidPattern;
}

// A pen like the printer driver's: dash lengths of the screen's cosmetic pens, kept at the
// same physical length on every resolution; round ends on wide lines.
QPen makePen(const RenderPass &pass, LineStyle style, const QColor &colour, int width)
{
    QPen pen(colour);
    pen.setWidth(width);
    // One-pixel pens get flat ends because round caps would lengthen each dash and eat into the
    // gaps.
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    QList<qreal> pattern;
    switch (style) {
    case LineStyle::Dash:
        pattern = {18, 6};
        break;
    case LineStyle::Dot:
        pattern = {3, 3};
        break;
    case LineStyle::DashDot:
        pattern = {9, 6, 3, 6};
        break;
    case LineStyle::DashDotDot:
        pattern = {9, 3, 3, 3, 3, 3};
        break;
    default:
        break;
    }
    if (!pattern.isEmpty()) {
        // Qt counts dash lengths in pen widths; dashed lines are one pixel wide here, so the
        // numbers are pixels. At 600 dpi the factor is 6.25 and a dash of 18 becomes 112.5; below
        // 96 dpi the factor stays at 1 so the pattern does not collapse.
        const qreal scale = qMax<qreal>(1.0, pass.options.dpiX / 96.0);
        for (qreal &length : pattern)
            length *= scale;
        pen.setDashPattern(pattern);
    }
    return pen;
}

// The bounding rectangle of fields 6 to 9 in device pixels; an inside-frame pen keeps a wide
// line within it.
QRect boundingRect(const RenderPass &pass, const ItemFields &item, LineStyle style, int width)
{
    const QPoint a = pass.toPixel(item.mm(LayoutField::Left), item.mm(LayoutField::Top));
    const QPoint b = pass.toPixel(item.mm(LayoutField::Right), item.mm(LayoutField::Bottom));
    // The corners are sorted because a record may give right before left or bottom before top, and
    // the size has to stay non-negative.
    QRect rect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
               QSize(qAbs(b.x() - a.x()), qAbs(b.y() - a.y())));
    // Moves the outline inwards by half the pen: with width 5 each side moves by 2, and a
    // rectangle 100 pixels wide becomes 96.
    if (style == LineStyle::InsideFrame && width > 1)
        rect.adjust(width / 2, width / 2, -(width / 2), -(width / 2));
    return rect;
}

// The angle of a radial through point p of an ellipse in rect, as Qt's arc angles count it.
qreal radialAngle(const QRect &rect, const QPointF &p)
{
    // Offsets are divided by the radii, which maps the ellipse to a circle, and y is negated
    // because device y grows downwards while the angles run counter-clockwise. In a 200 x 100
    // rectangle at the origin, point (200, 50) gives 0 degrees and (100, 0) gives 90. The lower
    // bound of 1 on the radii prevents a division by zero for a flat rectangle.
    const QPointF centre(rect.x() + rect.width() / 2.0, rect.y() + rect.height() / 2.0);
    const qreal rx = qMax<qreal>(1.0, rect.width() / 2.0);
    const qreal ry = qMax<qreal>(1.0, rect.height() / 2.0);
    return qRadiansToDegrees(std::atan2(-(p.y() - centre.y()) / ry, (p.x() - centre.x()) / rx));
}

// Tries an existing absolute path, then the relative path under the style folder, then the bare
// file name there. "C:\pics\logo.png" that is not found thus ends as logo.png in the style folder.
// The last candidate is returned without testing that it exists, so the caller learns that from
// the load.
QString imagePath(const QString &name, const QString &styleFolder)
{
    QString fileName = name;
    fileName.replace(u'\\', u'/');
    if (QFileInfo(fileName).isAbsolute() && QFileInfo::exists(fileName))
        return fileName;
    // Relative names and names from another machine: the file part in the style folder.
    const QString inStyle = QDir(styleFolder).filePath(fileName.section(u'/', -1));
    if (!QFileInfo(fileName).isAbsolute()) {
        const QString relative = QDir(styleFolder).filePath(fileName);
        if (QFileInfo::exists(relative))
            return relative;
    }
    return inStyle;
}

} // namespace

std::optional<LayoutError> StyleRenderer::styleDraw(QPainter &canvas, const StyleSheet &sheet,
                                                    const RenderOptions &options, ItemBoxes *boxes)
{
    return runPass(&canvas, sheet, options, boxes);
}

// Goes through the same loop, image loading included, and clears m_unfitted too, so a list from an
// earlier draw has to be read before a check is run.
std::optional<LayoutError> StyleRenderer::styleCheck(const StyleSheet &sheet, const RenderOptions &options)
{
    return runPass(nullptr, sheet, options, nullptr);
}

std::optional<LayoutError> StyleRenderer::runPass(QPainter *canvas, const StyleSheet &sheet,
                                                  const RenderOptions &options, ItemBoxes *boxes)
{
    RenderPass pass;
    pass.canvas = canvas;
    pass.options = options;
    pass.boxes = boxes;
    pass.fonts = &m_fonts;
    // A reused ItemBoxes would otherwise keep rectangles from the previous pass.
    if (boxes)
        boxes->clear();
    // Both factors have to be set before applyCalibration, which multiplies them.
    pass.ppmX = pixelsPerMm(options.dpiX);
    pass.ppmY = pixelsPerMm(options.dpiY);
    // The whole-form offset comes from a header field: kept within the item limits like them.
    pass.options.offsetXMm =
        int(qBound(-FieldLimits::kMaxMm, qint64(options.offsetXMm), FieldLimits::kMaxMm));
    pass.options.offsetYMm =
        int(qBound(-FieldLimits::kMaxMm, qint64(options.offsetYMm), FieldLimits::kMaxMm));
    // A preview without offsetInPreview starts at offset zero and takes the whole-form offset only
    // from a header record onwards; on the printer it is in force from the first record.
    if (options.printer || options.offsetInPreview) {
        pass.offsetXMm = pass.options.offsetXMm;
        pass.offsetYMm = pass.options.offsetYMm;
    }
    if (options.printer)
        pass.applyCalibration(options.calibration);
    // Paired with the restore after the loop, so the caller gets its painter back with the state
    // it had. The loop leaves by break and catches field errors inside, which keeps that restore
    // reachable.
    if (canvas) {
        canvas->save();
        // Shapes stay on whole pixels, in keeping with the truncated coordinates and integer pen
        // widths, while text and scaled pictures are smoothed.
        canvas->setRenderHint(QPainter::Antialiasing, false);
        canvas->setRenderHint(QPainter::TextAntialiasing, true);
        canvas->setRenderHint(QPainter::SmoothPixmapTransform, true);
        canvas->setBackgroundMode(Qt::TransparentMode);
    }
    TextItemDrawer text(pass);
    std::optional<LayoutError> error;
    m_unfitted.clear();
    const QList<LayoutItem> &items = sheet.items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const LayoutItem &record = items.at(i);
        if (record.isBlank())
            break;
        const ItemKind kind = record.kind();
        pass.line = i;
        // With onlyLine 5 the pass handles record 5 and every header; both options at -1 match
        // nothing. A record left out is not parsed, so its errors go unnoticed, and it does not
        // change the brush colour or pen width for those after it.
        if (i == options.skipLine ||
            (options.onlyLine >= 0 && i != options.onlyLine && kind != ItemKind::Header))
            continue;
        try {
            switch (kind) {
            case ItemKind::Line:
                lineDraw(pass, record.fields());
                break;
            case ItemKind::Char:
            case ItemKind::Data:
                text.drawItem(record);
                // The flag is asked for straight after drawItem because it describes the last item
                // alone. Two unfitted items sharing a data number put that number in the list
                // twice.
                if (text.lastItemUnfitted())
                    m_unfitted.append(record.field(LayoutField::DataNumber).toString());
                break;
            case ItemKind::Rect:
                // A stored rectangle carries the fields of a line item (6 to 13).
                rectDraw(pass, record.fields().shifted(LayoutField::Left));
                break;
            case ItemKind::RoundRect:
                rrectDraw(pass, record.fields());
                break;
            case ItemKind::Ellipse:
                ellipseDraw(pass, record.fields());
                break;
            case ItemKind::Arc:
                arcDraw(pass, record.fields(), false);
                break;
            case ItemKind::Chord:
                arcDraw(pass, record.fields(), true);
                break;
            // The frame flag is read here, ahead of the preview-only test in fillrectDraw, so a
            // bad value stops the pass even for an item the printer would leave out.
            case ItemKind::FillRect: {
                const ItemFields item = record.fields();
                fillrectDraw(pass, item, item.integer(LayoutField::Frame));
                break;
            }
            // Draws nothing itself: it switches the already bounded whole-form offset on for the
            // records that follow.
            case ItemKind::Header:
                pass.offsetXMm = pass.options.offsetXMm;
                pass.offsetYMm = pass.options.offsetYMm;
                break;
            case ItemKind::Image: {
                QString path;
                if (!imageDraw(pass, record.fields(), &path)) {
                    // The field and its value as the file holds them, not the path they led to.
                    error =
                        LayoutError{LayoutError::Kind::UnreadableImage, sheet.layoutFileName(), int(i + 1),
                                    LayoutField::ImageFile, record.field(LayoutField::ImageFile).toString()};
                }
                break;
            }
            case ItemKind::Other:
                break;
            }
            // The break inside the switch leaves only the switch; this one ends the pass after an
            // unreadable image.
            if (error)
                break;
        } catch (const FieldError &fault) {
            // The field numbers of a stored "rect" are its own, not those of the drawer.
            const int field = kind == ItemKind::Rect ? fault.field + LayoutField::Left - 1 : fault.field;
            // For a stored rectangle, a fault in the drawer's field 1 is reported as field 6.
            // Records are counted from 1 in the error, hence i + 1.
            error =
                LayoutError{fault.outOfRange ? LayoutError::Kind::OutOfRange : LayoutError::Kind::NotANumber,
                            sheet.layoutFileName(), int(i + 1), field, fault.value};
            break;
        }
    }
    if (canvas)
        canvas->restore();
    return error;
}

// Needs a canvas and a target with a positive width and height, because the target's size is a
// divisor below; imageDraw tests both before calling.
void StyleRenderer::drawScaledImage(RenderPass &pass, const QString &path, const QImage &image,
                                    const QRect &target)
{
    const QPaintDevice *device = pass.canvas->device();
    // The device rectangle is taken back through the painter's transform so that it can be
    // compared with target, which is in the painter's own coordinates.
    const QRect visible =
        pass.canvas->transform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
    // A target wholly on the page goes through the image cache, keyed by path and size. The
    // clipped branch below scales afresh on each call.
    if (visible.contains(target)) {
        pass.canvas->drawImage(target.topLeft(), m_images.scaled(path, target.size()));
        return;
    }
    // Only the part that lands on the page is scaled: an image item metres wide costs no more
    // than the page.
    const QRect shown = target.intersected(visible);
    if (shown.isEmpty())
        return;
    // Source pixels per target pixel. For an image 400 wide drawn 1000 wide, the factor is 0.4,
    // and a visible part that starts 250 in and is 500 wide comes from source pixels 100 to 300.
    const qreal sx = qreal(image.width()) / target.width();
    const qreal sy = qreal(image.height()) / target.height();
    const QRectF source((shown.x() - target.x()) * sx, (shown.y() - target.y()) * sy, shown.width() * sx,
                        shown.height() * sy);
    // Rounding outwards keeps partly covered edge pixels but can step past the image, so the
    // result is cut back to it.
    const QRect sourcePixels = source.toAlignedRect().intersected(image.rect());
    if (sourcePixels.isEmpty())
        return;
    pass.canvas->drawImage(
        shown.topLeft(),
        image.copy(sourcePixels).scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void StyleRenderer::penReset(RenderPass &pass)
{
    // Only the brush colour is reset. penWidth deliberately survives in the pass, since the frame
    // of a later filled rectangle is drawn with it.
    pass.brushColour = Qt::white;
}

void StyleRenderer::lineDraw(RenderPass &pass, const ItemFields &item)
{
    const LineStyle style = lineStyle(item.view(LayoutField::LineStyle));
    const QColor colour = item.colour(LayoutField::LineColour);
    // An item skipped on the printer returns before penWidth is assigned, so the width of the last
    // shape actually handled stays in force.
    if (pass.options.printer && item.integer(LayoutField::LinePreviewOnly) == 1) {
        penReset(pass);
        return;
    }
    pass.penWidth =
        pass.lineWidth(item.integer(LayoutField::LineWidth, FieldLimits::kMaxLineWidth), isSolid(style));
    const QPoint a = pass.toPixel(item.mm(LayoutField::Left), item.mm(LayoutField::Top));
    const QPoint b = pass.toPixel(item.mm(LayoutField::Right), item.mm(LayoutField::Bottom));
    // The test comes after the fields have been read, so that styleCheck finds a bad width or
    // coordinate here. Moving it up would let such a record pass the check and fail halfway down
    // the printed page.
    if (!pass.canvas)
        return penReset(pass);
    pass.canvas->setPen(makePen(pass, style, colour, pass.penWidth));
    pass.canvas->drawLine(a, b);
    penReset(pass);
}

// Fields 1 to 8 of the line given: x1, y1, x2, y2, width, style, colour, preview-only flag.
void StyleRenderer::rectDraw(RenderPass &pass, const ItemFields &rect)
{
    // The fields of a line record, numbered from 1 instead of from 6.
    constexpr auto at = [](int lineField) { return lineField - (LayoutField::Left - 1); };
    // With the left edge as field 6, the line width, field 10 of a line record, is read from field
    // 5 here.
    const LineStyle style = lineStyle(rect.view(at(LayoutField::LineStyle)));
    const QColor colour = rect.colour(at(LayoutField::LineColour));
    if (pass.options.printer && rect.integer(at(LayoutField::LinePreviewOnly)) == 1) {
        penReset(pass);
        return;
    }
    pass.penWidth =
        pass.lineWidth(rect.integer(at(LayoutField::LineWidth), FieldLimits::kMaxLineWidth), isSolid(style));
    const QPoint a = pass.toPixel(rect.mm(at(LayoutField::Left)), rect.mm(at(LayoutField::Top)));
    const QPoint b = pass.toPixel(rect.mm(at(LayoutField::Right)), rect.mm(at(LayoutField::Bottom)));
    if (!pass.canvas)
        return penReset(pass);
    pass.canvas->setPen(makePen(pass, style, colour, pass.penWidth));
    // Four separate lines work with corners in either order, leave the inside unfilled and start
    // the dash pattern anew on each side.
    pass.canvas->drawLine(a.x(), a.y(), b.x(), a.y());
    pass.canvas->drawLine(a.x(), b.y(), b.x(), b.y());
    pass.canvas->drawLine(a.x(), a.y(), a.x(), b.y());
    pass.canvas->drawLine(b.x(), a.y(), b.x(), b.y());
    penReset(pass);
}

void StyleRenderer::rrectDraw(RenderPass &pass, const ItemFields &item)
{
    const LineStyle style = lineStyle(item.view(LayoutField::RoundRectStyle));
    const QColor colour = item.colour(LayoutField::RoundRectColour);
    const Qt::BrushStyle brush = brushStyle(item.view(LayoutField::RoundRectBrush));
    // Set before the preview-only test, but each way out of this drawer ends in penReset, so the
    // colour does not reach the next record.
    pass.brushColour = item.colour(LayoutField::RoundRectBrushColour);
    if (pass.options.printer && item.integer(LayoutField::RoundRectPreviewOnly) == 1) {
        penReset(pass);
        return;
    }
    pass.penWidth =
        pass.lineWidth(item.integer(LayoutField::RoundRectWidth, FieldLimits::kMaxLineWidth), isSolid(style));
    // Has to follow the assignment of penWidth, because an inside-frame outline is shrunk by it.
    const QRect rect = boundingRect(pass, item, style, pass.penWidth);
    const qreal ellipseW = qreal(Trunc(item.mm(LayoutField::CornerWidth) * pass.ppmY));
    const qreal ellipseH = qreal(Trunc(item.mm(LayoutField::CornerHeight) * pass.ppmY));
    if (!pass.canvas)
        return penReset(pass);
    pass.canvas->setPen(makePen(pass, style, colour, pass.penWidth));
    pass.canvas->setBrush(QBrush(pass.brushColour, brush));
    // The record gives the full size of the corner ellipse while Qt expects radii, so 40 pixels
    // become a radius of 20. AbsoluteSize makes Qt read them as lengths, not as percentages of the
    // rectangle.
    pass.canvas->drawRoundedRect(rect, ellipseW / 2, ellipseH / 2, Qt::AbsoluteSize);
    // The brush is cleared because later records share this canvas.
    pass.canvas->setBrush(Qt::NoBrush);
    penReset(pass);
}

void StyleRenderer::ellipseDraw(RenderPass &pass, const ItemFields &item)
{
    const LineStyle style = lineStyle(item.view(LayoutField::EllipseStyle));
    const QColor colour = item.colour(LayoutField::EllipseColour);
    const Qt::BrushStyle brush = brushStyle(item.view(LayoutField::EllipseBrush));
    pass.brushColour = item.colour(LayoutField::EllipseBrushColour);
    if (pass.options.printer && item.integer(LayoutField::EllipsePreviewOnly) == 1) {
        penReset(pass);
        return;
    }
    pass.penWidth =
        pass.lineWidth(item.integer(LayoutField::EllipseWidth, FieldLimits::kMaxLineWidth), isSolid(style));
    // As with the rounded rectangle, the pen width must be known before the outline is computed.
    const QRect rect = boundingRect(pass, item, style, pass.penWidth);
    if (!pass.canvas)
        return penReset(pass);
    pass.canvas->setPen(makePen(pass, style, colour, pass.penWidth));
    pass.canvas->setBrush(QBrush(pass.brushColour, brush));
    pass.canvas->drawEllipse(rect);
    pass.canvas->setBrush(Qt::NoBrush);
    penReset(pass);
}

// Handles arcs and chords alike up to the final call: both read the same fields, and the ellipse
// comes from the bounding rectangle while start and end only give directions from its centre.
void StyleRenderer::arcDraw(RenderPass &pass, const ItemFields &item, bool chord)
{
    const LineStyle style = lineStyle(item.view(LayoutField::ArcStyle));
    const QColor colour = item.colour(LayoutField::ArcColour);
    const Qt::BrushStyle brush = brushStyle(item.view(LayoutField::ArcBrush));
    pass.brushColour = item.colour(LayoutField::ArcBrushColour);
    if (pass.options.printer && item.integer(LayoutField::ArcPreviewOnly) == 1) {
        penReset(pass);
        return;
    }
    pass.penWidth =
        pass.lineWidth(item.integer(LayoutField::ArcWidth, FieldLimits::kMaxLineWidth), isSolid(style));
    const QRect rect = boundingRect(pass, item, style, pass.penWidth);
    // Start point: millimetres scaled by the vertical pixels per millimetre, no offset; end
    // point: device pixels as they stand.
    const QPointF start(qreal(Trunc(item.mm(LayoutField::StartX) * pass.ppmY)),
                        qreal(Trunc(item.mm(LayoutField::StartY) * pass.ppmY)));
    const QPointF end(item.integer(LayoutField::EndX), item.integer(LayoutField::EndY));
    if (!pass.canvas)
        return penReset(pass);
    // The points need not lie on the ellipse, since only their angle from its centre is used.
    const qreal startAngle = radialAngle(rect, start);
    qreal span = radialAngle(rect, end) - startAngle;
    // From 170 to -170 degrees the difference is -340, which becomes a span of 20 across the 180
    // degree mark; from 90 to 0 it is -90 and becomes 270.
    while (span <= 0)
        span += 360; // counter-clockwise; equal radials give the whole ellipse
    pass.canvas->setPen(makePen(pass, style, colour, pass.penWidth));
    // A chord is closed and can be filled; an arc is an open curve, so its brush is read but not
    // used. Qt takes both angles in sixteenths of a degree, so 90 degrees are passed as 1440.
    if (chord) {
        pass.canvas->setBrush(QBrush(pass.brushColour, brush));
        pass.canvas->drawChord(rect, qRound(startAngle * 16), qRound(span * 16));
        pass.canvas->setBrush(Qt::NoBrush);
    } else {
        pass.canvas->drawArc(rect, qRound(startAngle * 16), qRound(span * 16));
    }
    penReset(pass);
}

// Unlike the other filled shapes it does not set brushColour from its record but uses what the
// pass holds.
void StyleRenderer::fillrectDraw(RenderPass &pass, const ItemFields &item, int frameFlag)
{
    const Qt::BrushStyle brush = brushStyle(item.view(LayoutField::FillBrush));
    const QColor frameColour = item.colour(LayoutField::FillFrameColour);
    if (pass.options.printer && item.integer(LayoutField::FillPreviewOnly) == 1) {
        penReset(pass);
        return;
    }
    const QPoint a = pass.toPixel(item.mm(LayoutField::Left), item.mm(LayoutField::Top));
    const QPoint b = pass.toPixel(item.mm(LayoutField::Right), item.mm(LayoutField::Bottom));
    const QRect rect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
                     QSize(qAbs(b.x() - a.x()), qAbs(b.y() - a.y())));
    if (!pass.canvas)
        return penReset(pass);
    // The brush keeps the colour the canvas has at this moment (white after any shape).
    if (brush != Qt::NoBrush)
        pass.canvas->fillRect(rect, QBrush(pass.brushColour, brush));
    if (frameFlag == 1) {
        pass.canvas->setPen(makePen(pass, LineStyle::Solid, frameColour, pass.penWidth));
        pass.canvas->drawLine(a.x(), a.y(), b.x(), a.y());
        pass.canvas->drawLine(a.x(), b.y(), b.x(), b.y());
        pass.canvas->drawLine(a.x(), a.y(), a.x(), b.y());
        pass.canvas->drawLine(b.x(), a.y(), b.x(), b.y());
    }
    penReset(pass);
}

// Returns true for everything except an undecodable file, including items that are left out on
// purpose, so only a real failure stops the pass.
bool StyleRenderer::imageDraw(RenderPass &pass, const ItemFields &item, QString *unreadablePath)
{
    const FixedMm x = item.mm(LayoutField::Left);
    const FixedMm y = item.mm(LayoutField::Top);
    // For an image these two fields hold the width and height, not the opposite corner as they do
    // for the shapes.
    FixedMm w = item.mm(LayoutField::Right);
    FixedMm h = item.mm(LayoutField::Bottom);
    const int fit = item.integerOr(LayoutField::ImageFit, 0);
    const QString name = item.text(LayoutField::ImageFile);
    // The fallback of 1 makes an image preview-only unless its record says otherwise, so it stays
    // off the paper.
    const int previewOnly = item.integerOr(LayoutField::ImagePreviewOnly, 1);
    // Leaves before the frame as well, so an image without a name or held back from the printer
    // shows no frame.
    if (name.isEmpty() || (pass.options.printer && previewOnly == 1))
        return true;
    const QString path = imagePath(name, pass.options.styleFolder);
    QImage image;
    const ImageCache::Status status = m_images.load(path, &image);
    // Only Unreadable is an error. With any other status than Loaded no picture is drawn, yet the
    // frame below still is.
    if (status == ImageCache::Status::Unreadable) {
        *unreadablePath = path;
        return false;
    }
    // During a check the file has been loaded by now, which is what reveals a broken image; sizing
    // and scaling are needed only with a canvas.
    if (status == ImageCache::Status::Loaded && pass.canvas) {
        QSize size;
        // On a 600 dpi printer with a 96 dpi screen the factor is 6.25, so a picture 300 pixels
        // wide takes 1875 device pixels.
        if (fit == 0 || (w.isZero() && h.isZero())) {
            // Natural size: image pixels count as screen pixels.
            const FixedMm scaleX =
                pass.options.printer ? Round4(pass.options.dpiX, pass.options.screenDpiX) : pass.options.zoom;
            const FixedMm scaleY =
                pass.options.printer ? Round4(pass.options.dpiY, pass.options.screenDpiY) : pass.options.zoom;
            size = QSize(int(Trunc(FixedMm::fromInt(image.width()) * scaleX)),
                         int(Trunc(FixedMm::fromInt(image.height()) * scaleY)));
        } else {
            // At least one side is non-zero here. A width of 45 mm for an 800 x 600 picture gives
            // 33.75 mm, which becomes a height of 34 mm.
            FixedMm drawW = w;
            FixedMm drawH = h;
            // One side given: the other from the picture's proportions, rounded half up to whole mm.
            if (drawH.isZero() && image.width() > 0)
                drawH = FixedMm::fromInt(
                    Floor(Round4(w.raw() * image.height(), qint64(image.width()) * FixedMm::Scale) +
                          FixedMm::fromRaw(FixedMm::Scale / 2)));
            else if (drawW.isZero() && image.height() > 0)
                drawW = FixedMm::fromInt(
                    Floor(Round4(h.raw() * image.width(), qint64(image.height()) * FixedMm::Scale) +
                          FixedMm::fromRaw(FixedMm::Scale / 2)));
            size = QSize(int(Trunc(drawW * pass.ppmX)), int(Trunc(drawH * pass.ppmY)));
        }
        // A very small item can truncate to zero pixels; it is then not drawn, which also protects
        // the division in drawScaledImage.
        if (size.width() > 0 && size.height() > 0)
            drawScaledImage(pass, path, image, QRect(pass.toPixel(x, y), size));
    }
    if (item.text(LayoutField::Frame) == u"1") {
        // The frame uses the record's width and height, also for an image of natural size.
        const QString frame =
            u"%1;%2;%3;%4;0;実線;枠;0;0;"_s.arg(x.toText(), y.toText(), (x + w).toText(), (y + h).toText());
        // rectDraw wants corners, so left 10 and width 50 give a right edge of 60. The line width
        // 0 becomes 1 pixel in the preview; on the printer, with a 96 dpi preview, 4 * 96 / 144 =
        // 2.67 becomes 3.
        rectDraw(pass, ItemFields(frame));
    }
    return true;
}
