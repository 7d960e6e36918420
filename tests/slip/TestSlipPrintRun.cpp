/*
 * Runs SlipPrintRun from composing to handing over pages, and checks that pages, history records
 * and sequence numbers agree after success and after failure. For each slip the drawer is first
 * called without a painter to check the layout, then with the sink's painter to draw it. A page
 * counts as done only when newPage() or endJob() hands it over. Most tests use RecordingSink,
 * which can fail at a chosen hand-over, and the rest print through QPrinter into a PDF.
 */
#include "base/CodePage932File.h"
#include "base/TextSplit.h"
#include "fixtures/RequiredTool.h"
#include "layout/LayoutControls.h"
#include "layout/StyleSheet.h"
#include "layout/render/DeviceMetrics.h"
#include "layout/render/RenderOptions.h"
#include "layout/render/StyleRenderer.h"
#include "slip/PrinterPageSink.h"
#include "slip/SlipComposer.h"
#include "slip/SlipPrintRun.h"
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/SqliteDatabase.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A job that keeps what each page showed (the data texts) and can fail at a chosen hand-over.
class RecordingSink : public SlipPageSink
{
public:
    // The default of -1 never matches, because the counter starts at 0.
    int failAtHandOver = -1; // 0-based count of newPage/endJob calls over all jobs
    bool failBegin = false;
    int jobs = 0;
    int handOvers = 0;
    int pagesStarted = 0; // pages begun, by beginJob and by a newPage that went through
    QStringList pages;    // what went into a job
    QString currentPage;  // what is drawn on the open page
    bool open = false;
    bool broken = false;

    // The drawer reads a null painter as a check call, so the sink has to offer a real one. The
    // tiny image only gives that painter a device to be active on.
    bool beginJob(QString *error) override
    {
        if (failBegin) {
            *error = u"開始できません"_s;
            return false;
        }
        ++jobs;
        ++pagesStarted;
        open = true;
        m_image = QImage(10, 10, QImage::Format_RGB32);
        m_painter.begin(&m_image);
        return true;
    }
    QPainter *painter() override { return &m_painter; }
    // Hands over the page just drawn and then opens the next. A job of three pages thus makes two
    // newPage() calls and one endJob(), three hand-overs in all.
    bool newPage(QString *error) override
    {
        if (!handOver(error))
            return false;
        ++pagesStarted;
        return true;
    }
    bool endJob(QString *error) override
    {
        // After a failed hand-over the job is broken: ending it delivers nothing more.
        const bool result = open && !broken ? handOver(error) : !broken;
        // The painter has to let go of m_image before the next beginJob() replaces the image.
        m_painter.end();
        open = false;
        return result;
    }
    int dpiX() const override { return 300; }
    int dpiY() const override { return 300; }

private:
    // The count is compared before it is increased, so failAtHandOver = 1 lets the first page
    // through and stops the second. A failed page is not added to pages.
    bool handOver(QString *error)
    {
        if (handOvers++ == failAtHandOver) {
            if (error)
                *error = u"用紙切れ"_s;
            broken = true;
            return false;
        }
        pages.append(currentPage);
        return true;
    }
    QImage m_image;
    QPainter m_painter;
};

// What the page shows, for checking: the recipient name, goods line 4 and the sender.
SlipPrintRun::Drawer recordingDrawer(RecordingSink &sink)
{
    // A check call must leave currentPage alone, as the text of the last drawn page is still
    // waiting for its hand-over. An empty return value means the drawing succeeded.
    return [&sink](QPainter *painter, const StyleSheet &sheet, int, int) {
        if (painter)
            sink.currentPage = sheet.dataText(6) + u'|' + sheet.dataText(34) + u'|' + sheet.dataText(16);
        return QString();
    };
}

// Draws every data item's text where the layout puts it, so a PDF can be read back.
QString drawTexts(QPainter *canvas, const StyleSheet &sheet, int dpiX, int dpiY)
{
    if (!canvas)
        return QString();
    QPainter &painter = *canvas;
    QFont font(u"IPAGothic"_s);
    // An eighth of an inch at the page's resolution, and at least 8 pixels so that the text stays
    // readable at low resolutions.
    font.setPixelSize(qMax(8, dpiY / 8));
    painter.setFont(font);
    // Starts at 1 because the first line of the sheet is not drawn as an item.
    for (qsizetype i = 1; i < sheet.size(); ++i) {
        const QString line = sheet.line(i);
        // Positions are in millimetres: 25.4 mm at 300 dpi gives pixel 300.
        const int x = int(SplitField(line, 6).toDouble() * dpiX / 25.4);
        const int y = int(SplitField(line, 7).toDouble() * dpiY / 25.4);
        // drawText() takes the baseline, so y is moved down by about the height of the font to put
        // the top of the text at the layout position.
        painter.drawText(QPoint(x, y + dpiY / 8), SplitField(line, 20));
    }
    return QString();
}

