#include "layout/StyleSheet.h"
#include "layout/render/PageImage.h"

#include "base/CodePage932File.h"
#include "base/TextSplit.h"
#include "layout/render/FontSubstitutions.h"

#include "layout/render/StyleRenderer.h"

#include "app/EditorLayout.h"
#include "app/SlipEditLayout.h"
#include "base/EditionTraits.h"
#include "slip/SlipComposer.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QSet<int> range(int from, int to)
{
    QSet<int> numbers;
    for (int n = from; n <= to; ++n)
        numbers.insert(n);
    return numbers;
}

// The data numbers that composition fills and the item buttons address, per form.
QSet<int> waybillNumbers()
{
    return range(1, 6) + range(8, 14) + QSet<int>{16} + range(18, 20) + QSet<int>{22, 23} + range(31, 35) +
           range(101, 106) + range(108, 110) + QSet<int>{116};
}

} // namespace

// The factory layouts of install/style, as the build's program folder carries them.
class TestFactoryForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void forms_data();
    void forms();
    void namesEndBeforeHonorific_data();
    void namesEndBeforeHonorific();
    void textLinesStayInTheirBoxes();
    void longValuesAreFittedIntoTheirBoxes_data();
    void longValuesAreFittedIntoTheirBoxes();
    void valueBeyondTheFloorIsReported();
    void everyOfferedBandIsMarked_data();
    void everyOfferedBandIsMarked();
};

void TestFactoryForms::initTestCase()
{
    installFontSubstitutions();
}

void TestFactoryForms::forms_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSet<int>>("numbers");
    QTest::addColumn<QSize>("paperMm");
    const QSize landscape(242, 115);
    const QSize portrait(115, 198);
    QTest::newRow("10") << u"払込取扱票.sle"_s
                        << (range(1, 6) + range(8, 10) + QSet<int>{16} + range(31, 35) + QSet<int>{41} +
                            range(51, 53) + range(101, 106) + QSet<int>{116, 141} + range(151, 153))
                        << QSize(180, 114);
    QTest::newRow("20") << u"miroha.sle"_s << (waybillNumbers() + range(61, 67)) << landscape;
    QTest::newRow("30") << u"dokari.sle"_s
                        << ((waybillNumbers() - QSet<int>{9, 10}) + QSet<int>{41} + range(61, 66))
                        << landscape;
    QTest::newRow("40") << u"tegiru.sle"_s << (waybillNumbers() + QSet<int>{70, 71}) << landscape;
    QTest::newRow("40 cash") << u"d_tegiru.sle"_s << (waybillNumbers() + QSet<int>{41, 70, 71}) << landscape;
    QTest::newRow("40 second") << u"tegiru2.sle"_s << (waybillNumbers() + QSet<int>{70, 71}) << portrait;
    QTest::newRow("40 second cash") << u"d_tegiru2.sle"_s << (waybillNumbers() + QSet<int>{41, 70, 71})
                                    << portrait;
    QTest::newRow("50") << u"wanoke.sle"_s
                        << (waybillNumbers() + range(61, 65) + QSet<int>{70} + range(121, 123)) << landscape;
}

