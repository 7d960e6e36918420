#include "base/FixedMm.h"
#include "layout/FormPaper.h"
#include "layout/render/PageImage.h"
#include "layout/render/RenderPass.h"
#include "layout/render/StyleRenderer.h"
#include "layout/render/TextExtent.h"
#include "layout/render/TextItemDrawer.h"

#include "layout/render/FontSubstitutions.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Header = u"header;Ver1.1;0;0;0;0;401;100;"_s;

// Fills the options by hand, without a printer or paper. 96 dpi is zoom 1 and 105 dpi is a zoom of
// about 1.0938.
RenderOptions previewAt(int dpi)
{
    RenderOptions o;
    o.dpiX = o.dpiY = o.previewDpiX = dpi;
    o.zoom = Round4(dpi, 96);
    // The percentage is rounded from its own quotient: 105 dpi gives 10500 / 96 = 109.375, so 109.
    // The 64-bit product keeps a large resolution from overflowing.
    o.zoomPercent = int(Round(Round4(qint64(dpi) * 100, 96)));
    return o;
}

// Two resolutions meet here: dpi is that of the paper, while previewDpi sets the zoom.
// printerAt(600, 105) draws at 600 dpi and still carries zoom 1.0938.
RenderOptions printerAt(int dpi, int previewDpi)
{
    RenderOptions o = previewAt(dpi);
    o.printer = true;
    // previewAt has set this to the printer's resolution, so it has to be overwritten along with
    // the zoom.
    o.previewDpiX = previewDpi;
    o.zoom = Round4(previewDpi, 96);
    o.zoomPercent = int(Round(Round4(qint64(previewDpi) * 100, 96)));
    return o;
}

QImage render(const QStringList &items, const RenderOptions &options, QSize size = QSize(400, 300),
              std::optional<LayoutError> *error = nullptr, StyleRenderer *renderer = nullptr)
{
    StyleSheet sheet;
    sheet.setLines(QStringList{Header} + items);
    // The path need not exist. Its file name turns up in error messages, where
    // fieldErrorEndsThePass looks for it.
    sheet.setLayoutPath(u"/x/test.sle"_s);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Used unless the caller hands in a renderer. A test does that to keep the image cache over
    // several passes or to ask the renderer for its results afterwards.
    StyleRenderer own;
    const auto result = (renderer ? *renderer : own).styleDraw(painter, sheet, options);
    // Painting has to be finished before the image is read or returned.
    painter.end();
    // Written after a successful pass too, then as an empty optional, so one variable can serve
    // several calls in a row.
    if (error)
        *error = result;
    return image;
}

// Works for colours as well as black: pure red has a grey value of 87 and pure blue 39, while
// light antialiasing at the edge of a glyph stays above the limit.
bool isInk(QRgb pixel)
{
    return qGray(pixel) < 200;
}

// Columns (or rows) that carry ink anywhere.
QList<int> inkColumns(const QImage &image)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (isInk(image.pixel(x, y))) {
                columns << x;
                // One pixel is enough for a column. Scanning from left to right also leaves the
                // list sorted, which runStarts relies on.
                break;
            }
        }
    }
    return columns;
}

QList<int> inkRows(const QImage &image)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixel(x, y))) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

// The start of each run of consecutive numbers.
QList<int> runStarts(const QList<int> &values)
{
    QList<int> starts;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // A number starts a run unless it follows its predecessor directly: 37, 38, 39, 56 gives
        // 37 and 56.
        if (i == 0 || values.at(i) != values.at(i - 1) + 1)
            starts << values.at(i);
    }
    return starts;
}

// The extra argument changes fields by number, separated by bars: "17=1|18=-5" sets fields 17 and
// 18.
QString textItem(const QString &x, const QString &y, const QString &text, const QString &extra = {})
{
    // Defaults: Gothic 10 pt, horizontal, pitch 0, black, printed, no limit.
    QString line = u"0;201;0;0;char;%1;%2;0;0;0;0;0;0;ＭＳ ゴシック;10;;0;0;0;%3;0;0;"_s.arg(x, y, text);
    if (!extra.isEmpty()) {
        QStringList fields = line.split(u';');
        for (const QString &change : extra.split(u'|')) {
            // Field numbers count from 1 and list positions from 0, hence the subtraction below.
            // The record splits into 23 fields, the last one empty, so a higher number would be
            // out of range.
            const int field = change.section(u'=', 0, 0).toInt();
            // Takes all that follows the first equals sign, so a value may contain one itself. An
            // empty value, as in "23=", clears the field.
            fields[field - 1] = change.section(u'=', 1);
        }
        line = fields.join(u';');
    }
    return line;
}

} // namespace

// A slot ending in _data supplies the rows for the test of the same name, which then runs once per
// row.
class TestRenderer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void errorMessagesShowControlBytes();
    void fixedPoint_data();
    void fixedPoint();
    void rounding();
    void pixelPositions_data();
    void pixelPositions();
    void lineWidth_data();
    void lineWidth();
    void previewOnlyItems_data();
    void previewOnlyItems();
    void offsetRuleAndHeaderItem();
    void printerCalibration_data();
    void printerCalibration();
    void storedRectUsesLineFields();
    void negativePitch();
    void verticalPitchZero();
    void lengthLimit();
    void shadowOrder();
    void hiddenAtXZero();
    void steppingStopsAt256CodeUnits();
    void rotatedTextIgnoresStyle();
    void rotatedTextKeepsPhysicalSize();
    void imageSizing_data();
    void imageSizing();
    void imageCacheRereadsOnlyChangedFiles();
    void fieldErrorEndsThePass();
    void numberFieldsOutOfRange_data();
    void numberFieldsOutOfRange();
    void numberFieldsAtTheirLimits_data();
    void numberFieldsAtTheirLimits();
    void hugeImageScalesOnlyWhatIsShown();
    void unreadableImageEndsThePass();
    void pageImageSize();
    void outlinedAndGradientModes();
    void arcAndChord();
    void extent_data();
    void extent();
    void formPaperOnThePdfPrinter_data();
    void formPaperOnThePdfPrinter();
    void checkFindsWhatDrawingFails_data();
    void checkFindsWhatDrawingFails();
    void windowsFaceOfAChosenFamily_data();
    void windowsFaceOfAChosenFamily();
    void fitWidth_data();
    void fitWidth();
};

void TestRenderer::initTestCase()
{
    installFontSubstitutions();
}

void TestRenderer::fixedPoint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("written");
    // The raw value counts ten-thousandths: 12.5 x 10000 = 125000.
    QTest::newRow("decimal") << u"12.5"_s << true << qint64(125000) << u"12.5"_s;
    QTest::newRow("negative") << u"-3.25"_s << true << qint64(-32500) << u"-3.25"_s;
    QTest::newRow("blanks around") << u" 7 "_s << true << qint64(70000) << u"7"_s;
    QTest::newRow("fifth decimal rounds up") << u"1.23456"_s << true << qint64(12346) << u"1.2346"_s;
    // 0.00005 is half a unit and goes to the even 0; 0.00015 in the next row is one and a half
    // units and goes to the even 2.
    QTest::newRow("half to even, down") << u"0.00005"_s << true << qint64(0) << u"0"_s;
    QTest::newRow("half to even, up") << u"0.00015"_s << true << qint64(2) << u"0.0002"_s;
    // In the invalid rows the last two columns are fillers; the test does not read them.
    QTest::newRow("empty") << u""_s << false << qint64(0) << QString();
    QTest::newRow("comma") << u"1,5"_s << false << qint64(0) << QString();
    QTest::newRow("word") << u"abc"_s << false << qint64(0) << QString();
    QTest::newRow("exponent") << u"1e3"_s << false << qint64(0) << QString();
}

