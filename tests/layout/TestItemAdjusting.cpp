#include "base/FixedMm.h"
#include "base/TextSplit.h"
#include "layout/RecordUndoStack.h"
#include "layout/StyleSheet.h"
#include "layout/render/FontSubstitutions.h"
#include "layout/render/ItemBoxes.h"
#include "layout/render/PreviewMapping.h"
#include "layout/render/RenderOptions.h"
#include "layout/render/StyleRenderer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Header = u"header;Ver1.1;0;0;0;0;401;100;"_s;

// A text item: data number, x, y (mm), text.
QString textItem(int number, const QString &x, const QString &y, const QString &text)
{
    // The number fills %1 first, then one call fills %2 to %4 together, so a percent sign inside
    // the text is not taken for a placeholder. Counting fields from 1, x is field 6, y is 7 and
    // the text is 20.
    return u"0;%1;0;0;char;%2;%3;0;0;0;0;0;0;ＭＳ 明朝;12;;0;0;0;%4;0;0;"_s.arg(number).arg(x, y, text);
}

FixedMm mm(const char *text)
{
    // The optional is dereferenced unchecked, so the argument must be a valid number.
    return *FixedMm::parse(QString::fromLatin1(text));
}

// Image and boxes come from one pass, so a test can hold the recorded box against the ink.
struct Rendered
{
    QImage image;
    ItemBoxes boxes;
};

// The image covers about 132 x 105 mm at 100 % and 88 x 70 mm at 150 %; items have to lie inside
// that to leave ink. The result of styleDraw is dropped, so a bad field shows up as a missing box
// or missing ink.
Rendered render(const QStringList &items, const RenderOptions &options)
{
    StyleSheet sheet;
    sheet.setLines(QStringList{Header} + items);
    Rendered result;
    result.image = QImage(QSize(500, 400), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without the fill neither the ink scan nor a comparison
    // of two images would mean anything.
    result.image.fill(Qt::white);
    QPainter painter(&result.image);
    StyleRenderer renderer;
    renderer.styleDraw(painter, sheet, options, &result.boxes);
    return result;
}

RenderOptions previewOptions(int percent, int offsetX = 0, bool offsetInPreview = false)
{
    // The same 242 x 115 mm paper is used for the PreviewMapping objects below, so boxes and
    // mappings share one geometry.
    const DeviceMetrics metrics = DeviceMetrics::forPaper(242, 115);
    LayoutControls controls;
    controls.offsetXMm = offsetX;
    return RenderOptions::forPreview(metrics, previewSize(metrics, percent), controls, offsetInPreview,
                                     QString());
}

} // namespace

class TestItemAdjusting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pixelsAndMillimetres_data();
    void pixelsAndMillimetres();
    void movesSnapToTheTenthAsTheArrows_data();
    void movesSnapToTheTenthAsTheArrows();
    void renderPassRecordsWhereTextLanded();
    void boxesFollowTheWholeFormOffset();
    void topmostItemIsHitFirst();
    void hiddenAndEmptyItemsHaveNoBox();
    void sampleTextShowsOnThePreviewOnly();
    void dragLayersMakeTheSamePage();
    void fitZoomIsTheLargestThatFits();
    void undoRestoresRecordsNewestFirst();
    void undoKeepsTheSlipValueAndSkipsAnotherLayout();
    void undoKeepsALimitedNumberOfSteps();
};

void TestItemAdjusting::initTestCase()
{
    // The text items name a Japanese Windows face. Qt Test runs this slot once, before the first
    // test.
    installFontSubstitutions();
}

