// Printing through a real CUPS queue: a scheduler of the test's own (tests/fixtures/private_cups.sh)
// with one cups-pdf queue, reached by libcups through CUPS_SERVER. What arrives is the PDF the
// back end writes and the scheduler's page log (job title and paper of every job).
#include "base/CodePage932File.h"
#include "fixtures/RequiredTool.h"
#include "layout/FormPaper.h"
#include "layout/LayoutControls.h"
#include "layout/StyleSheet.h"
#include "layout/render/DeviceMetrics.h"
#include "layout/render/RenderOptions.h"
#include "layout/render/StyleRenderer.h"
#include "slip/SlipComposer.h"
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/SqliteDatabase.h"
#include "ui/PrintCommands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The process ID keeps the queues of two test runs on one machine apart.
const QString kQueue = u"ombaro-test-%1"_s.arg(QCoreApplication::applicationPid());

// Waits up to 60 seconds and returns standard output alone. A crash is reported as -1, which no
// normally ending process can return here, so it cannot be mistaken for a result such as 77.
QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestCupsPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void formsArriveAsTheyAreFed_data();
    void formsArriveAsTheyAreFed();

private:
    QTemporaryDir m_dir;
    QString m_cups;
    // Set once the scheduler is known to be up, so that cleanupTestCase() does not try to stop one
    // that never started.
    bool m_started = false;
};

// The start script prints the scheduler's socket, and its exit code decides what follows: 77 means
// CUPS cannot be used here, which fails under CI and skips elsewhere, while any other code but 0
// is a failure everywhere. A skip or failure here keeps the print tests from running.
void TestCupsPrint::initTestCase()
{
    OMBARO_REQUIRE_TOOL("pdfinfo");
    m_cups = m_dir.filePath(u"cups"_s);
    int code = 0;
    const QString socket =
        run(u"bash"_s, {QStringLiteral(OMBARO_TEST_DATA "/private_cups.sh"), u"start"_s, m_cups, kQueue},
            &code)
            .trimmed();
    // Under CI the set-up installs both packages and the suite runs as root: there it fails.
    if (code == 77 && RequiredTool::underCi())
        QFAIL("CUPS or its cups-pdf back end could not be used under CI");
    if (code == 77)
        QSKIP("CUPS or its cups-pdf back end is not installed (packages cups, printer-driver-cups-pdf; "
              "./test.sh installs them), or the test does not run as root: the CUPS queue tests did not run");
    QVERIFY2(code == 0 && !socket.isEmpty(), "the test's own CUPS scheduler did not start");
    m_started = true;
    // libcups reads the server once, before Qt's print support first asks for printers.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    // Shows that Qt reaches the private scheduler before anything is sent to it; on failure the
    // printers it did find are listed.
    QVERIFY2(QPrinterInfo::availablePrinterNames().contains(kQueue),
             qPrintable(QPrinterInfo::availablePrinterNames().join(u", "_s)));
}

void TestCupsPrint::cleanupTestCase()
{
    if (m_started)
        run(u"bash"_s, {QStringLiteral(OMBARO_TEST_DATA "/private_cups.sh"), u"stop"_s, m_cups, kQueue});
}

// Sizes are in points, 72 to the inch: 684 x 324 is 9.5 inches across the feed and 4.5 along it.
void TestCupsPrint::formsArriveAsTheyAreFed_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QSizeF>("pagePt"); // width across the feed, length along it
    QTest::newRow("continuous waybill") << u"miroha.sle"_s << QSizeF(684, 324);
    QTest::newRow("cash-on-delivery waybill") << u"d_tegiru.sle"_s << QSizeF(684, 324);
    QTest::newRow("laser waybill") << u"tegiru2.sle"_s << QSizeF(326, 561);
    QTest::newRow("payment-in slip") << u"払込取扱票.sle"_s << QSizeF(510, 323);
}