void TestFactoryForms::forms()
{
    QFETCH(QString, file);
    QFETCH(QSet<int>, numbers);
    QFETCH(QSize, paperMm);
    const QString path = QDir(QStringLiteral(OMBARO_PROGRAM_DIR)).filePath(u"style/"_s + file);
    QFile raw(path);
    QVERIFY2(raw.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = raw.readAll();
    // Code page 932 (no byte-order mark, so no UTF-8 fallback), CR LF, no empty line.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
    QVERIFY(!bytes.contains("\r\n\r\n"));
    QStringList lines;
    QVERIFY(CodePage932File::readLines(path, &lines));
    QVERIFY(lines.first().startsWith(u"header;Ver1.2;0;0;"_s));

    StyleSheet sheet;
    sheet.setLines(lines);
    sheet.setLayoutPath(path);
    QSet<int> printed;
    QSet<int> fixed;
    for (const QString &line : lines.mid(1)) {
        const QString kind = SplitField(line, 5);
        const int number = SplitField(line, 2).toInt();
        if (kind != u"char" && kind != u"data")
            continue;
        // 22 fields, or 24 for a value with a fit width (field 23 unused, field 24 the width).
        if (line.count(u';') == 24) {
            QCOMPARE(SplitField(line, 23), u"0"_s);
            QVERIFY2(SplitField(line, 24).toDouble() > 0, qPrintable(line));
        } else {
            QCOMPARE(line.count(u';'), 22);
        }
        if (SplitField(line, 21) == u"1") {
            // Fixed lettering must survive start-up, which clears 0 to 120.
            QVERIFY2(number > 200 && !fixed.contains(number), qPrintable(line));
            fixed.insert(number);
        } else {
            QVERIFY2(!printed.contains(number), qPrintable(line));
            printed.insert(number);
        }
    }
    QCOMPARE(printed, numbers);

    // The preview draws the form without a fault; the printer prints nothing but values.
    const DeviceMetrics metrics = DeviceMetrics::forPaper(paperMm.width(), paperMm.height());
    for (int dpi : {96, 300}) {
        PageImageRequest request;
        request.dpi = dpi;
        std::optional<LayoutError> error;
        renderPage(sheet, metrics, LayoutControls{}, request, &error);
        QVERIFY2(!error, error ? qPrintable(error->message()) : "");
    }
    for (int n = 0; n <= 153; ++n)
        sheet.setItemText(n, QString());
    PageImageRequest printer;
    printer.dpi = 96;
    printer.printerCanvas = true;
    const QImage blank = renderPage(sheet, metrics, LayoutControls{}, printer);
    QImage white(blank.size(), blank.format());
    white.fill(Qt::white);
    QVERIFY(blank == white);
    // With a value, it prints.
    sheet.setItemText(6, u"山田太郎"_s);
    sheet.setItemText(106, u"山田太郎"_s);
    QVERIFY(renderPage(sheet, metrics, LayoutControls{}, printer) != white);
}

void TestFactoryForms::namesEndBeforeHonorific_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : {u"払込取扱票.sle"_s, u"miroha.sle"_s, u"dokari.sle"_s, u"tegiru.sle"_s,
                                u"d_tegiru.sle"_s, u"tegiru2.sle"_s, u"d_tegiru2.sle"_s, u"wanoke.sle"_s})
        QTest::newRow(qPrintable(file)) << file;
}

// A recipient name of 16 full-width characters, the capacity such forms have, ends before the
// printed "様" of its line, on the form and on its tag or receipt.
void TestFactoryForms::namesEndBeforeHonorific()
{
    QFETCH(QString, file);
    QStringList lines;
    QVERIFY(CodePage932File::readLines(QDir(QStringLiteral(OMBARO_PROGRAM_DIR)).filePath(u"style/"_s + file),
                                       &lines));
    const QString name = u"株式会社山田商事　営業部山田太郎"_s;
    int checked = 0;
    for (const QString &item : lines) {
        const int number = SplitField(item, 2).toInt();
        if (SplitField(item, 5) != u"data" || (number != 6 && number != 106))
            continue;
        const double x = SplitField(item, 6).toDouble();
        const double y = SplitField(item, 7).toDouble();
        // Measured at 720 dpi, where ten pixels are 0.254 mm.
        QFont font(SplitField(item, 14));
        font.setPixelSize(SplitField(item, 15).toInt() * 10);
        const double end = x + QFontMetricsF(font).horizontalAdvance(name) * 25.4 / 720;
        for (const QString &other : lines) {
            if (SplitField(other, 5) != u"char" || SplitField(other, 20) != u"様")
                continue;
            const double honorificX = SplitField(other, 6).toDouble();
            if (qAbs(SplitField(other, 7).toDouble() - y) < 6 && honorificX > x) {
                QVERIFY2(end <= honorificX,
                         qPrintable(u"%1: %2 mm > %3 mm"_s.arg(item).arg(end).arg(honorificX)));
                ++checked;
            }
        }
    }
    QVERIFY(checked > 0);
}