void TestRenderer::fixedPoint()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, raw);
    QFETCH(QString, written);
    const auto value = FixedMm::parse(text);
    QCOMPARE(value.has_value(), valid);
    // An empty optional must not be dereferenced, so value and text are compared for valid rows
    // alone.
    if (valid) {
        QCOMPARE(value->raw(), raw);
        QCOMPARE(value->toText(), written);
    }
}

void TestRenderer::rounding()
{
    // Round sends halves to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. One raw unit more
    // than 2.5 is enough for 3.
    QCOMPARE(Round(FixedMm::fromRaw(25000)), 2);
    QCOMPARE(Round(FixedMm::fromRaw(35000)), 4);
    QCOMPARE(Round(FixedMm::fromRaw(-25000)), -2);
    QCOMPARE(Round(FixedMm::fromRaw(25001)), 3);
    // Trunc cuts toward zero on both sides: -3.7 becomes -3, not -4.
    QCOMPARE(Trunc(FixedMm::fromRaw(-37000)), -3);
    QCOMPARE(Trunc(FixedMm::fromRaw(37999)), 3);
    // 96 / 25.4 is 3.7795 after four decimals. Expected positions throughout these tests are built
    // on this rounded factor.
    QCOMPARE(pixelsPerMm(96).raw(), 37795);
    QCOMPARE(pixelsPerMm(600).raw(), 236220);
    // 10.6 x 3.7795 = 40.0627, the reason why 10.6 mm falls on pixel 40.
    QCOMPARE((FixedMm::fromRaw(106000) * pixelsPerMm(96)).raw(), 400627);
    // previewSize: zoom 110 % on a 96 dpi screen draws at 105 dpi.
    DeviceMetrics metrics = DeviceMetrics::forPaper(180, 114);
    const PreviewGeometry geometry = previewSize(metrics, 110);
    QCOMPARE(geometry.previewDpiX, 105);
    // The size follows the zoom and not the truncated resolution: 180 mm is 680 pixels at 96 dpi,
    // times 1.1 is 748. At 105 dpi it would be 744.
    QCOMPARE(geometry.paperSize, QSize(748, 474));
}

void TestRenderer::pixelPositions_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("column");
    QTest::newRow("10 mm at 96 dpi") << u"10"_s << 96 << 37;
    QTest::newRow("10.6 mm at 96 dpi") << u"10.6"_s << 96 << 40;
    // 105 dpi is 4.1339 pixels per mm, so 10 mm is 41.3. At 300 dpi it is 118.1.
    QTest::newRow("10 mm at 105 dpi") << u"10"_s << 105 << 41;
    QTest::newRow("10 mm at 300 dpi") << u"10"_s << 300 << 118;
}

void TestRenderer::pixelPositions()
{
    QFETCH(QString, x);
    QFETCH(int, dpi);
    QFETCH(int, column);
    // The placeholder for x occurs twice and one arg call fills both, which makes the rule
    // vertical. Width 0 in the preview gives a single column.
    const QImage image = render({u"0;0;0;0;line;%1;1;%1;20;0;実線;0;0;"_s.arg(x)}, previewAt(dpi));
    QCOMPARE(inkColumns(image), QList<int>{column});
}

void TestRenderer::lineWidth_data()
{
    QTest::addColumn<bool>("printer");
    QTest::addColumn<int>("previewDpi");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("pixels");
    QTest::newRow("width 0 in the preview") << false << 96 << 0 << u"実線"_s << 1;
    QTest::newRow("width 3 at 96 dpi") << false << 96 << 3 << u"実線"_s << 2;
    QTest::newRow("width 10 at 96 dpi") << false << 96 << 10 << u"実線"_s << 7;
    QTest::newRow("width 0 on a printer, preview 105 dpi") << true << 105 << 0 << u"実線"_s << 3;
    QTest::newRow("width 2 on a printer, preview 96 dpi") << true << 96 << 2 << u"実線"_s << 4;
    // Dashed and dotted rules stay one pixel thick whatever their width says, in the preview as on
    // a printer.
    QTest::newRow("dashed width 10") << false << 96 << 10 << u"破線"_s << 1;
    QTest::newRow("dotted width 10 on a printer") << true << 96 << 10 << u"点線"_s << 1;
    // Same 2 pixels as the solid rule of width 3 above.
    QTest::newRow("inside frame counts as solid") << false << 96 << 3 << u"立体線"_s << 2;
}

void TestRenderer::lineWidth()
{
    QFETCH(bool, printer);
    QFETCH(int, previewDpi);
    QFETCH(int, width);
    QFETCH(QString, style);
    QFETCH(int, pixels);
    // The printer's own resolution is held at 96 dpi, so the printer rows differ in the preview
    // resolution and the width alone.
    const RenderOptions options = printer ? printerAt(96, previewDpi) : previewAt(previewDpi);
    // A horizontal line at y = 20 mm from x = 5 to 60 mm: its thickness in a middle column.
    const QImage image = render({u"0;0;0;0;line;5;20;60;20;%1;%2;0;0;"_s.arg(width).arg(style)}, options);
    // The rule is horizontal, so the number of inked rows is its thickness, and the gaps of a
    // dashed rule do not matter.
    QCOMPARE(inkRows(image).size(), pixels);
}

void TestRenderer::previewOnlyItems_data()
{
    QTest::addColumn<QString>("item");
    // The last value of each record here is 1, which keeps the item off paper. For a text this is
    // field 21.
    QTest::newRow("line") << u"0;0;0;0;line;5;5;50;5;0;実線;0;1;"_s;
    QTest::newRow("rrect") << u"0;0;0;0;rrect;5;5;50;30;2;2;0;実線;0;枠;0;1;"_s;
    QTest::newRow("Ellipse") << u"0;0;0;0;Ellipse;5;5;50;30;0;実線;0;枠;0;1;"_s;
    QTest::newRow("Arc") << u"0;0;0;0;Arc;5;5;50;30;0;0;0;0;0;実線;0;枠;0;1;"_s;
    QTest::newRow("Chord") << u"0;0;0;0;Chord;5;5;50;30;0;0;0;0;0;実線;0;塗潰;0;1;"_s;
    QTest::newRow("fillrect") << u"1;0;0;0;fillrect;5;5;50;30;枠;0;0;1;"_s;
    QTest::newRow("rect") << u"0;0;0;0;rect;5;5;50;30;0;実線;0;1;"_s;
    QTest::newRow("text") << textItem(u"10"_s, u"10"_s, u"見本"_s, u"21=1"_s);
}

void TestRenderer::previewOnlyItems()
{
    QFETCH(QString, item);
    std::optional<LayoutError> error;
    const QImage preview = render({item}, previewAt(96), QSize(400, 300), &error);
    QVERIFY2(!error, error ? qPrintable(error->message()) : "");
    // Proves that the item does draw something; otherwise the empty printout below would show
    // nothing.
    QVERIFY(!inkColumns(preview).isEmpty());
    const QImage printed = render({item}, printerAt(96, 96), QSize(400, 300), &error);
    QVERIFY(!error);
    QVERIFY(inkColumns(printed).isEmpty());
}

void TestRenderer::offsetRuleAndHeaderItem()
{
    const QStringList items{u"0;0;0;0;line;10;1;10;5;0;実線;0;0;"_s, u"0;0;0;0;header;"_s,
                            u"0;0;0;0;line;10;10;10;15;0;実線;0;0;"_s};
    RenderOptions preview = previewAt(96);
    preview.offsetXMm = 5;
    const QImage image = render(items, preview);
    // Before the "header" item the preview ignores the offset; after it, it applies.
    QCOMPARE(inkColumns(image.copy(0, 0, 400, 20)), QList<int>{37});
    // Row 37 is 10 mm, where the second rule starts. Its x is (10 + 5) x 3.7795 = 56.69, so column
    // 56.
    QCOMPARE(inkColumns(image.copy(0, 37, 400, 20)), QList<int>{56});
    preview.offsetInPreview = true;
    // With the offset shown, both rules stand in column 56 and column 37 is empty.
    QCOMPARE(inkColumns(render(items, preview)), QList<int>{56});
    RenderOptions printer = printerAt(96, 96);
    printer.offsetXMm = 5;
    const QList<int> printed = inkColumns(render(items, printer));
    QCOMPARE(runStarts(printed).size(), 1);
    // On a printer the offset holds from the first item on. A rule of width 0 is 3 pixels thick
    // there, so one run of 3 columns around 56 shows that both rules coincide.
    QVERIFY(printed.contains(56) && printed.size() == 3);
}

