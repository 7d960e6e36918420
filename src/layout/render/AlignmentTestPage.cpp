/*
 * Prepares and draws a printer alignment page: sample texts for the form's empty items, and
 * rulers, crosshairs and a title on top. Paper::of measures the sheet, withSamples makes the sheet
 * to print, title words the caption, and drawMarks takes the measured paper and the caption. Each
 * mark is placed in millimetres from the paper's corner and goes through one PaperMapping, which
 * holds a RenderPass set up from the same options, so marks and form share one conversion to
 * pixels.
 */
#include "layout/render/AlignmentTestPage.h"

#include "layout/LayoutFields.h"
#include "layout/StyleSheet.h"
#include "layout/render/DeviceMetrics.h"
#include "layout/render/RenderOptions.h"
#include "layout/render/RenderPass.h"

#include <QFont>
#include <QPageLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLabelPoints = 6;
constexpr int kTitlePoints = 8;
// Tick lengths in tenths of a millimetre: every millimetre, every 5, every 10.
constexpr int kTickShort = 15;
constexpr int kTickMiddle = 25;
constexpr int kTickLong = 40;
constexpr int kCrossArmMm = 5;
constexpr int kCircleRadiusMm = 2;
constexpr int kTitleFromBottomMm = 8;

FixedMm tenths(qint64 value)
{
    return FixedMm::fromRaw(value * (FixedMm::Scale / 10));
}

// Rounds to the nearest 0.1 mm, so 209.97 becomes 2100 tenths, which is 210.0 mm.
FixedMm fromDouble(double mm)
{
    return tenths(qRound64(mm * 10));
}

// Maps paper millimetres to the page's device pixels through the printer pass's own mapping,
// calibration included, whole-form offset excluded (the marks belong to the paper, not the form).
class PaperMapping
{
public:
    PaperMapping(const RenderOptions &options, const AlignmentTestPage::Paper &paper) : m_paper(paper)
    {
        m_pass.options = options;
        m_pass.ppmX = pixelsPerMm(options.dpiX);
        m_pass.ppmY = pixelsPerMm(options.dpiY);
        // Calibration is applied for a printer canvas only; for others the pass keeps its own
        // defaults.
        if (options.printer)
            m_pass.applyCalibration(options.calibration);
    }
    // The render pass counts from the printable corner, so the unprintable margin comes off first.
    // With a 4 mm margin, the ruler line at 6 mm is handed over as 2 mm, and a mark inside the
    // margin becomes negative.
    int x(FixedMm paperX) const { return m_pass.toPixelX(paperX - m_paper.printableLeft); }
    int y(FixedMm paperY) const { return m_pass.toPixelY(paperY - m_paper.printableTop); }
    QPoint point(FixedMm paperX, FixedMm paperY) const { return QPoint(x(paperX), y(paperY)); }
    // Never less than one pixel, so thin lines survive low resolutions: 0.1 mm at 96 dpi is 0.38
    // pixels and would round to 0. The horizontal scale serves for both directions.
    int pixels(FixedMm length) const { return int(qMax<qint64>(1, Round(length * m_pass.ppmX))); }
    int fontPixels(int points) const { return m_pass.fontPixels(points); }

private:
    // Held by reference: the Paper must outlive the mapping, as the parameter of drawMarks does.
    const AlignmentTestPage::Paper &m_paper;
    RenderPass m_pass;
};

QFont markFont(int pixels)
{
    QFont font(u"ＭＳ ゴシック"_s);
    // Qt accepts only pixel sizes above zero, hence the lower limit of 1.
    font.setPixelSize(qMax(1, pixels));
    return font;
}

} // namespace

AlignmentTestPage::Paper AlignmentTestPage::Paper::of(const QPageLayout &layout)
{
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    // The margins are the distances between the two rectangles' top-left corners, not absolute
    // positions.
    return Paper{fromDouble(full.width()), fromDouble(full.height()), fromDouble(paint.left() - full.left()),
                 fromDouble(paint.top() - full.top())};
}