// Every name, address and goods line holds 16 full-width characters (the "記事" line 12) inside
// the innermost box of the form that holds its start.
void TestFactoryForms::textLinesStayInTheirBoxes()
{
    const QString sample = u"株式会社山田商事営業部山田太郎"_s + u"様"_s;
    for (const QString &file : {u"払込取扱票.sle"_s, u"miroha.sle"_s, u"dokari.sle"_s, u"tegiru.sle"_s,
                                u"d_tegiru.sle"_s, u"tegiru2.sle"_s, u"d_tegiru2.sle"_s, u"wanoke.sle"_s}) {
        QStringList lines;
        QVERIFY(CodePage932File::readLines(
            QDir(QStringLiteral(OMBARO_PROGRAM_DIR)).filePath(u"style/"_s + file), &lines));
        QList<QRectF> boxes;
        for (const QString &line : lines) {
            if (SplitField(line, 5) == u"rect") {
                const QPointF a(SplitField(line, 6).toDouble(), SplitField(line, 7).toDouble());
                const QPointF b(SplitField(line, 8).toDouble(), SplitField(line, 9).toDouble());
                boxes << QRectF(a, b).normalized();
            }
        }
        int checked = 0;
        for (const QString &item : lines) {
            const int number = SplitField(item, 2).toInt();
            const bool textLine = (number >= 3 && number <= 6) || number == 13 || number == 14 ||
                                  number == 16 || (number >= 31 && number <= 35) ||
                                  (number >= 103 && number <= 106) || number == 116;
            if (SplitField(item, 5) != u"data" || !textLine || SplitField(item, 14) != u"ＭＳ 明朝")
                continue;
            const QPointF start(SplitField(item, 6).toDouble(), SplitField(item, 7).toDouble());
            QRectF box;
            for (const QRectF &candidate : std::as_const(boxes)) {
                if (candidate.contains(start) && (box.isNull() || candidate.width() < box.width()))
                    box = candidate;
            }
            QVERIFY2(!box.isNull(), qPrintable(file + u": "_s + item));
            QFont font(SplitField(item, 14));
            font.setPixelSize(SplitField(item, 15).toInt() * 10);
            const QString text = sample.left(number == 35 ? 12 : 16);
            const double end = start.x() + QFontMetricsF(font).horizontalAdvance(text) * 25.4 / 720;
            QVERIFY2(
                end <= box.right(),
                qPrintable(
                    u"%1: %2 ends at %3 mm, its box at %4 mm"_s.arg(file, item).arg(end).arg(box.right())));
            ++checked;
        }
        QVERIFY(checked >= 10);
    }
}

void TestFactoryForms::longValuesAreFittedIntoTheirBoxes_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : {u"払込取扱票.sle"_s, u"miroha.sle"_s, u"dokari.sle"_s, u"tegiru.sle"_s,
                                u"d_tegiru.sle"_s, u"tegiru2.sle"_s, u"d_tegiru2.sle"_s, u"wanoke.sle"_s})
        QTest::newRow(qPrintable(file)) << file;
}