// Sends two slips through the whole chain, from databases and style sheet over the composer,
// renderer and QPrinter to the queue, and then examines the PDF that comes out with pdfinfo and
// pdftoppm. The scheduler and its folders are shared by all rows, so each row first removes old
// output and notes how long the log already is.
void TestCupsPrint::formsArriveAsTheyAreFed()
{
    QFETCH(QString, form);
    QFETCH(QSizeF, pagePt);
    QTemporaryDir data;
    const QString address = data.filePath(u"address.db3"_s);
    const QString members = data.filePath(u"members.db3"_s);
    CreateAddressTables(address);
    CreateMemberTables(members);
    // Pairs each database with the SQL file that fills it; the tables must exist by then.
    for (const auto &[db, sql] :
         {std::pair{address, u"address.sql"_s}, std::pair{members, u"members.sql"_s}}) {
        QFile file(QStringLiteral(OMBARO_TEST_DATA) + u'/' + sql);
        QVERIFY(file.open(QIODevice::ReadOnly));
        SqliteDatabase(db).exec(QString::fromUtf8(file.readAll()));
    }
    // A short name in a known place.
    SqliteDatabase(address).exec(u"UPDATE address SET NAMAE1 = 'WXYZ', namae2 = '' WHERE ID = 1"_s);
    StyleSheet sheet;
    QStringList lines;
    QVERIFY(CodePage932File::readLines(QStringLiteral(OMBARO_PROGRAM_DIR "/style/") + form, &lines));
    sheet.setLines(lines);
    const DataStore store(address, members);
    SlipComposer composer(EditionCode::Tegiru, store, data.filePath(u"single.txt"_s), sheet);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(kQueue);
    QVERIFY(applyFormPaper(printer, form));

    StyleRenderer renderer;
    LayoutControls layout;
    PrintCommands::Context context;
    context.printer = &printer;
    context.composer = &composer;
    context.store = &store;
    // Called with a painter it draws, and with a null painter it just checks the sheet. An empty
    // string means success. The resolution passed in replaces the one worked out from the
    // printer's metrics.
    context.draw = [&](QPainter *painter, const StyleSheet &s, int dpiX, int dpiY) {
        const DeviceMetrics metrics = printerRead(printer, 96, 96);
        RenderOptions options =
            RenderOptions::forPrinter(metrics, previewSize(metrics, 110), layout, QString());
        options.dpiX = dpiX;
        options.dpiY = dpiY;
        const auto failure =
            painter ? renderer.styleDraw(*painter, s, options) : renderer.styleCheck(s, options);
        return failure ? failure->message() : QString();
    };
    // Acts as an accepted printer dialog and leaves the queue and paper set above as they are.
    context.choosePrinter = [](QPrinter *) { return true; };
    QTimer answer; // the message after the run
    connect(&answer, &QTimer::timeout, this, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
    });
    answer.start(20);
    QDir out(m_cups + u"/out"_s);
    // PDFs of an earlier row would otherwise be picked up by files.first() below.
    for (const QString &name : out.entryList(QDir::Files))
        out.remove(name);
    QFile pageLog(m_cups + u"/log/page_log"_s);
    // Reopens the log on every call to read it from the start with the lines added since. A log
    // that cannot be opened, for instance before the first job, counts as empty.
    const auto logText = [&pageLog] {
        pageLog.close();
        return pageLog.open(QIODevice::ReadOnly) ? QString::fromUtf8(pageLog.readAll()) : QString();
    };
    const qsizetype jobsBefore = logText().count(u'\n');
    QString next;
    QVERIFY(PrintCommands(context).printSelected({u"1"_s, u"2"_s}, u"お届け先"_s, &next));
    answer.stop();

    // The scheduler logs the job when its filters are done; the back end's PDF is then written.
    QString log;
    // Waits at most 600 x 100 ms, a minute. The assignment inside the condition keeps the last
    // text read in log for the checks that follow.
    for (int i = 0; i < 600 && (log = logText()).count(u'\n') == jobsBefore; ++i)
        QTest::qWait(100);
    QVERIFY2(log.count(u'\n') > jobsBefore, "the job did not finish in the queue");
    QString pdf;
    // Starts at -1 so that the first reading can never match. The PDF is taken once two readings
    // 200 ms apart give the same size above zero: 0, 4096, 4096 is accepted at the third. The
    // limit is about 20 seconds.
    qint64 fileSize = -1;
    for (int i = 0; i < 100; ++i) {
        const QStringList files = out.entryList({u"*.pdf"_s});
        if (!files.isEmpty()) {
            const qint64 now = QFileInfo(out.filePath(files.first())).size();
            if (now > 0 && now == fileSize) {
                pdf = out.filePath(files.first());
                break;
            }
            fileSize = now;
        }
        QTest::qWait(200);
    }
    QVERIFY2(!pdf.isEmpty(), "no PDF arrived from the queue");
    const QString info = run(u"pdfinfo"_s, {pdf});
    // Two recipients were selected, so two pages are due.
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+2\\n"_s)), qPrintable(info + log));
    const QRegularExpressionMatch size =
        QRegularExpression(u"Page size:\\s+([\\d.]+) x ([\\d.]+) pts"_s).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    // Two points, about 0.7 mm, are allowed for rounding on the way through the print system.
    QVERIFY2(qAbs(size.captured(1).toDouble() - pagePt.width()) < 2 &&
                 qAbs(size.captured(2).toDouble() - pagePt.height()) < 2,
             qPrintable(info + log));
    // Rotation is a separate entry in a PDF page, so the right size alone would not rule out a
    // turned page.
    QVERIFY2(info.contains(QRegularExpression(u"Page rot:\\s+0\\n"_s)), qPrintable(info));

    // The recipient's name stands where the layout (and so --png) puts it, upright: ink in the
    // name's box of the first page, read at 72 dpi (a point a pixel).
    double nameX = 0, nameY = 0;
    // value() gives an empty string past the end, so short lines are passed over. If several lines
    // match, the last one counts.
    for (const QString &line : std::as_const(lines)) {
        const QStringList fields = line.split(u';');
        if (fields.value(1) == u"6"_s && fields.value(4) == u"data"_s) {
            nameX = fields.value(5).toDouble();
            nameY = fields.value(6).toDouble();
        }
    }
    // Still zero if no line of the form matched.
    QVERIFY(nameX > 0);
    const QString png = m_dir.filePath(u"page"_s);
    run(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"72"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-gray"_s, pdf, png});
    QImage page(png + u"-1.png"_s);
    // pdftoppm adds the page number to the name, and the number of digits can vary, so both
    // spellings are tried.
    if (page.isNull())
        page.load(png + u"-01.png"_s);
    QVERIFY(!page.isNull());
    // Counts pixels darker than mid-grey in a box given in millimetres. At 72 dpi, 25 x 8 mm
    // becomes 70 x 22 pixels, since 25 * 72 / 25.4 = 70.9 is cut to 70. Parts of the box beyond
    // the page are ignored.
    const auto inkIn = [&page](double leftMm, double topMm, double widthMm, double heightMm) {
        int dark = 0;
        const QRect box(int(leftMm * 72 / 25.4), int(topMm * 72 / 25.4), int(widthMm * 72 / 25.4),
                        int(heightMm * 72 / 25.4));
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (page.rect().contains(x, y) && qGray(page.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    QVERIFY2(inkIn(nameX, nameY, 25, 8) > 20,
             qPrintable(u"no ink at the name, %1,%2 mm"_s.arg(nameX).arg(nameY)));
    // Nothing is drawn turned: the name's box a quarter turn away stays empty.
    QVERIFY(inkIn(nameY, nameX, 8, 25) < inkIn(nameX, nameY, 25, 8));

    // The job is named by what it is, and went out on the form's own paper.
    QVERIFY2(log.contains(u"Ombaro XE2 (40) 連票印刷 2枚 Custom."_s), qPrintable(log));
}

QTEST_MAIN(TestCupsPrint)
#include "TestCupsPrint.moc"