void TestRenderer::printerCalibration_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<int>("scaleX");
    QTest::addColumn<int>("scaleY");
    QTest::newRow("none") << u"0"_s << u"0"_s << 1000 << 1000;
    QTest::newRow("tenths") << u"1.5"_s << u"-0.7"_s << 1000 << 1000;
    QTest::newRow("limits") << u"-50"_s << u"50"_s << 1000 << 1000;
    // Scales are in thousandths: 990 shrinks by one percent and 1010 stretches by one.
    QTest::newRow("scale") << u"0"_s << u"0"_s << 990 << 1010;
    QTest::newRow("offset and scale") << u"2.3"_s << u"-1.1"_s << 1004 << 996;
}

void TestRenderer::printerCalibration()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(int, scaleX);
    QFETCH(int, scaleY);
    // Two vertical rules at 10 and 40 mm, a horizontal one at 10 mm; a header item between
    // them sets the whole-form offset again: the calibration stays in force after it.
    const QStringList items{u"0;0;0;0;line;10;30;10;40;0;実線;0;0;"_s, u"0;0;0;0;header;"_s,
                            u"0;0;0;0;line;40;30;40;40;0;実線;0;0;"_s,
                            u"0;0;0;0;line;50;10;60;10;0;実線;0;0;"_s};
    const PrinterCalibration calibration{*FixedMm::parse(x), *FixedMm::parse(y), scaleX, scaleY};
    RenderOptions printer = printerAt(600, 96);
    printer.offsetXMm = 3;
    printer.offsetYMm = 2;
    printer.calibration = calibration;
    // Room for 50 mm either way: the image starts 55 mm left of and above the printable area.
    const QSize size(4100, 3600);
    // In the "limits" row the rule at 10 mm lands at 10 + 3 - 50 = -37 mm, 874 pixels left of the
    // origin. Shifted by 1300 it is at column 426 and can be measured.
    const QPoint origin(1300, 1300);
    StyleSheet sheet;
    sheet.setLines(QStringList{Header} + items);
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(origin);
    StyleRenderer renderer;
    QVERIFY(!renderer.styleDraw(painter, sheet, printer));
    painter.end();

    // Where the pass puts a position: offset, calibration, then the scaled resolution, truncated.
    const FixedMm ppmX = pixelsPerMm(600) * FixedMm::ratio(scaleX, 1000);
    const FixedMm ppmY = pixelsPerMm(600) * FixedMm::ratio(scaleY, 1000);
    const auto column = [&](int mm) {
        // Truncate first, add the origin afterwards. Trunc goes toward zero, so for a position
        // left of the printable area the reverse order could end one pixel off.
        return int(Trunc((FixedMm::fromInt(3 + mm) + calibration.offsetX) * ppmX)) + origin.x();
    };
    const auto row = [&](int mm) {
        return int(Trunc((FixedMm::fromInt(2 + mm) + calibration.offsetY) * ppmY)) + origin.y();
    };
    // The middle of each rule (3 pixels wide at this resolution).
    const auto middles = [](const QList<int> &ink) {
        QList<int> result;
        for (qsizetype i = 0; i < ink.size(); ++i) {
            // Follows one run to its end: ink at 425, 426 and 427 gives the middle 426.
            qsizetype end = i;
            while (end + 1 < ink.size() && ink.at(end + 1) == ink.at(end) + 1)
                ++end;
            result << (ink.at(i) + ink.at(end)) / 2;
            // Jump to the end of the run; the loop's own increment then moves on to the next one.
            i = end;
        }
        return result;
    };
    // Below 20 mm there are just the two vertical rules, which run from 30 to 40 mm.
    const QList<int> columns =
        middles(inkColumns(image.copy(0, row(20), size.width(), size.height() - row(20))));
    // Right of 45 mm just the horizontal rule from 50 to 60 mm remains.
    const QList<int> rows =
        middles(inkRows(image.copy(column(45), 0, size.width() - column(45), size.height())));
    QCOMPARE(columns, (QList<int>{column(10), column(40)}));
    QCOMPARE(rows, QList<int>{row(10)});
    // Against the physical length: within a pixel of millimetres x 600 / 25.4 x scale.
    const double physical = (43 + x.toDouble()) * 600 / 25.4 * scaleX / 1000;
    // 43 mm is the rule at 40 mm plus the offset of 3 mm. One pixel of tolerance covers the
    // truncation and the four-decimal factors.
    QVERIFY2(qAbs(columns.at(1) - origin.x() - physical) <= 1.0, qPrintable(QString::number(columns.at(1))));

    // The preview never shows it, even with the offset shown.
    RenderOptions preview = previewAt(96);
    preview.offsetInPreview = true;
    preview.offsetXMm = 3;
    const QImage plain = render(items, preview);
    preview.calibration = calibration;
    QCOMPARE(render(items, preview), plain);
}

void TestRenderer::storedRectUsesLineFields()
{
    const QImage image = render({u"0;0;0;0;rect;10;10;20;20;0;実線;0;0;"_s}, previewAt(96));
    // The top and bottom edges ink each column between the sides, so a single run starts at 37.
    // The right side is 20 mm or 75.59 pixels, hence column 75 and nothing in 76.
    QCOMPARE(runStarts(inkColumns(image)), (QList<int>{37}));
    QVERIFY(inkColumns(image).contains(75));
    QVERIFY(!inkColumns(image).contains(76));
}

void TestRenderer::negativePitch()
{
    // "ABC" at x = 50 with pitch -5: cells at 35, 40 and 45 mm.
    const QImage image = render({textItem(u"50"_s, u"10"_s, u"■■■"_s, u"18=-5"_s)}, previewAt(96));
    const QList<int> columns = inkColumns(image);
    QVERIFY(!columns.isEmpty());
    // A 10-point glyph is about 3.5 mm wide, so steps of 5 mm leave gaps and the three cells can
    // be counted as runs.
    QCOMPARE(runStarts(columns).size(), 3);
    QVERIFY(columns.first() >= 132 && columns.first() <= 134);                   // 35 mm = 132 px
    QVERIFY(runStarts(columns).at(1) >= 151 && runStarts(columns).at(1) <= 153); // 40 mm
    QVERIFY(columns.last() < 189);                                               // nothing past 50 mm
}

void TestRenderer::verticalPitchZero()
{
    // Vertical, pitch 0, size 10: 5 mm per character (y = 10, 15, 20 mm: pixels 37, 56, 75), all
    // at the same x; each glyph sits the same way in its cell.
    const QImage image =
        render({textItem(u"20"_s, u"10"_s, u"■■■"_s, u"17=1"_s)}, previewAt(96), QSize(300, 200));
    const QList<int> starts = runStarts(inkRows(image));
    QCOMPARE(starts.size(), 3);
    // The glyph need not fill its cell to the edge. The first distance is measured and the other
    // two must equal it.
    const int inset = starts.at(0) - 37;
    QVERIFY(inset >= 0 && inset <= 3);
    QCOMPARE(starts.at(1) - 56, inset);
    QCOMPARE(starts.at(2) - 75, inset);
    const QList<int> columns = inkColumns(image);
    QVERIFY(columns.first() >= 75 && columns.last() < 75 + 20);
}