StyleSheet AlignmentTestPage::withSamples(const StyleSheet &sheet,
                                          const std::function<QString(int)> &sampleFor)
{
    StyleSheet copy = sheet;
    for (qsizetype i = 1; i < copy.size(); ++i) {
        const QString line = copy.line(i);
        if (line.isEmpty())
            break;
        const QStringList fields = line.split(u';');
        // Field numbers count from 1, list indexes from 0. value() yields an empty string past the
        // end, so a short line is skipped for its kind or counts as having no text, without an
        // index error.
        const QString kind = fields.value(LayoutField::Kind - 1);
        if (kind != u"char" && kind != u"data")
            continue;
        bool ok = false;
        const int number = fields.value(LayoutField::DataNumber - 1).trimmed().toInt(&ok);
        // Only a positive data number with an empty text field gets a sample; text already on the
        // sheet is never replaced.
        if (!ok || number <= 0 || !fields.value(LayoutField::TextValue - 1).isEmpty())
            continue;
        const QString sample = sampleFor(number);
        if (!sample.isEmpty())
            copy.setItemTextAt(i, sample);
    }
    return copy;
}

QString AlignmentTestPage::title(const QString &printerName, const RenderOptions &options)
{
    const PrinterCalibration &c = options.calibration;
    // Adds a plus sign to positive values only, so the direction of a shift is readable; zero
    // stays unsigned.
    const auto signedMm = [](FixedMm value) {
        return (value > FixedMm() ? u"+"_s : QString()) + value.toText();
    };
    // One arg() call with all values replaces the markers in a single pass, so a printer name that
    // contains "%2" is not itself filled in.
    return u"位置合わせテスト印刷　%1　プリンタ補正 左右 %2 mm・上下 %3 mm・倍率 %4‰／%5‰"_s.arg(
        printerName, signedMm(c.offsetX), signedMm(c.offsetY), QString::number(c.scaleXPermille),
        QString::number(c.scaleYPermille));
}