// A 40-character company name, 30-character address, building and goods lines: every name,
// address, building and goods item of the form carries a fit width, and at 300 dpi on paper its
// ink ends inside that width and inside the innermost box that holds the item's start.
void TestFactoryForms::longValuesAreFittedIntoTheirBoxes()
{
    QFETCH(QString, file);
    const QString company =
        u"株式会社山田商事ホールディングス東日本営業本部第二営業部山田太郎"_s.repeated(2).left(40);
    const QString line30 = u"東京都千代田区丸の内一丁目二番三号丸の内グランドビルディング"_s.left(30);
    QStringList lines;
    QVERIFY(CodePage932File::readLines(QDir(QStringLiteral(OMBARO_PROGRAM_DIR)).filePath(u"style/"_s + file),
                                       &lines));
    QList<QRectF> boxes;
    for (const QString &line : lines) {
        if (SplitField(line, 5) == u"rect") {
            const QPointF a(SplitField(line, 6).toDouble(), SplitField(line, 7).toDouble());
            const QPointF b(SplitField(line, 8).toDouble(), SplitField(line, 9).toDouble());
            boxes << QRectF(a, b).normalized();
        }
    }
    constexpr int dpi = 300;
    int checked = 0;
    int reported = 0;
    for (const QString &item : lines) {
        const int number = SplitField(item, 2).toInt();
        const bool name = number == 6 || number == 16 || number == 106 || number == 116;
        const bool textLine = name || (number >= 3 && number <= 5) || number == 13 || number == 14 ||
                              (number >= 31 && number <= 35) || (number >= 103 && number <= 105);
        if (SplitField(item, 5) != u"data" || !textLine)
            continue;
        const double fit = SplitField(item, 24).toDouble();
        QVERIFY2(fit > 0, qPrintable(file + u": no fit width: "_s + item));
        const QString value = name ? company : line30;
        const QPointF start(SplitField(item, 6).toDouble(), SplitField(item, 7).toDouble());
        QRectF box;
        for (const QRectF &candidate : std::as_const(boxes)) {
            if (candidate.contains(start) && (box.isNull() || candidate.width() < box.width()))
                box = candidate;
        }
        StyleSheet sheet;
        sheet.setLines({u"header;Ver1.1;0;0;0;0;401;100;"_s, item});
        // The value goes in as composing a slip puts it there, which must keep the fit width.
        sheet.setItemTextAt(1, value);
        QImage page(int((start.x() + fit + 30) * dpi / 25.4), int((start.y() + 20) * dpi / 25.4),
                    QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        RenderOptions options;
        options.printer = true;
        options.dpiX = options.dpiY = dpi;
        options.previewDpiX = 105;
        StyleRenderer renderer;
        QVERIFY(!renderer.styleDraw(painter, sheet, options));
        painter.end();
        // A box shorter than the value at the floor (full-width characters of 6 pt condensed to
        // 60 %) cannot hold it: it is printed at the floor and reported, never cut off.
        const double floorLength = value.size() * 6 * 25.4 / 72 * 0.6;
        if (fit < floorLength) {
            QCOMPARE(renderer.unfittedItems(), QStringList{QString::number(number)});
            ++reported;
        } else {
            QVERIFY2(renderer.unfittedItems().isEmpty(), qPrintable(file + u": "_s + item));
        }
        // Either way the ink ends within the fit width and the box: never past the page's edge.
        int right = -1;
        for (int y = 0; y < page.height(); ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(page.constScanLine(y));
            for (int x = page.width() - 1; x > right; --x) {
                if (qGray(row[x]) < 160) {
                    right = x;
                    break;
                }
            }
        }
        QVERIFY2(right > 0, qPrintable(item));
        const double end = (right + 1) * 25.4 / dpi;
        QVERIFY2(
            end <= start.x() + fit + 0.2,
            qPrintable(
                u"%1: %2 ends at %3 mm, fit width to %4 mm"_s.arg(file, item).arg(end).arg(start.x() + fit)));
        if (!box.isNull())
            QVERIFY2(
                end <= box.right() + 0.2,
                qPrintable(
                    u"%1: %2 ends at %3 mm, its box at %4 mm"_s.arg(file, item).arg(end).arg(box.right())));
        checked += renderer.unfittedItems().isEmpty() ? 1 : 0;
    }
    QVERIFY(checked >= 8);
    // Only the small tag and receipt name boxes are too short for 40 characters.
    QVERIFY(reported <= 2);
}

// A value that stays too wide even condensed to 60 % at 6 pt is drawn so, whole, and reported.
void TestFactoryForms::valueBeyondTheFloorIsReported()
{
    StyleSheet sheet;
    sheet.setLines(
        {u"header;Ver1.1;0;0;0;0;401;100;"_s,
         u"0;6;0;0;data;10;10;0;0;0;0;0;0;ＭＳ 明朝;12;;0;0;0;%1;0;0;0;20;"_s.arg(QString(60, QChar(u'山'))),
         u"0;5;0;0;data;10;30;0;0;0;0;0;0;ＭＳ 明朝;12;;0;0;0;山田;0;0;0;20;"_s});
    QImage page(1200, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    RenderOptions options;
    options.printer = true;
    options.dpiX = options.dpiY = 300;
    StyleRenderer renderer;
    QVERIFY(!renderer.styleDraw(painter, sheet, options));
    QCOMPARE(renderer.unfittedItems(), QStringList{u"6"_s});
}

void TestFactoryForms::everyOfferedBandIsMarked_data()
{
    QTest::addColumn<EditionCode>("edition");
    QTest::addColumn<QStringList>("files"); // the edition's factory forms
    QTest::newRow("10") << EditionCode::Senbaru << QStringList{u"払込取扱票.sle"_s};
    QTest::newRow("20") << EditionCode::Miroha << QStringList{u"miroha.sle"_s};
    QTest::newRow("30") << EditionCode::Dokari << QStringList{u"dokari.sle"_s};
    QTest::newRow("40") << EditionCode::Tegiru
                        << QStringList{u"tegiru.sle"_s, u"d_tegiru.sle"_s, u"tegiru2.sle"_s,
                                       u"d_tegiru2.sle"_s};
    QTest::newRow("50") << EditionCode::Wanoke << QStringList{u"wanoke.sle"_s};
    QTest::newRow("60") << EditionCode::Izumaro << QStringList{};
}

void TestFactoryForms::everyOfferedBandIsMarked()
{
    QFETCH(EditionCode, edition);
    QFETCH(QStringList, files);
    const EditionTraits &traits = editionTraits(edition);
    // Every editor offers the edition's list.
    QCOMPARE(EditorLayout::recipient(edition).timeBands, traits.timeBands);
    QCOMPARE(EditorLayout::recipient(edition).selectableTimeBands, traits.selectableTimeBands);
    const QStringList exchange = EditorLayout::itemExchange(edition).timeBands;
    QVERIFY(exchange.isEmpty() || exchange == traits.timeBands);
    QCOMPARE(SlipEditLayout::forEdition(edition).timeBands, traits.timeBands);

    QSet<int> onForms;
    for (const QString &file : files) {
        QStringList lines;
        QVERIFY(CodePage932File::readLines(
            QDir(QStringLiteral(OMBARO_PROGRAM_DIR)).filePath(u"style/"_s + file), &lines));
        for (const QString &line : lines.mid(1))
            onForms.insert(SplitField(line, 2).toInt());
    }
    for (qsizetype i = 0; i < traits.timeBands.size(); ++i) {
        const QString band = traits.timeBands.at(i);
        const int item = SlipComposer::timeBandItem(edition, band);
        if (i < traits.selectableTimeBands) {
            // A band the user chooses is marked on every form of the edition.
            QVERIFY2(item != 0 && onForms.contains(item), qPrintable(band));
            QVERIFY(!timeBandLeftUnmarked(edition, band));
        } else {
            // The entry that asks for no band marks nothing and is no fault.
            QCOMPARE(item, 0);
            QVERIFY(!timeBandLeftUnmarked(edition, band));
        }
    }
    // A band the form has no box for is named; the designed "印刷しない" and no band are not.
    QVERIFY(timeBandLeftUnmarked(edition, u"12時～13時"_s));
    QVERIFY(!timeBandLeftUnmarked(edition, u"印刷しない"_s));
    QVERIFY(!timeBandLeftUnmarked(edition, QString()));
}

QTEST_MAIN(TestFactoryForms)
#include "TestFactoryForms.moc"