void TestItemAdjusting::pixelsAndMillimetres_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("x");
    QTest::addColumn<int>("pixel");
    // The render pass's own figures: 10 mm at 96 dpi is pixel 37, 10.6 mm pixel 40.
    QTest::newRow("100 %") << 100 << 0 << u"10"_s << 37;
    QTest::newRow("100 % 10.6") << 100 << 0 << u"10.6"_s << 40;
    // 150 % of 96 dpi is 144 dpi or 5.6693 pixels per mm, so 10 mm is 56.69, truncated to 56.
    QTest::newRow("150 %") << 150 << 0 << u"10"_s << 56;
    // The offset is added in millimetres before scaling: (10 + 5) x 3.7795 = 56.69, again pixel
    // 56.
    QTest::newRow("offset 5") << 100 << 5 << u"10"_s << 56;
}

void TestItemAdjusting::pixelsAndMillimetres()
{
    QFETCH(int, percent);
    QFETCH(int, offset);
    QFETCH(QString, x);
    QFETCH(int, pixel);
    const PreviewGeometry geometry = previewSize(DeviceMetrics::forPaper(242, 115), percent);
    const PreviewMapping map(geometry, offset, 0);
    const FixedMm value = *FixedMm::parse(x);
    QCOMPARE(map.toPixelX(value), pixel);
    // And back: the pixel's millimetres land on the same pixel.
    QCOMPARE(map.toPixelX(map.toMmX(pixel)), pixel);
    // A pixel stands for the half-open range from its own millimetres to those of the next one.
    // Pixel 37 at 100 % runs from about 9.79 to 10.05 mm, which holds the 10 mm it came from.
    QVERIFY(map.toMmX(pixel) <= value);
    QVERIFY(map.toMmX(pixel + 1) > value);
}

void TestItemAdjusting::movesSnapToTheTenthAsTheArrows_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("moved");
    // 37 / 3.7795 is 9.79 mm, cut to 9.7 rather than rounded to 9.8.
    QTest::newRow("37 px at 100 %") << 100 << 37 << u"9.7"_s;
    // The cut goes toward zero, so a drag to the left moves as far as the same drag to the right.
    QTest::newRow("-37 px at 100 %") << 100 << -37 << u"-9.7"_s;
    QTest::newRow("1 px at 100 %") << 100 << 1 << u"0.2"_s;
    // One pixel is 0.176 mm here, so it still moves the item by a tenth and is not lost.
    QTest::newRow("1 px at 150 %") << 150 << 1 << u"0.1"_s;
    QTest::newRow("57 px at 150 %") << 150 << 57 << u"10"_s;
    QTest::newRow("none") << 150 << 0 << u"0"_s;
}

void TestItemAdjusting::movesSnapToTheTenthAsTheArrows()
{
    QFETCH(int, percent);
    QFETCH(int, pixels);
    QFETCH(QString, moved);
    const PreviewMapping map(previewSize(DeviceMetrics::forPaper(242, 115), percent), 0, 0);
    QCOMPARE(map.moveX(pixels).toText(), moved);
    QCOMPARE(map.moveY(pixels).toText(), moved);
}

void TestItemAdjusting::renderPassRecordsWhereTextLanded()
{
    const RenderOptions options = previewOptions(100);
    const Rendered r = render({textItem(6, u"20"_s, u"30"_s, u"山田太郎"_s)}, options);
    QCOMPARE(r.boxes.boxes().size(), 1);
    const ItemBox box = r.boxes.boxes().first();
    QCOMPARE(box.line, 1);
    QCOMPARE(box.dataNumber, 6);
    // The cell starts at the item's point (within the pixel it lands on) ...
    QVERIFY(box.left <= mm("20") && box.left > mm("19.7"));
    // 30 mm is pixel 113.39; the box starts at the edge of pixel 113, about 29.9 mm, hence a bound
    // slightly below the item's y.
    QVERIFY(box.top <= mm("30") && box.top > mm("29.7"));
    // ... and covers four 12-point characters: about 4 x 4.2 mm wide, one line high.
    QVERIFY2(box.right > mm("34") && box.right < mm("40"), qPrintable(box.right.toText()));
    QVERIFY2(box.bottom > mm("33") && box.bottom < mm("37"), qPrintable(box.bottom.toText()));
    // Every pixel with ink lies inside the box.
    const PreviewMapping map(previewSize(DeviceMetrics::forPaper(242, 115), 100), 0, 0);
    const QRect pixels = map.toPixels(box);
    for (int y = 0; y < r.image.height(); ++y) {
        for (int x = 0; x < r.image.width(); ++x) {
            // Greys under 200 count as ink, fainter antialiasing does not. The check below grants
            // one pixel around the box for soft edges.
            if (qGray(r.image.pixel(x, y)) < 200)
                QVERIFY2(pixels.adjusted(-1, -1, 1, 1).contains(x, y), qPrintable(u"%1,%2"_s.arg(x).arg(y)));
        }
    }
}