void TestRenderer::lengthLimit()
{
    // Field 22 limits the number of characters drawn.
    const QImage limited = render({textItem(u"10"_s, u"10"_s, u"1234567"_s, u"22=3"_s)}, previewAt(96));
    const QImage expected = render({textItem(u"10"_s, u"10"_s, u"123"_s)}, previewAt(96));
    QCOMPARE(limited, expected);
    // Guards against a pass in which the unlimited text would look the same as the limited one.
    QVERIFY(limited != render({textItem(u"10"_s, u"10"_s, u"1234567"_s)}, previewAt(96)));
}

void TestRenderer::shadowOrder()
{
    // A grey copy 0.5 mm right and below, then the black text over it; the main text has its
    // own limit (field 23).
    const QImage shadowed =
        render({textItem(u"10"_s, u"10"_s, u"影付き文字"_s, u"10=0.5|11=0.5|13=8421504|19=0|23=2"_s)},
               previewAt(300), QSize(800, 300));
    // The shadow shows all five characters, because field 22 is 0, while field 23 cuts the black
    // text to two. The grey copy is listed first because later items cover earlier ones.
    const QImage byHand = render({textItem(u"10.5"_s, u"10.5"_s, u"影付き文字"_s, u"19=8421504"_s),
                                  textItem(u"10"_s, u"10"_s, u"影付"_s)},
                                 previewAt(300), QSize(800, 300));
    QCOMPARE(shadowed, byHand);
    // A shadowed item without field 23 fails after its shadow has been drawn.
    QString item = textItem(u"10"_s, u"10"_s, u"影"_s, u"10=0.5|11=0.5|13=8421504"_s);
    // Without its last semicolon the record ends at field 22, so field 23 is absent.
    item.chop(1);
    std::optional<LayoutError> error;
    const QImage partial = render({item}, previewAt(300), QSize(800, 300), &error);
    QVERIFY(error);
    QCOMPARE(error->field, 23);
    // The image holds the shadow alone, since what was drawn before the error is kept.
    QCOMPARE(partial, render({textItem(u"10.5"_s, u"10.5"_s, u"影"_s, u"19=8421504"_s)}, previewAt(300),
                             QSize(800, 300)));
    // A value written into a shadowed item keeps its field 23, so it still draws.
    StyleSheet sheet;
    // The appended "0;" becomes field 23. The item is given data number 41 so that setItemText can
    // find it.
    sheet.setLines(
        {Header, textItem(u"10"_s, u"10"_s, QString(), u"2=41|10=0.5|11=0.5|13=8421504"_s) + u"0;"_s});
    sheet.setItemText(41, u"\\1000"_s);
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    // No error means that field 23 survived the new text. The image is not filled because its
    // pixels are not looked at.
    QVERIFY(!StyleRenderer().styleDraw(painter, sheet, previewAt(96)));
}

void TestRenderer::hiddenAtXZero()
{
    // The second text has a shadow offset of 1 mm, and the shadow has to vanish with its item. Its
    // field 23 is given so that the pass is not ended by a missing limit. The third has a visible
    // position but no text.
    const QImage image = render({textItem(u"0"_s, u"20"_s, u"見えない"_s),
                                 textItem(u"0"_s, u"20"_s, u"影も"_s, u"10=1|11=1|23=0"_s),
                                 textItem(u"20"_s, u"20"_s, QString())},
                                previewAt(96));
    QVERIFY(inkColumns(image).isEmpty());
}

void TestRenderer::steppingStopsAt256CodeUnits()
{
    // A surrogate pair that begins at code unit 255 is still drawn; nothing after it.
    const QString text = QString(255, u'A') + u"𠮷"_s + QString(44, u'B');
    // 255 letters occupy code units 0 to 254 and the pair takes 255 and 256, which makes 256
    // characters. The 44 letters after it are dropped.
    QCOMPARE(TextItemDrawer::characters(text).size(), 256);
    QCOMPARE(TextItemDrawer::characters(text).last(), u"𠮷"_s);
    // A pitch of 0.5 mm keeps 256 characters within about 128 mm or 484 pixels, so the end of the
    // text is still on the image.
    const QImage all = render({textItem(u"1"_s, u"1"_s, text, u"18=0.5"_s)}, previewAt(96), QSize(600, 60));
    // 257 code units keep the surrogate pair whole; 256 would split it.
    const QImage first =
        render({textItem(u"1"_s, u"1"_s, text.left(257), u"18=0.5"_s)}, previewAt(96), QSize(600, 60));
    QCOMPARE(all, first);
}

void TestRenderer::rotatedTextIgnoresStyle()
{
    // Field 12 is the angle and field 16 the style. The bold setting must make no difference once
    // the text is turned.
    const QImage bold = render({textItem(u"20"_s, u"60"_s, u"ABCDEF"_s, u"12=90|16=太字"_s)}, previewAt(96));
    const QImage plain = render({textItem(u"20"_s, u"60"_s, u"ABCDEF"_s, u"12=90"_s)}, previewAt(96));
    QCOMPARE(bold, plain);
    // Rotated 90 degrees counter-clockwise: taller than wide, above the item's y.
    const QList<int> rows = inkRows(plain);
    const QList<int> columns = inkColumns(plain);
    QVERIFY(rows.size() > columns.size() * 2);
    QVERIFY(rows.last() <= int(Trunc(FixedMm::fromInt(60) * pixelsPerMm(96))));
}

void TestRenderer::rotatedTextKeepsPhysicalSize()
{
    // The same item on the preview (96 dpi, zoom 100 %) and on a 600 dpi printer covers the
    // same length on paper.
    const QString item = textItem(u"20"_s, u"70"_s, u"■■■■"_s, u"12=90|15=24"_s);
    // Both images cover more than 70 mm in height, so the text rising from y = 70 mm fits in
    // either.
    const QImage preview = render({item}, previewAt(96), QSize(200, 300));
    RenderOptions printer = printerAt(600, 96);
    const QImage paper = render({item}, printer, QSize(1200, 1800));
    const QList<int> previewRows = inkRows(preview);
    const QList<int> paperRows = inkRows(paper);
    // First and last row both belong to the text, hence the added one.
    const qreal previewMm = (previewRows.last() - previewRows.first() + 1) * 25.4 / 96;
    const qreal paperMm = (paperRows.last() - paperRows.first() + 1) * 25.4 / 600;
    // One preview pixel is 0.26 mm and the four 24-point characters are about 34 mm long, so 3 %
    // allows for a few pixels but not for a wrong scale.
    QVERIFY2(qAbs(previewMm - paperMm) < previewMm * 0.03,
             qPrintable(u"%1 %2"_s.arg(previewMm).arg(paperMm)));
}

void TestRenderer::imageSizing_data()
{
    QTest::addColumn<QString>("fit");
    QTest::addColumn<QString>("w");
    QTest::addColumn<QString>("h");
    QTest::addColumn<QSize>("pixels");
    // A 400 x 100 picture at 96 dpi (3.7795 px/mm).
    QTest::newRow("40 x 0 mm: height from the proportions") << u"1"_s << u"40"_s << u"0"_s << QSize(151, 37);
    // The width comes from the exact proportion: 80 mm is 302.36 pixels. Four times the truncated
    // height of 75 would give 300.
    QTest::newRow("0 x 20 mm: width from the proportions") << u"1"_s << u"0"_s << u"20"_s << QSize(302, 75);
    QTest::newRow("both given: stretched") << u"1"_s << u"30"_s << u"30"_s << QSize(113, 113);
    // With the flag off the 30 x 30 mm of the record are ignored and one picture pixel is one
    // device pixel.
    QTest::newRow("fit flag 0: natural size") << u"0"_s << u"30"_s << u"30"_s << QSize(400, 100);
}