void runSqlFile(const QString &dbPath, const QString &sqlFile)
{
    QFile file(sqlFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    SqliteDatabase db(dbPath);
    db.exec(QString::fromUtf8(file.readAll()));
}

} // namespace

class TestSlipPrintRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void continuousRunWithSequence();
    void failureMidRun_data();
    void failureMidRun();
    void jobThatCannotStart();
    void layoutThatCannotBeDrawn();
    void copies_data();
    void copies();
    void continuousRunIntoPdf_data();
    void continuousRunIntoPdf();
    void unwritablePdf();
    void messages();

private:
    std::unique_ptr<SlipComposer> composer();

    QTemporaryDir m_dir;
    StyleSheet m_sheet;
    QString m_address;
    QString m_members;
};

// Builds both databases from scratch before each test and data row. The old files have to go
// first, or the tables would be created in a database that already has them.
void TestSlipPrintRun::init()
{
    m_address = m_dir.filePath(u"address.db3"_s);
    m_members = m_dir.filePath(u"members.db3"_s);
    QFile::remove(m_address);
    QFile::remove(m_members);
    CreateAddressTables(m_address);
    CreateMemberTables(m_members);
    runSqlFile(m_address, QStringLiteral(OMBARO_TEST_DATA "/address.sql"));
    runSqlFile(m_members, QStringLiteral(OMBARO_TEST_DATA "/members.sql"));
    QStringList lines;
    QVERIFY(CodePage932File::readLines(QStringLiteral(OMBARO_TEST_DATA "/slip.sle"), &lines));
    m_sheet.setLines(lines);
}

std::unique_ptr<SlipComposer> TestSlipPrintRun::composer()
{
    auto result = std::make_unique<SlipComposer>(EditionCode::Miroha, DataStore(m_address, m_members),
                                                 m_dir.filePath(u"single.txt"_s), m_sheet);
    result->controls().sequenceOn = true;
    result->controls().sequenceStart = u"5"_s;
    return result;
}

void TestSlipPrintRun::continuousRunWithSequence()
{
    auto c = composer();
    // The single-slip page is shown: the run still composes from the address book.
    c->controls().recipientPage = false;
    RecordingSink sink;
    QStringList recorded;
    // The ids are out of order on purpose: pages have to follow the selection and not the address
    // book. The callback gets the values of the page just delivered, with the sequence text in
    // slot 20.
    const auto result = SlipPrintRun::printSelected(
        *c, {u"2"_s, u"1"_s, u"3"_s}, sink, recordingDrawer(sink),
        [&](int, const SlipValues &values) { recorded.append(values.value(8) + values.value(20)); });
    QVERIFY(result.ok);
    QCOMPARE(result.pagesDone, 3);
    QCOMPARE(sink.jobs, 1);
    QCOMPARE(sink.pages, QStringList({u"佐藤花子|SEQ.5|株式会社テスト商会"_s, u"山田太郎|SEQ.6|第二発送所"_s,
                                      u"鈴木一郎|SEQ.7|株式会社テスト商会"_s}));
    QCOMPARE(recorded, QStringList({u"佐藤花子SEQ.5"_s, u"山田太郎SEQ.6"_s, u"鈴木一郎SEQ.7"_s}));
    // The composer is left at the next free number: start 5 plus three pages gives 8.
    QCOMPARE(c->sequenceNumber(), 8);

    // A start that is not a number counts from 0.
    c->controls().sequenceStart = u"abc"_s;
    RecordingSink second;
    SlipPrintRun::printSelected(*c, {u"1"_s}, second, recordingDrawer(second));
    QCOMPARE(second.pages.value(0), u"山田太郎|SEQ.0|第二発送所"_s);
    QCOMPARE(c->sequenceNumber(), 1);
}

// Hand-over n delivers page n, counted from 0, so the failing position is also the number of pages
// that got through. Position 2 is the last page, which is handed over by endJob() and not by
// newPage().
void TestSlipPrintRun::failureMidRun_data()
{
    QTest::addColumn<int>("failAt");
    QTest::addColumn<int>("pagesDone");
    QTest::newRow("second page") << 1 << 1;
    QTest::newRow("last page at the end of the job") << 2 << 2;
    QTest::newRow("first page") << 0 << 0;
}