void TestItemAdjusting::boxesFollowTheWholeFormOffset()
{
    // With the offset drawn in the preview the box still speaks the record's millimetres.
    const Rendered shifted = render({textItem(6, u"20"_s, u"30"_s, u"山田"_s)}, previewOptions(100, 5, true));
    const Rendered plain = render({textItem(6, u"20"_s, u"30"_s, u"山田"_s)}, previewOptions(100));
    QCOMPARE(shifted.boxes.boxes().size(), 1);
    // Truncation to pixels leaves a small difference: 25 mm lands on pixel 94, which is 19.87 mm
    // once the offset is taken off, against 19.84 mm for pixel 75. An offset left in the box would
    // show as about 5 mm.
    const FixedMm drift = shifted.boxes.boxes().first().left - plain.boxes.boxes().first().left;
    QVERIFY2(drift < mm("0.3") && drift > mm("-0.3"), qPrintable(drift.toText()));
    const PreviewMapping map(previewSize(DeviceMetrics::forPaper(242, 115), 100), 5, 0);
    QVERIFY(qAbs(map.toPixelX(shifted.boxes.boxes().first().left) - map.toPixelX(mm("20"))) <= 1);
}

void TestItemAdjusting::topmostItemIsHitFirst()
{
    const Rendered r =
        render({textItem(5, u"20"_s, u"30"_s, u"東京都千代田区"_s), textItem(6, u"22"_s, u"31"_s, u"山田"_s),
                textItem(7, u"80"_s, u"60"_s, u"様"_s)},
               previewOptions(100));
    QCOMPARE(r.boxes.boxes().size(), 3);
    // The point lies in both texts near the top left: item 5 covers about 20 to 49 mm across and
    // item 6 about 22 to 30 mm. Item 7 is far away.
    const QList<ItemBox> hits = r.boxes.at(mm("24"), mm("33"));
    QCOMPARE(hits.size(), 2);
    QCOMPARE(hits.at(0).dataNumber, 6); // drawn last, on top
    QCOMPARE(hits.at(1).dataNumber, 5);
    QVERIFY(r.boxes.at(mm("60"), mm("60")).isEmpty());
    // A little slack catches a press just beside thin strokes.
    const ItemBox last = *r.boxes.forLine(3);
    QVERIFY(r.boxes.at(last.right + mm("0.3"), last.top).isEmpty());
    QCOMPARE(r.boxes.at(last.right + mm("0.3"), last.top, mm("0.5")).size(), 1);
    QVERIFY(!r.boxes.forLine(4));
}

void TestItemAdjusting::hiddenAndEmptyItemsHaveNoBox()
{
    // Three different reasons for no box: x = 0 hides the first text, the second has nothing to
    // draw, and the third record is a rule, not a text.
    const Rendered r =
        render({textItem(5, u"0"_s, u"30"_s, u"隠れる"_s), textItem(6, u"20"_s, u"30"_s, QString()),
                u"0;0;0;0;line;10;1;10;20;0;実線;0;0;"_s},
               previewOptions(100));
    QVERIFY(r.boxes.boxes().isEmpty());
}