void TestRenderer::imageSizing()
{
    QFETCH(QString, fit);
    QFETCH(QString, w);
    QFETCH(QString, h);
    QFETCH(QSize, pixels);
    QTemporaryDir dir;
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir.filePath(u"pic.png"_s)));
    RenderOptions options = previewAt(96);
    options.styleFolder = dir.path();
    // A name from another machine falls back to the style folder.
    const QImage image = render({u"0;0;0;0;image;10;10;%1;%2;%3;0;0;C:\\forms\\pic.png;0;"_s.arg(w, h, fit)},
                                options, QSize(500, 200));
    const QList<int> columns = inkColumns(image);
    const QList<int> rows = inkRows(image);
    QCOMPARE(columns.first(), 37);
    QCOMPARE(rows.first(), 37);
    // The picture is filled with one colour, so counting inked columns and rows gives its drawn
    // size.
    QCOMPARE(QSize(int(columns.size()), int(rows.size())), pixels);
    // Printed only when the flag says so; an empty flag means preview only.
    QVERIFY(inkColumns(render(
                           {u"0;0;0;0;image;10;10;%1;%2;%3;0;0;pic.png;;"_s.arg(w, h, fit)},
                           [&] {
                               // The options are built inside the call because the style folder
                               // must be set for a printer too; otherwise the picture could be
                               // missing for another reason than the empty flag.
                               RenderOptions p = printerAt(96, 96);
                               p.styleFolder = dir.path();
                               return p;
                           }(),
                           QSize(500, 200)))
                .isEmpty());
}

void TestRenderer::imageCacheRereadsOnlyChangedFiles()
{
    QTemporaryDir dir;
    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString path = dir.filePath(u"pic.png"_s);
    QVERIFY(picture.save(path));
    RenderOptions options = previewAt(96);
    options.styleFolder = dir.path();
    // The cache belongs to the renderer, so the same one has to be passed to all three calls.
    StyleRenderer renderer;
    const QStringList items{u"1;0;0;0;image;10;10;0;0;0;0;0;pic.png;1;"_s};
    render(items, options, QSize(100, 100), nullptr, &renderer);
    render(items, options, QSize(100, 100), nullptr, &renderer);
    // Two passes and one decode: the second pass took the picture from the cache.
    QCOMPARE(renderer.imageCache().decodeCount(), 1);
    picture.fill(Qt::green);
    QVERIFY(picture.save(path, "PNG"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Both saves may fall within the same tick of the file system's clock. Moving the modification
    // time ten seconds ahead makes the change certain to be seen.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    file.close();
    const QImage image = render(items, options, QSize(100, 100), nullptr, &renderer);
    QCOMPARE(renderer.imageCache().decodeCount(), 2);
    // The picture keeps its natural 40 x 10 pixels from (37, 37), so pixel (40, 40) lies inside it
    // and shows the new colour.
    QCOMPARE(QColor(image.pixel(40, 40)), QColor(Qt::green));
}

void TestRenderer::fieldErrorEndsThePass()
{
    std::optional<LayoutError> error;
    const QImage image =
        render({u"0;0;0;0;line;10;1;10;5;0;実線;0;0;"_s, textItem(u"20"_s, u"20"_s, u"x"_s, u"15=大"_s),
                u"0;0;0;0;line;30;1;30;5;0;実線;0;0;"_s},
               previewAt(96), QSize(400, 300), &error);
    QVERIFY(error);
    QCOMPARE(error->lineNumber, 3);
    QCOMPARE(error->field, 15);
    QCOMPARE(error->value, u"大"_s);
    QVERIFY(error->message().contains(u"test.sle"_s));
    QVERIFY(error->message().contains(u"3行目"_s));
    // The item before it stays drawn; the one after it is not.
    QCOMPARE(inkColumns(image), QList<int>{37});
    // Fields read with a default never fail.
    render({u"0;0;0;0;line;10;1;10;5;0;実線;赤;0;"_s}, previewAt(96), QSize(100, 100), &error);
    // The word stands in field 12, which has a default to fall back on, so the pass completes.
    QVERIFY(!error);
    // A stored rectangle reports its own field numbers.
    render({u"0;0;0;0;rect;10;1;x;5;0;実線;0;0;"_s}, previewAt(96), QSize(100, 100), &error);
    QVERIFY(error);
    QCOMPARE(error->field, 8);
}

namespace {

// Every kind with the number fields it reads, each field with the limit class it belongs to.
struct NumberFields
{
    QString line;
    QList<std::pair<int, char>> fields; // m: millimetres, s: font size, a: angle, w: line width, i: integer
};

QList<NumberFields> numberFieldTemplates()
{
    // Each record must draw without error as it stands, so that a failure comes from the field a
    // test changes. Fields read with a default, such as field 12 of a line, are left out because
    // they raise no error.
    return {
        {u"0;0;0;0;line;1;1;20;20;1;実線;0;0;"_s,
         {{6, 'm'}, {7, 'm'}, {8, 'm'}, {9, 'm'}, {10, 'w'}, {13, 'i'}}},
        {u"0;0;0;0;rect;1;1;20;20;1;実線;0;0;"_s,
         {{6, 'm'}, {7, 'm'}, {8, 'm'}, {9, 'm'}, {10, 'w'}, {13, 'i'}}},
        {u"0;0;0;0;rrect;1;1;20;20;2;2;1;実線;0;水平;0;0;"_s,
         {{6, 'm'}, {7, 'm'}, {8, 'm'}, {9, 'm'}, {10, 'm'}, {11, 'm'}, {12, 'w'}, {17, 'i'}}},
        {u"0;0;0;0;Ellipse;1;1;20;20;1;実線;0;水平;0;0;"_s,
         {{6, 'm'}, {7, 'm'}, {8, 'm'}, {9, 'm'}, {10, 'w'}, {15, 'i'}}},
        {u"0;0;0;0;Chord;1;1;20;20;1;1;30;30;1;実線;0;水平;0;0;"_s,
         {{6, 'm'},
          {7, 'm'},
          {8, 'm'},
          {9, 'm'},
          {10, 'm'},
          {11, 'm'},
          {12, 'i'},
          {13, 'i'},
          {14, 'w'},
          {19, 'i'}}},
        {u"0;0;0;0;fillrect;1;1;20;20;CrossBrush;0;0;0;"_s,
         {{1, 'i'}, {6, 'm'}, {7, 'm'}, {8, 'm'}, {9, 'm'}, {13, 'i'}}},
        {u"0;0;0;0;char;5;5;20;9;0.5;0.5;0;0;ＭＳ 明朝;10;;0;1;0;文字;0;0;0;"_s,
         {{6, 'm'},
          {7, 'm'},
          {8, 'm'},
          {9, 'm'},
          {10, 'm'},
          {11, 'm'},
          {12, 'a'},
          {15, 's'},
          {17, 'i'},
          {18, 'm'},
          {21, 'i'},
          {22, 'i'},
          {23, 'i'}}},
        {u"0;0;0;0;image;1;1;20;20;1;0;0;pic.png;0;"_s,
         {{6, 'm'}, {7, 'm'}, {8, 'm'}, {9, 'm'}, {10, 'i'}, {14, 'i'}}},
    };
}

QString withField(const QString &line, int field, const QString &value)
{
    // The field must exist in the record; the index is not checked.
    QStringList fields = line.split(u';');
    fields[field - 1] = value;
    return fields.join(u';');
}

QString limitOf(char kind, bool negative)
{
    // The limits are taken from FieldLimits and not written out, so the rows follow when a limit
    // changes. A letter that is none of the four named ones counts as an integer.
    const qint64 limit = kind == 'm'   ? FieldLimits::kMaxMm
                         : kind == 's' ? FieldLimits::kMaxFontPoints
                         : kind == 'a' ? FieldLimits::kMaxAngle
                         : kind == 'w' ? FieldLimits::kMaxLineWidth
                                       : FieldLimits::kMaxInteger;
    return QString::number(negative ? -limit : limit);
}

// A picture for the image items, in a folder of its own.
QString pictureFolder()
{
    // Static, so the folder lives until the program ends and the picture is written once, on the
    // first call. The folder is declared first because the lambda saves into it.
    static QTemporaryDir dir;
    static const bool saved = [] {
        QImage picture(400, 100, QImage::Format_RGB32);
        picture.fill(Qt::red);
        return picture.save(dir.filePath(u"pic.png"_s));
    }();
    // The variable exists to run the lambda; this silences the warning about its value not being
    // used.
    Q_UNUSED(saved);
    return dir.path();
}

} // namespace

void TestRenderer::numberFieldsOutOfRange_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("field");
    for (const NumberFields &kind : numberFieldTemplates()) {
        for (const auto &[field, limit] : kind.fields) {
            // Appending a digit gives ten times the limit plus one: a limit of 500 would become
            // 5001.
            const QString over = limitOf(limit, false) + u"1"_s;
            const QString name = kind.line.section(u';', 4, 4);
            // For millimetres the first value is replaced by 10000.0001, the smallest step above
            // 10000 that the fixed-point type can hold, so the edge itself is tested.
            const bool isMm = limit == 'm';
            // Besides both sides of the limit: the smallest 32-bit integer, whose negation
            // overflows, and two numbers that need more than 32 bits.
            for (const QString &value :
                 {over, u"-"_s + over, u"-2147483648"_s, u"99999999999999"_s, u"10000000000"_s}) {
                // Millimetres carry four decimals: one more digit of "10000" is 100 m.
                QTest::addRow("%s field %d = %s", qPrintable(name), field, qPrintable(value))
                    << withField(kind.line, field, isMm && value == over ? u"10000.0001"_s : value) << field;
            }
        }
    }
}

// Numbers beyond what a printer can draw are errors of the file, named by line and field, like a
// field that is not a number; under UndefinedBehaviorSanitizer none of them reaches arithmetic.
void TestRenderer::numberFieldsOutOfRange()
{
    QFETCH(QString, line);
    QFETCH(int, field);
    RenderOptions options = printerAt(600, 96);
    options.styleFolder = pictureFolder();
    std::optional<LayoutError> error;
    QElapsedTimer timer;
    timer.start();
    render({line}, options, QSize(300, 300), &error);
    // A rejected number must cost no time; a pass that first looped or scaled with it could take
    // far longer.
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY(error);
    QCOMPARE(error->kind, LayoutError::Kind::OutOfRange);
    // The record is the first item, right after the header.
    QCOMPARE(error->lineNumber, 2);
    QCOMPARE(error->field, field);
    QVERIFY2(error->message().contains(u"範囲外"_s), qPrintable(error->message()));
}

void TestRenderer::numberFieldsAtTheirLimits_data()
{
    QTest::addColumn<QString>("line");
    for (const NumberFields &kind : numberFieldTemplates()) {
        const QString name = kind.line.section(u';', 4, 4);
        for (const bool negative : {false, true}) {
            // A copy that collects the limits of all fields; the rows further down start again
            // from the unchanged record and set one field each.
            QString line = kind.line;
            for (const auto &[field, limit] : kind.fields) {
                if (field == 1)
                    continue; // the frame flag of a fillrect picks the drawer
                line = withField(line, field, limitOf(limit, negative));
            }
            QTest::addRow("%s, every number at %s its limit", qPrintable(name), negative ? "minus" : "plus")
                << line;
            // One field at a time too: an absurd size or pitch beside ordinary positions.
            for (const auto &[field, limit] : kind.fields) {
                if (field != 1)
                    QTest::addRow("%s field %d at %s its limit", qPrintable(name), field,
                                  negative ? "minus" : "plus")
                        << withField(kind.line, field, limitOf(limit, negative));
            }
        }
    }
}

// At its limits every field still draws, quickly and without overflow.
void TestRenderer::numberFieldsAtTheirLimits()
{
    QFETCH(QString, line);
    for (const bool printer : {false, true}) {
        // 1200 dpi is the highest resolution in these tests, so the limits are multiplied by the
        // largest factor here.
        RenderOptions options = printer ? printerAt(1200, 96) : previewAt(96);
        options.styleFolder = pictureFolder();
        std::optional<LayoutError> error;
        QElapsedTimer timer;
        timer.start();
        render({line}, options, QSize(300, 300), &error);
        QVERIFY2(!error, qPrintable(error ? error->message() : QString()));
        // The bound is generous for slow machines; it catches work that grows with the size of the
        // number and not with the page.
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    }
}

void TestRenderer::hugeImageScalesOnlyWhatIsShown()
{
    // 9 m by 9 m at 1200 dpi would be 425,000 pixels a side scaled in full.
    RenderOptions options = printerAt(1200, 96);
    options.styleFolder = pictureFolder();
    std::optional<LayoutError> error;
    QElapsedTimer timer;
    timer.start();
    // The page shows about 6 x 4 mm at this resolution. The picture starts 10 mm above and to the
    // left of it and reaches far beyond, so it must cover all of the page.
    const QImage image =
        render({u"0;0;0;0;image;-10;-10;9000;9000;1;0;0;pic.png;0;"_s}, options, QSize(300, 200), &error);
    QVERIFY(!error);
    QVERIFY(timer.elapsed() < 5000);
    // The part on the page is the picture's red, to the page's edges.
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(299, 199)), QColor(Qt::red));
    // Beside the page it is not drawn at all.
    const QImage beside =
        render({u"0;0;0;0;image;-9000;-9000;8000;8000;1;0;0;pic.png;0;"_s}, options, QSize(300, 200), &error);
    QVERIFY(!error);
    // The picture ends at -9000 + 8000 = -1000 mm, a metre short of the page, which stays white.
    QCOMPARE(QColor(beside.pixel(150, 100)), QColor(Qt::white));
}