void TestSlipPrintRun::failureMidRun()
{
    QFETCH(int, failAt);
    QFETCH(int, pagesDone);
    auto c = composer();
    RecordingSink sink;
    sink.failAtHandOver = failAt;
    QList<int> recorded;
    const QStringList ids = {u"2"_s, u"1"_s, u"3"_s};
    const auto result = SlipPrintRun::printSelected(
        *c, ids, sink, recordingDrawer(sink), [&](int index, const SlipValues &) { recorded.append(index); });
    QVERIFY(!result.ok);
    QCOMPARE(result.pagesDone, pagesDone);
    // The failed slip is reported by index and by id, so a user can resume with exactly that one.
    QCOMPARE(result.failedIndex, failAt);
    QCOMPARE(result.failedId, ids.at(failAt));
    QCOMPARE(sink.pages.size(), pagesDone);
    QCOMPARE(recorded.size(), pagesDone); // history exactly for the pages in the job
    QVERIFY(!sink.open);                  // the job was ended
    // Only delivered pages use up a number. Failing at the second page leaves 5 + 1 = 6, the
    // number that page would have had.
    QCOMPARE(c->sequenceNumber(), 5 + pagesDone);
    const QString message = SlipPrintRun::failureMessage(result, u"山田太郎"_s);
    // The message counts slips from 1 for the reader, while failedIndex counts from 0.
    QVERIFY(message.contains(u"%1件目"_s.arg(failAt + 1)));
    QVERIFY(message.contains(u"用紙切れ"_s));
}

// If beginJob() fails, no page exists yet, so nothing may be recorded, and the sink's own error
// text has to reach the result unchanged.
void TestSlipPrintRun::jobThatCannotStart()
{
    auto c = composer();
    RecordingSink sink;
    sink.failBegin = true;
    int recorded = 0;
    const auto result = SlipPrintRun::printSelected(*c, {u"1"_s}, sink, recordingDrawer(sink),
                                                    [&](int, const SlipValues &) { ++recorded; });
    QVERIFY(!result.ok);
    QCOMPARE(result.pagesDone, 0);
    QCOMPARE(recorded, 0);
    QCOMPARE(result.error, u"開始できません"_s);
}

void TestSlipPrintRun::layoutThatCannotBeDrawn()
{
    // The third slip's layout cannot be drawn: it is found before its page is started, the two
    // pages before it go out and are recorded.
    auto c = composer();
    RecordingSink sink;
    int checks = 0;
    int drawn = 0;
    QList<int> recorded;
    const auto result = SlipPrintRun::printSelected(
        *c, {u"1"_s, u"2"_s, u"3"_s}, sink,
        [&](QPainter *painter, const StyleSheet &sheet, int, int) {
            // There is one check call per slip, so the third check belongs to slip 3. The first
            // two pass with an empty text and are then drawn.
            if (!painter)
                return ++checks == 3 ? u"7行目の項目9が数値ではありません"_s : QString();
            ++drawn;
            sink.currentPage = sheet.dataText(6);
            return QString();
        },
        [&](int index, const SlipValues &) { recorded.append(index); });
    QVERIFY(!result.ok);
    QCOMPARE(result.failedIndex, 2);
    QCOMPARE(result.failedId, u"3"_s);
    QCOMPARE(result.pagesDone, 2);
    QCOMPARE(sink.pages.size(), 2);
    // The check comes before the page is opened; otherwise a third, blank page would have been
    // started here.
    QCOMPARE(sink.pagesStarted, 2);
    QCOMPARE(drawn, 2);
    QCOMPARE(recorded, QList<int>({0, 1}));
    QVERIFY(!sink.open);
    QCOMPARE(result.error, u"7行目の項目9が数値ではありません"_s);
    // The failed slip's sequence number is free for the next run.
    QCOMPARE(c->sequenceNumber(), 7);

    // The first slip failing starts no job at all; a single slip that cannot be drawn neither.
    RecordingSink none;
    checks = 0;
    const auto first =
        SlipPrintRun::printSelected(*c, {u"1"_s}, none, [&](QPainter *painter, const StyleSheet &, int, int) {
            // Fails in the check call and would succeed in a drawing call, so the run can only
            // fail if it checks before beginning a job.
            return painter ? QString() : u"描けません"_s;
        });
    QVERIFY(!first.ok);
    QVERIFY(!first.jobStarted);
    QCOMPARE(none.jobs, 0);
    const auto single = SlipPrintRun::printSlips(
        *c, none,
        [&](QPainter *painter, const StyleSheet &, int, int) {
            return painter ? QString() : u"描けません"_s;
        },
        2);
    QVERIFY(!single.ok);
    QCOMPARE(none.jobs, 0);
}

// Each copy is a job of its own, so three copies start three jobs. The history gets one record per
// print command, even with zero copies.
void TestSlipPrintRun::copies_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("records");
    QTest::newRow("three copies") << 3 << 3 << 1;
    QTest::newRow("no copies") << 0 << 0 << 1;
    QTest::newRow("one copy") << 1 << 1 << 1;
}