void TestItemAdjusting::sampleTextShowsOnThePreviewOnly()
{
    const QStringList items = {textItem(6, u"20"_s, u"30"_s, QString()),
                               textItem(7, u"60"_s, u"30"_s, u"様"_s)};
    RenderOptions preview = previewOptions(100);
    const Rendered without = render(items, preview);
    // sampleLine is a sheet line, so 1 names the first item, whose text is empty.
    preview.sampleLine = 1;
    preview.sampleText = u"氏名"_s;
    const Rendered with = render(items, preview);
    QVERIFY(with.image != without.image);
    QVERIFY(with.boxes.forLine(1));
    QCOMPARE(with.boxes.boxes().size(), 2);
    // An item with a text of its own shows that text.
    preview.sampleLine = 2;
    QCOMPARE(render(items, preview).image, without.image);

    // The printer canvas never shows it: selecting an item changes nothing on paper.
    const DeviceMetrics metrics = DeviceMetrics::forPaper(242, 115, 300);
    // At 300 dpi the image covers about 42 x 34 mm. That takes in the point (20, 30), where the
    // sample would start if it were drawn.
    RenderOptions printer =
        RenderOptions::forPrinter(metrics, previewSize(metrics, 100), LayoutControls(), QString());
    const Rendered paper = render(items, printer);
    printer.sampleLine = 1;
    printer.sampleText = u"氏名"_s;
    const Rendered selected = render(items, printer);
    QCOMPARE(selected.image, paper.image);
    QVERIFY(!selected.boxes.forLine(1));
}

void TestItemAdjusting::dragLayersMakeTheSamePage()
{
    // The page under a dragged item plus the item alone over it is the page of a full pass,
    // also with a "header" item that sets the offset before the item.
    const QStringList items = {textItem(5, u"20"_s, u"30"_s, u"東京都"_s), u"0;0;0;0;header;"_s,
                               textItem(6, u"40"_s, u"60"_s, u"山田"_s),
                               u"0;0;0;0;line;10;1;10;20;0;実線;0;0;"_s};
    RenderOptions options = previewOptions(150, 5);
    const Rendered full = render(items, options);
    options.skipLine = 3;
    Rendered layered = render(items, options);
    QCOMPARE(layered.boxes.boxes().size(), 1);
    QVERIFY(layered.image != full.image);
    // The skipped line is cleared before the same line is asked for alone; left set, the two
    // options would contradict each other.
    options.skipLine = -1;
    options.onlyLine = 3;
    StyleSheet sheet;
    sheet.setLines(QStringList{Header} + items);
    ItemBoxes item;
    // Painted straight over the layered image without clearing it, as the dragged item goes over
    // the page.
    QPainter painter(&layered.image);
    StyleRenderer().styleDraw(painter, sheet, options, &item);
    painter.end();
    QCOMPARE(layered.image, full.image);
    QCOMPARE(item.boxes().size(), 1);
    QCOMPARE(item.boxes().first().line, 3);
    // The box matches the full pass too, so the header record before the item was still taken into
    // account although it is not the line asked for.
    QCOMPARE(item.boxes().first().left, full.boxes.forLine(3)->left);
}

void TestItemAdjusting::fitZoomIsTheLargestThatFits()
{
    const DeviceMetrics waybill = DeviceMetrics::forPaper(242, 115);
    const QSize room(800, 500);
    // Width decides: 87 % of 915 pixels is 796 and fits into 800, while 88 % is 805.
    const int percent = fitZoomPercent(waybill, room, 10, 200);
    const QSize fits = previewSize(waybill, percent).paperSize;
    const QSize larger = previewSize(waybill, percent + 1).paperSize;
    QVERIFY(fits.width() <= room.width() && fits.height() <= room.height());
    QVERIFY(larger.width() > room.width() || larger.height() > room.height());
    QCOMPARE(percent, 87); // 242 mm at 96 dpi is 915 pixels at 100 %
    // Bounds: a huge pane stops at the largest fixed zoom, a tiny one at the smallest.
    QCOMPARE(fitZoomPercent(waybill, QSize(5000, 5000), 10, 200), 200);
    // A width of 20 pixels would need about 2 %, so the lower bound is returned even though the
    // page does not fit.
    QCOMPARE(fitZoomPercent(waybill, QSize(20, 20), 10, 200), 10);
}