void TestRenderer::unreadableImageEndsThePass()
{
    QTemporaryDir dir;
    QFile bad(dir.filePath(u"bad.png"_s));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The name says PNG but the content cannot be decoded, which is a different case from a file
    // that does not exist.
    bad.write("not an image");
    bad.close();
    RenderOptions options = previewAt(96);
    options.styleFolder = dir.path();
    std::optional<LayoutError> error;
    // A missing file does not stop the pass: it goes on to the second item, and it is the
    // undecodable file there that ends it.
    const QImage image = render({u"1;0;0;0;image;10;10;10;10;1;0;0;missing.png;0;"_s,
                                 u"0;0;0;0;image;10;10;10;10;1;0;0;bad.png;0;"_s},
                                options, QSize(200, 200), &error);
    QVERIFY(error);
    QCOMPARE(error->kind, LayoutError::Kind::UnreadableImage);
    QCOMPARE(error->lineNumber, 3);
    // The field and the value as the layout holds them.
    QCOMPARE(error->field, 13);
    QCOMPARE(error->value, u"bad.png"_s);
    QVERIFY(error->message().contains(u"bad.png"_s));
    // The missing image's frame is drawn all the same.
    QCOMPARE(runStarts(inkColumns(image)), (QList<int>{37}));
}

void TestRenderer::pageImageSize()
{
    StyleSheet sheet;
    // The rule ends in flag 1, so it belongs to the preview alone. That lets the same sheet show
    // the difference between the two canvases below.
    sheet.setLines({Header, u"0;0;0;0;line;10;10;100;10;0;実線;0;1;"_s});
    const DeviceMetrics metrics = DeviceMetrics::forPaper(180, 114);
    PageImageRequest request;
    request.dpi = 300;
    const QImage image = renderPage(sheet, metrics, LayoutControls{}, request);
    // 180 mm at 300 dpi is 2125.98 and 114 mm is 1346.46; both are truncated.
    QCOMPARE(image.size(), QSize(2125, 1346));
    QVERIFY(!inkColumns(image).isEmpty());
    request.printerCanvas = true;
    // The same request on the printer canvas leaves the page blank because its one item is not
    // printed.
    QVERIFY(inkColumns(renderPage(sheet, metrics, LayoutControls{}, request)).isEmpty());
}