void TestSlipPrintRun::copies()
{
    QFETCH(int, copies);
    QFETCH(int, jobs);
    QFETCH(int, records);
    auto c = composer();
    c->controls().recipientPage = true;
    // printSlips() takes no id and prints what is composed at that moment, so the slip has to be
    // composed first.
    c->compose(u"1"_s);
    RecordingSink sink;
    int recorded = 0;
    const auto result =
        SlipPrintRun::printSlips(*c, sink, recordingDrawer(sink), copies, [&] { ++recorded; });
    QVERIFY(result.ok);
    QCOMPARE(sink.jobs, jobs);
    QCOMPARE(sink.pages.size(), copies);
    QCOMPARE(recorded, records);
    // A fractional count is cut off, not rounded, so 2.7 gives 2. A negative count becomes 0 and
    // prints nothing.
    QCOMPARE(SlipPrintRun::copiesOf(2.7), 2);
    QCOMPARE(SlipPrintRun::copiesOf(-1), 0);
}

void TestSlipPrintRun::continuousRunIntoPdf_data()
{
    QTest::addColumn<bool>("highResolution");
    // The window's printer is a QPrinter in its default mode; the command line's is in high
    // resolution.
    QTest::newRow("printer in its default mode") << false;
    QTest::newRow("high resolution") << true;
}

// Prints a full run into a real PDF and reads its text back, to show that the pages keep their
// order and content through the actual renderer in both printer modes.
void TestSlipPrintRun::continuousRunIntoPdf()
{
    QFETCH(bool, highResolution);
    OMBARO_REQUIRE_TOOL("pdftotext");
    const QString pdf = m_dir.filePath(u"run.pdf"_s);
    // Both data rows use the same path, so the old file is removed to keep a failed second run
    // from being judged by the first run's PDF.
    QFile::remove(pdf);
    auto printer =
        highResolution ? std::make_unique<QPrinter>(QPrinter::HighResolution) : std::make_unique<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setPageSize(QPageSize(QPageSize::A4));
    PrinterPageSink sink(*printer);
    auto c = composer();
    // The drawer the window and the command line use: the render pass at the page's resolution.
    StyleRenderer renderer;
    const DeviceMetrics metrics = printerRead(*printer, 96, 96);
    const PreviewGeometry geometry = previewSize(metrics, 110);
    const LayoutControls layout;
    const QString styleFolder = m_dir.path();
    // The lambda refers to local variables, so they have to outlive the run, as does the renderer.
    const auto draw = SlipPrintRun::rendererDrawer(
        renderer, [&] { return RenderOptions::forPrinter(metrics, geometry, layout, styleFolder); });
    const auto result = SlipPrintRun::printSelected(*c, {u"1"_s, u"2"_s, u"3"_s}, sink, draw);
    QVERIFY2(result.ok, qPrintable(result.error));
    QProcess text;
    // The lone hyphen sends the extracted text to standard output, where the process object can
    // read it.
    text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    QVERIFY(text.waitForFinished());
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page. Skipping it makes the count equal to the number of pages.
    const QStringList pages =
        QString::fromUtf8(text.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages.at(0).contains(u"山田太郎"_s));
    QVERIFY(pages.at(0).contains(u"SEQ.5"_s));
    QVERIFY(pages.at(1).contains(u"佐藤花子"_s));
    QVERIFY(pages.at(1).contains(u"SEQ.6"_s));
    QVERIFY(pages.at(2).contains(u"鈴木一郎"_s));
    QVERIFY(pages.at(2).contains(u"SEQ.7"_s));
}

// The target folder does not exist and QPrinter does not create it, so the PDF cannot be opened.
// The run has to report this and leave the history empty.
void TestSlipPrintRun::unwritablePdf()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir.filePath(u"missing/folder/run.pdf"_s));
    PrinterPageSink sink(printer);
    auto c = composer();
    int recorded = 0;
    const auto result = SlipPrintRun::printSelected(*c, {u"1"_s, u"2"_s}, sink, drawTexts,
                                                    [&](int, const SlipValues &) { ++recorded; });
    QVERIFY(!result.ok);
    QCOMPARE(recorded, 0);
    QVERIFY2(result.error.startsWith(u"PDFファイル"_s), qPrintable(result.error));
}

// The list name is inserted as it is given, including its fullwidth spaces.
void TestSlipPrintRun::messages()
{
    QCOMPARE(SlipPrintRun::emptySelectionMessage(u"お　届　け　先"_s),
             u"お　届　け　先リストで印刷したいデータにチェックを入れてください"_s);
}

// Painting text and using QPrinter need a GUI application, so the main function without one would
// not do here.
QTEST_MAIN(TestSlipPrintRun)
#include "TestSlipPrintRun.moc"