void TestItemAdjusting::undoRestoresRecordsNewestFirst()
{
    StyleSheet sheet;
    const QString first = textItem(6, u"20"_s, u"30"_s, u"山田"_s);
    sheet.setLines({Header, first, textItem(7, u"60"_s, u"30"_s, u"様"_s)});
    RecordUndoStack undo;
    const QString moved = textItem(6, u"21"_s, u"30"_s, u"山田"_s);
    // The caller changes the sheet itself; push records the line together with its text before and
    // after.
    sheet.setLine(1, moved);
    undo.push(1, first, moved);
    const QString movedAgain = textItem(6, u"21"_s, u"35.5"_s, u"山田"_s);
    sheet.setLine(1, movedAgain);
    undo.push(1, moved, movedAgain);
    undo.push(2, sheet.line(2), sheet.line(2)); // no change: not a step
    QCOMPARE(undo.size(), 2);
    QCOMPARE(undo.undo(sheet), 1);
    QCOMPARE(sheet.line(1), moved);
    QCOMPARE(undo.undo(sheet), 1);
    QCOMPARE(sheet.line(1), first);
    // With no step left, undo returns -1 instead of a line number and the sheet stays as it is.
    QCOMPARE(undo.undo(sheet), -1);
    QCOMPARE(sheet.line(1), first);
}

void TestItemAdjusting::undoKeepsTheSlipValueAndSkipsAnotherLayout()
{
    StyleSheet sheet;
    const QString before = textItem(6, u"20"_s, u"30"_s, u"山田"_s);
    const QString after = textItem(6, u"25"_s, u"30"_s, u"山田"_s);
    sheet.setLines({Header, after});
    RecordUndoStack undo;
    undo.push(1, before, after);
    // Another recipient was composed since: the position goes back, the value stays.
    sheet.setItemText(6, u"佐藤"_s);
    // The line no longer equals the recorded text, yet the step applies: x goes from 25 back to 20
    // and the newer name remains.
    QCOMPARE(undo.undo(sheet), 1);
    QCOMPARE(sheet.line(1), textItem(6, u"20"_s, u"30"_s, u"佐藤"_s));

    // Another layout now has another item on that line: its record is left alone.
    undo.push(1, before, after);
    const QString other = textItem(31, u"50"_s, u"50"_s, u"品名"_s);
    sheet.setLines({Header, other});
    QCOMPARE(undo.undo(sheet), -1);
    QCOMPARE(sheet.line(1), other);
    // The step that did not apply was dropped, so it cannot block or surprise a later undo.
    QVERIFY(!undo.canUndo());
}

void TestItemAdjusting::undoKeepsALimitedNumberOfSteps()
{
    StyleSheet sheet;
    RecordUndoStack undo(12);
    QStringList states;
    // states.at(n) has x = 10 + n, so there are 21 states, x from 10 to 30, and 20 steps between
    // them.
    for (int step = 0; step <= 20; ++step)
        states << textItem(6, QString::number(10 + step), u"30"_s, u"山田"_s);
    sheet.setLines({Header, states.last()});
    for (int step = 1; step <= 20; ++step)
        undo.push(1, states.at(step - 1), states.at(step));
    QCOMPARE(undo.size(), 12);
    // Of 20 steps the newest 12 remain, steps 9 to 20. Undoing step 20 gives state 19, and undoing
    // step 9 gives state 8.
    for (int step = 19; step >= 8; --step) {
        QCOMPARE(undo.undo(sheet), 1);
        QCOMPARE(sheet.line(1), states.at(step));
    }
    QCOMPARE(undo.undo(sheet), -1);
    // Field 6 is x, and state 8 has 10 + 8 = 18: the older positions are out of reach.
    QCOMPARE(SplitField(sheet.line(1), 6), u"18"_s);
}

// The moc output is included because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TestItemAdjusting)
#include "TestItemAdjusting.moc"