void TestRenderer::outlinedAndGradientModes()
{
    // Mode 2: solid glyphs in the text colour; mode 3: red at the top fading to blue.
    const QImage outlined = render({textItem(u"5"_s, u"5"_s, u"■"_s, u"15=40|17=2|19=255"_s)}, previewAt(96));
    // A 40-point glyph starting at 5 mm covers roughly pixels 18 to 71, so (45, 45) is well
    // inside. Red sits in the low byte of a stored colour, hence 255.
    QCOMPARE(QColor(outlined.pixel(45, 45)), QColor(Qt::red));
    const QImage gradient =
        render({textItem(u"5"_s, u"5"_s, u"■"_s, u"15=40|17=3|19=255|13=16711680"_s)}, previewAt(96));
    const QList<int> rows = inkRows(gradient);
    // Makes sure the two samples near the top and the bottom are far enough apart to differ.
    QVERIFY(rows.size() > 20);
    // Two rows in from the edge, away from antialiased pixels that are mixed with the white
    // background.
    const QColor top(gradient.pixel(45, rows.first() + 2));
    const QColor bottom(gradient.pixel(45, rows.last() - 2));
    QVERIFY2(top.red() > 200 && top.blue() < 60, qPrintable(top.name()));
    QVERIFY2(bottom.blue() > top.blue() + 60 && bottom.red() < top.red() - 60, qPrintable(bottom.name()));
    // After a mode-2 text the brush keeps the text colour: a fillrect uses it.
    const QImage filled = render({textItem(u"5"_s, u"5"_s, u"■"_s, u"17=2|19=255"_s),
                                  u"0;0;0;0;fillrect;30;30;40;40;SolidBrush;0;0;0;"_s},
                                 previewAt(96));
    // The pixel lies in the rectangle, which runs from 113 to 151. The colour comes from the text
    // before it, so swapping the two items would change the result.
    QCOMPARE(QColor(filled.pixel(130, 130)), QColor(Qt::red));
}

void TestRenderer::arcAndChord()
{
    // A chord in the box 10..50 mm from the radial through 3 o'clock to the one through 9
    // o'clock, counter-clockwise: the upper half is filled, the lower half is not. The start
    // point is in millimetres (60, 30: right of the centre), the end point in device pixels.
    const FixedMm ppm = pixelsPerMm(96);
    // The box runs from pixel 37 to 188, which puts its centre at 112.
    const int left = int(Trunc(FixedMm::fromInt(10) * ppm));
    const int right = int(Trunc(FixedMm::fromInt(50) * ppm));
    const int middle = (left + right) / 2;
    // The end point is (17, 112) in device pixels, left of the centre and level with it.
    const QString chord =
        u"0;0;0;0;Chord;10;10;50;50;60;30;%1;%2;0;実線;0;SolidBrush;255;0;"_s.arg(left - 20).arg(middle);
    const QImage image = render({chord}, previewAt(96));
    // Image rows grow downward, so subtracting 20 gives a point in the upper half.
    QCOMPARE(QColor(image.pixel(middle, middle - 20)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(middle, middle + 20)), QColor(Qt::white));
    // Both radial points are (0, 0) here; coinciding points must still leave an arc.
    const QImage arc = render({u"0;0;0;0;Arc;10;10;50;50;0;0;0;0;0;実線;0;枠;0;0;"_s}, previewAt(96));
    QVERIFY(!inkColumns(arc).isEmpty());
}

void TestRenderer::extent_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QString>("pitch");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("bottom");
    // IPA Gothic 12 pt at 96 dpi: 16 px em, full-width 16 px, half-width 8 px, line 17 px.
    QTest::newRow("horizontal, pitch 0") << false << u"0"_s << u"ABCD"_s << u"18.4"_s << u"24.5"_s;
    // 22.4 is about 12 mm right of x: two steps of 5 mm and one half-width glyph of 8 pixels. The
    // blanks around the letters add no steps.
    QTest::newRow("horizontal, pitch 5") << false << u"5"_s << u" ABC "_s << u"22.4"_s << u"24.5"_s;
    // A negative pitch extends to the left, so the far edge lies before x and may fall below zero.
    QTest::newRow("horizontal, pitch -5") << false << u"-5"_s << u"ABC"_s << u"-1.6"_s << u"24.5"_s;
    QTest::newRow("vertical, pitch 6") << true << u"6"_s << u"東京都"_s << u"14.4"_s << u"36.5"_s;
    QTest::newRow("vertical, pitch 0") << true << u"0"_s << u"東京都"_s << u"14.4"_s << u"36"_s;
}

void TestRenderer::extent()
{
    QFETCH(bool, vertical);
    QFETCH(QString, pitch);
    QFETCH(QString, text);
    QFETCH(QString, right);
    QFETCH(QString, bottom);
    TextExtentInput in;
    // The substitutions turn this face into IPA Gothic, and the expected figures hold for its
    // metrics.
    in.face = u"ＭＳ ゴシック"_s;
    in.sizeText = u"abc"_s; // not a number: 12
    in.x = *FixedMm::parse(u"10.47"_s);
    in.y = *FixedMm::parse(u"20.58"_s);
    in.pitch = *FixedMm::parse(pitch);
    in.vertical = vertical;
    in.text = text;
    const TextExtent extent = extentCalc(in);
    QCOMPARE(extent.right.toText(), right);
    QCOMPARE(extent.bottom.toText(), bottom);
}

void TestRenderer::formPaperOnThePdfPrinter_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("paperMm");
    QTest::newRow("payment-in slip") << u"払込取扱票.sle"_s << QSize(180, 114);
    // The paper is chosen by the file name; the folder in front of it does not matter.
    QTest::newRow("waybill") << u"/somewhere/style/miroha.sle"_s << QSize(241, 114);
    QTest::newRow("laser waybill") << u"d_tegiru2.sle"_s << QSize(115, 198);
}

void TestRenderer::formPaperOnThePdfPrinter()
{
    QFETCH(QString, file);
    QFETCH(QSize, paperMm);
    // Without a printer Qt hands out its PDF printer; the preview geometry follows the form.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The paper has to be set before the metrics are read, since they describe the printer as it
    // is at that moment.
    QVERIFY(applyFormPaper(printer, file));
    const DeviceMetrics metrics = printerRead(printer, 96, 96);
    QCOMPARE(QSize(int(metrics.physWidthMm), int(metrics.physHeightMm)), paperMm);
    QCOMPARE(QSize(int(metrics.pageWidthMm), int(metrics.pageHeightMm)), paperMm);
    // No unprintable margin: the page is as large as the physical paper.
    QCOMPARE(metrics.physOffsetXMm, 0);
    // A name without a known form is refused with false.
    QVERIFY(!applyFormPaper(printer, u"own.sle"_s));
}

// A NUL or an escape in a layout's field is shown as \xNN, never passed raw to a message box or a
// terminal.
void TestRenderer::errorMessagesShowControlBytes()
{
    // The length of 8 is passed explicitly because the text contains a NUL, which would otherwise
    // end it after the first character.
    const LayoutError error{LayoutError::Kind::NotANumber, u"a\u0007.sle"_s, 4, 2,
                            QString::fromUtf16(u"1\u0000x\u001B[2J\u009B", 8)};
    const QString message = error.message();
    QVERIFY2(message.contains(u"「1\\x00x\\x1B[2J\\x9B」"_s), qPrintable(message));
    QVERIFY2(message.contains(u"a\\x07.sle"_s), qPrintable(message));
    // This loop covers controls below 0x20. The 0x9B in the value lies above that range, so the
    // comparison before it is what proves it was escaped.
    for (const QChar c : message)
        QVERIFY(c.unicode() >= 0x20);
}

// The functions defined after this line still run: the slots are found through the class
// declaration, not through their place in the source.
QTEST_MAIN(TestRenderer)
#include "TestRenderer.moc"