void AlignmentTestPage::drawMarks(QPainter &canvas, const RenderOptions &options, const Paper &paper,
                                  const QString &titleText)
{
    const PaperMapping map(options, paper);
    // Paired with restore() at the end, so the caller's pen, brush, font and render hints come
    // back unchanged.
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setRenderHint(QPainter::TextAntialiasing, true);
    QPen pen(Qt::black);
    pen.setWidth(map.pixels(tenths(1)));
    // A flat cap ends each line exactly at its end point; Qt's default square cap would lengthen
    // every tick by half the pen width.
    pen.setCapStyle(Qt::FlatCap);
    canvas.setPen(pen);
    canvas.setBrush(Qt::NoBrush);

    const FixedMm edge = FixedMm::fromInt(kRulerEdgeMm);
    const QFont label = markFont(map.fontPixels(kLabelPoints));
    canvas.setFont(label);
    const QFontMetrics metrics(label);
    const auto tick = [](int mm) {
        // Tens are tested first because they are multiples of 5 too: 20 gives 4 mm, 15 gives 2.5
        // mm, 7 gives 1.5 mm.
        return mm % 10 == 0 ? kTickLong : mm % 5 == 0 ? kTickMiddle : kTickShort;
    };

    // Along the top edge: ticks hang from the base line, numbers centred under the long ones.
    const int widthMm = int(Floor(paper.width));
    canvas.drawLine(map.point(FixedMm(), edge), map.point(paper.width, edge));
    // The last whole millimetre is included: a 215.9 mm wide paper gets ticks 0 to 215, while the
    // base line runs the full width.
    for (int mm = 0; mm <= widthMm; ++mm) {
        const FixedMm x = FixedMm::fromInt(mm);
        canvas.drawLine(map.point(x, edge), map.point(x, edge + tenths(tick(mm))));
        if (mm % 10 != 0 || mm < kFirstNumberMm)
            continue;
        const QString number = QString::number(mm);
        // Numbers start 4.5 mm below the base line, half a millimetre clear of the long ticks.
        const int top = map.y(edge + tenths(kTickLong + 5));
        const int w = metrics.horizontalAdvance(number);
        // The box is twice the number's width and starts one width left of the tick, so its
        // centre, and with it the number, falls on the tick.
        canvas.drawText(QRect(map.x(x) - w, top, 2 * w, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                        number);
    }
    // Along the left edge: ticks to the right of the base line, numbers centred beside them.
    const int heightMm = int(Floor(paper.height));
    canvas.drawLine(map.point(edge, FixedMm()), map.point(edge, paper.height));
    for (int mm = 0; mm <= heightMm; ++mm) {
        const FixedMm y = FixedMm::fromInt(mm);
        canvas.drawLine(map.point(edge, y), map.point(edge + tenths(tick(mm)), y));
        if (mm % 10 != 0 || mm < kFirstNumberMm)
            continue;
        const QString number = QString::number(mm);
        const int left = map.x(edge + tenths(kTickLong + 5));
        const int h = metrics.height();
        // Two text heights centred on the tick's pixel put the number level with it; the extra
        // width is spare room against clipping.
        canvas.drawText(QRect(left, map.y(y) - h, metrics.horizontalAdvance(number) + h, 2 * h),
                        Qt::AlignLeft | Qt::AlignVCenter, number);
    }

    // Crosshairs 20 mm in from each corner, each labelled with its position on the paper.
    const FixedMm inset = FixedMm::fromInt(kCrosshairInsetMm);
    const FixedMm arm = FixedMm::fromInt(kCrossArmMm);
    const FixedMm radius = FixedMm::fromInt(kCircleRadiusMm);
    // On 210 x 297 mm paper the centres are (20, 20), (190, 20), (20, 277) and (190, 277).
    for (const FixedMm cy : {inset, paper.height - inset}) {
        for (const FixedMm cx : {inset, paper.width - inset}) {
            canvas.drawLine(map.point(cx - arm, cy), map.point(cx + arm, cy));
            canvas.drawLine(map.point(cx, cy - arm), map.point(cx, cy + arm));
            canvas.drawEllipse(
                QRect(map.point(cx - radius, cy - radius), map.point(cx + radius, cy + radius)));
            const QString text = u"(%1, %2)"_s.arg(cx.toText(), cy.toText());
            const bool right = cx > paper.width / 2;
            const int w = metrics.horizontalAdvance(text);
            // Labels point inward so they stay on the paper: in the right half the text ends 1.5
            // mm before the centre, in the left half it starts 1.5 mm after it.
            const int x = right ? map.x(cx - tenths(15)) - w : map.x(cx + tenths(15));
            canvas.drawText(QRect(x, map.y(cy + tenths(15)), w, metrics.height()),
                            Qt::AlignLeft | Qt::AlignTop, text);
        }
    }

    // The title under the lower crosshairs, ending near the right edge: forms print least in
    // their lower right corner.
    if (!titleText.isEmpty()) {
        const QFont titleFont = markFont(map.fontPixels(kTitlePoints));
        canvas.setFont(titleFont);
        // Starts 30 mm from the left and ends at the ruler's distance from the right edge: 30 to
        // 204 mm on paper 210 mm wide.
        const int left = map.x(inset + arm + arm);
        const int right = map.x(paper.width - edge);
        const int top = map.y(paper.height - FixedMm::fromInt(kTitleFromBottomMm));
        // The width stays at least 1 on paper too narrow for the title, and the height leaves room
        // for one wrapped line.
        canvas.drawText(QRect(left, top, qMax(1, right - left), QFontMetrics(titleFont).height() * 2),
                        Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, titleText);
    }
    canvas.restore();
}