void TestRenderer::checkFindsWhatDrawingFails_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("line"); // 0: the sheet draws completely
    QTest::addColumn<int>("field");
    const QString good = textItem(u"20"_s, u"20"_s, u"山田"_s);
    QTest::newRow("complete") << QStringList{good, u"0;0;0;0;line;10;1;10;5;0;実線;0;0;"_s} << 0 << 0;
    QTest::newRow("text size") << QStringList{good, textItem(u"20"_s, u"30"_s, u"x"_s, u"15=大"_s)} << 3
                               << 15;
    QTest::newRow("line end") << QStringList{u"0;0;0;0;line;10;1;x;5;0;実線;0;0;"_s} << 2 << 8;
    QTest::newRow("rounded rectangle corner")
        << QStringList{u"0;0;0;0;rrect;1;1;9;9;y;2;0;実線;0;枠;0;0;"_s} << 2 << 10;
    QTest::newRow("ellipse width") << QStringList{u"0;0;0;0;Ellipse;1;1;9;9;w;実線;0;枠;0;0;"_s} << 2 << 10;
    QTest::newRow("arc end point") << QStringList{u"0;0;0;0;Arc;1;1;9;9;1;1;e;5;0;実線;0;枠;0;0;"_s} << 2
                                   << 12;
    QTest::newRow("fill rectangle") << QStringList{u"0;0;0;0;fillrect;1;1;z;9;塗潰;0;0;0;"_s} << 2 << 8;
    QTest::newRow("shadowed text without its main limit")
        << QStringList{textItem(u"20"_s, u"20"_s, u"影"_s, u"10=0.5|11=0.5|23="_s)} << 2 << 23;
    // Hidden and preview-only items fail on paper exactly as far as drawing them would.
    QTest::newRow("hidden item") << QStringList{textItem(u"0"_s, u"20"_s, u"x"_s, u"18=p"_s)} << 2 << 18;
    // This record has the same bad end point as "line end" above, but its last flag keeps it off
    // paper, so the field is not an error there.
    QTest::newRow("preview-only line on paper")
        << QStringList{u"0;0;0;0;line;10;1;x;5;0;実線;0;1;"_s} << 0 << 0;
}

void TestRenderer::checkFindsWhatDrawingFails()
{
    QFETCH(QStringList, items);
    QFETCH(int, line);
    QFETCH(int, field);
    StyleSheet sheet;
    sheet.setLines(QStringList{Header} + items);
    const RenderOptions options = printerAt(600, 105);
    StyleRenderer renderer;
    // The check needs no painter. The sheet is then drawn with the same options, and both must
    // agree on whether and where it fails.
    const auto checked = renderer.styleCheck(sheet, options);
    QImage page(400, 300, QImage::Format_RGB32);
    QPainter painter(&page);
    const auto drawn = renderer.styleDraw(painter, sheet, options);
    QCOMPARE(bool(checked), bool(drawn));
    // A clean result has no line or field, so 0 stands in for it as in the data rows.
    QCOMPARE(checked ? checked->lineNumber : 0, line);
    QCOMPARE(checked ? checked->field : 0, field);
    if (drawn) {
        QCOMPARE(checked->lineNumber, drawn->lineNumber);
        QCOMPARE(checked->field, drawn->field);
    }
}

void TestRenderer::windowsFaceOfAChosenFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("written");
    QTest::newRow("mincho") << u"IPAMincho"_s << u""_s << u"ＭＳ 明朝"_s;
    // The current face is not kept here: it is the plain Mincho, while the chosen family stands
    // for the proportional one.
    QTest::newRow("p mincho") << u"IPAPMincho"_s << u"ＭＳ 明朝"_s << u"ＭＳ Ｐ明朝"_s;
    QTest::newRow("gothic") << u"IPAGothic"_s << u"ＭＳ 明朝"_s << u"ＭＳ ゴシック"_s;
    QTest::newRow("p gothic") << u"IPAPGothic"_s << u""_s << u"ＭＳ Ｐゴシック"_s;
    // A current face that the chosen family also stands in for is left as it is, so that choosing
    // it again does not rename the face in the layout.
    QTest::newRow("current face kept") << u"IPAPGothic"_s << u"メイリオ"_s << u"メイリオ"_s;
    // A family that replaces no Windows face is written under its own name.
    QTest::newRow("no substitute") << u"DejaVu Sans"_s << u"ＭＳ 明朝"_s << u"DejaVu Sans"_s;
}

void TestRenderer::windowsFaceOfAChosenFamily()
{
    QFETCH(QString, family);
    QFETCH(QString, current);
    QFETCH(QString, written);
    QCOMPARE(windowsFaceFor(family, current), written);
}

void TestRenderer::fitWidth_data()
{
    QTest::addColumn<QString>("extra"); // field changes of the item
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<double>("fit");      // mm; 0: no fit width
    QTest::addColumn<double>("longest");  // the ink must not reach beyond start + this, in mm
    QTest::addColumn<double>("shortest"); // and must reach beyond start + this
    // Ten 10-point characters are about 35 mm wide.
    QTest::newRow("no fit width") << u""_s << false << 0.0 << 40.0 << 30.0;
    // Field 24 holds the width in millimetres. The upper bound adds 0.2 mm for pixel rounding; the
    // lower one catches text squeezed far more than needed.
    QTest::newRow("condensed") << u"24=25"_s << false << 25.0 << 25.2 << 20.0;
    QTest::newRow("condensed and smaller") << u"24=14"_s << false << 14.0 << 14.2 << 10.0;
    // With a pitch of 4 mm the ten characters would reach 9 x 4 + 3.5 = 39.5 mm, so the steps have
    // to shrink as well as the glyphs.
    QTest::newRow("stepped") << u"18=4|24=20"_s << false << 20.0 << 20.2 << 14.0;
    // Down a column of 5 mm steps: 50 mm; fitted into 30 mm.
    QTest::newRow("vertical") << u"17=1|24=30"_s << true << 30.0 << 30.2 << 24.0;
    // Empty fields 23 and 24 behave like the first row: the same bounds, and no error because the
    // item has no shadow.
    QTest::newRow("missing field 23 and 24") << u"23=|24="_s << false << 0.0 << 40.0 << 30.0;
}

void TestRenderer::fitWidth()
{
    QFETCH(QString, extra);
    QFETCH(bool, vertical);
    QFETCH(double, fit);
    QFETCH(double, longest);
    QFETCH(double, shortest);
    QString item = textItem(u"10"_s, u"10"_s, QString(10, QChar(u'山')), u"15=10"_s);
    if (!extra.isEmpty()) {
        QStringList fields = item.split(u';');
        // The record has 23 fields, so field 24 does not exist yet. Empty ones are added here
        // because the index below is not checked.
        while (fields.size() < 25)
            fields.append(QString());
        for (const QString &change : extra.split(u'|'))
            fields[change.section(u'=', 0, 0).toInt() - 1] = change.section(u'=', 1);
        item = fields.join(u';');
    }
    RenderOptions options = printerAt(300, 105);
    std::optional<LayoutError> error;
    StyleRenderer renderer;
    // The renderer is passed in so that its list of unfitted items can be read after the pass.
    const QImage image = render({item}, options, QSize(900, 900), &error, &renderer);
    QVERIFY2(!error, qPrintable(error ? error->message() : QString()));
    QVERIFY(renderer.unfittedItems().isEmpty());
    // Stays -1 when nothing is drawn; the reach is then -10 mm and the lower bound fails the test.
    int far = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixel(x, y)))
                far = qMax(far, vertical ? y : x);
        }
    }
    // The added one takes the far edge of the last inked pixel, and 10 is the item's start in
    // millimetres. An end at pixel 412 gives 413 x 25.4 / 300 - 10, about 24.97 mm.
    const double reach = (far + 1) * 25.4 / 300 - 10;
    QVERIFY2(reach <= longest && reach > shortest, qPrintable(QString::number(reach)));
    // The fit width reaches the item through the field changes; this column is there for the
    // reader of the table.
    Q_UNUSED(fit);
}
