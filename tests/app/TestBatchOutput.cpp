#include "app/CommandLine.h"
#include "base/CodePage932File.h"
#include "fixtures/RawFiles.h"
#include "fixtures/RequiredTool.h"
#include "fixtures/SlipBuilder.h"
#include "settings/PrinterSettingsFile.h"
#include "slip/PrinterSetupApply.h"
#include "store/CreateTables.h"
#include "store/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMultiMap>
#include <QPointF>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace Qt::StringLiterals;

// The program's --pdf and --png outputs, run as shops run them: the real binary under an
// edition name, over a private application-data folder seeded with the test's address book,
// options and layout.
class TestBatchOutput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void continuousRunWithHistory();
    void noHistory();
    void placeholderSenderIsNamedOnStderr();
    void singleSlip();
    void factoryWaybillFedUprightAndOverflowsNamed();
    void failures_data();
    void failures();
    void png();
    void layoutOption();
    void pdfTakesTheCalibrationOfPdfOutput();
    void testPage();
    void layoutOptionMistakes_data();
    void layoutOptionMistakes();
    void refusedOutputs_data();
    void refusedOutputs();
    void unknownArgumentsWithoutDisplay_data();
    void unknownArgumentsWithoutDisplay();
    void longIdLists();
    void systemEncodedNames_data();
    void systemEncodedNames();
    void systemEncodedNamesRefused_data();
    void systemEncodedNamesRefused();
    void systemEncodedInputNames();
    void fileOutputsNeverAskThePrintServer_data();
    void fileOutputsNeverAskThePrintServer();

private:
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList &arguments, const QString &program = u"miroha_xe2"_s);
    Run run(const QStringList &arguments, const QByteArray &input, bool display = true);
    Run runAs(const QString &program, const QStringList &arguments, const QByteArray &input, bool display);
    Run runWithNames(const QList<QByteArray> &arguments);
    QStringList pdfPages(const QString &path);
    int historyRows();

    QTemporaryDir m_dir;
    QString m_appData;
    QString m_work;
    QString m_database;
    // Added to the program's environment by runAs; emptied before each test.
    QHash<QString, QString> m_environment;
};

TestBatchOutput::Run TestBatchOutput::run(const QStringList &arguments, const QString &program)
{
    return runAs(program, arguments, {}, true);
}

TestBatchOutput::Run TestBatchOutput::run(const QStringList &arguments, const QByteArray &input, bool display)
{
    return runAs(u"miroha_xe2"_s, arguments, input, display);
}

TestBatchOutput::Run TestBatchOutput::runAs(const QString &program, const QStringList &arguments,
                                            const QByteArray &input, bool display)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"OMBARO_APPDATA"_s, m_appData);
    if (display) {
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    } else {
        // As on a server: no platform chosen and no display to open.
        for (const QString &name : {u"QT_QPA_PLATFORM"_s, u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s})
            env.remove(name);
    }
    for (auto it = m_environment.cbegin(); it != m_environment.cend(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(OMBARO_PROGRAM_DIR) + u'/' + program, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Runs the program with arguments given as bytes, as a shell passes them: QProcess would encode
// text arguments, and a name that is not UTF-8 has no text form.
TestBatchOutput::Run TestBatchOutput::runWithNames(const QList<QByteArray> &arguments)
{
    QStringList escaped{u"-c"_s,
                        u"p=\"$1\"; shift; for a; do shift; set -- \"$@\" \"$(printf \"$a\")\"; done; "
                        u"exec \"$p\" \"$@\""_s,
                        u"sh"_s, QStringLiteral(OMBARO_PROGRAM_DIR) + u"/miroha_xe2"_s};
    for (const QByteArray &argument : arguments) {
        QString octal;
        for (const char byte : argument)
            octal += u"\\%1"_s.arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
        escaped.append(octal);
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"OMBARO_APPDATA"_s, m_appData);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(env);
    process.start(u"/bin/sh"_s, escaped);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

using RawFiles::entries;

QStringList TestBatchOutput::pdfPages(const QString &path)
{
    QProcess text;
    text.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
}

int TestBatchOutput::historyRows()
{
    SqliteDatabase db(m_database + u"/membersXe2.db3"_s);
    return db.scalar(u"SELECT count(*) FROM sender"_s).toInt();
}

void TestBatchOutput::init()
{
    m_environment.clear();
    OMBARO_REQUIRE_TOOL("pdftotext");
    m_appData = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u"_"_s +
                               QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    QVERIFY(QDir().mkpath(m_appData));
    const Run check = run({u"--check"_s});
    QVERIFY2(check.exitCode == 0, qPrintable(check.err));
    m_work = m_appData + u"/ombaro/miroha_xe2"_s;
    m_database = m_appData + u"/ombaro/database"_s;

    const QString address = m_database + u"/addressXe2.db3"_s;
    const QString members = m_database + u"/membersXe2.db3"_s;
    QFile::remove(address);
    QFile::remove(members);
    CreateAddressTables(address);
    CreateMemberTables(members);
    for (const auto &[db, sql] :
         {std::pair{address, u"address.sql"_s}, std::pair{members, u"members.sql"_s}}) {
        QFile file(QStringLiteral(OMBARO_TEST_DATA) + u'/' + sql);
        QVERIFY(file.open(QIODevice::ReadOnly));
        SqliteDatabase(db).exec(QString::fromUtf8(file.readAll()));
    }
    QFile::remove(m_work + u"/style/miroha.sle"_s);
    QVERIFY(QFile::copy(QStringLiteral(OMBARO_TEST_DATA "/slip.sle"), m_work + u"/style/miroha.sle"_s));
    // The test layout is a long A4 list, not the waybill the file name stands for: the user's
    // stored printer settings say A4 portrait.
    QPrinter a4(QPrinter::HighResolution);
    a4.setPageSize(QPageSize(QPageSize::A4));
    a4.setPageOrientation(QPageLayout::Portrait);
    QVERIFY(writePrinterSettings(m_work + u"/conf/miroha_xe2.prt"_s, a4));
    QVERIFY(CodePage932File::writeLines(m_work + u"/conf/miroha_xe2.conf"_s,
                                        {u"[SeqWrite]=True"_s, u"[SEQHEADER]=No."_s, u"[SEQNUMBER]=5"_s}));
}

void TestBatchOutput::cleanup()
{
    // Qt cannot name files whose names are not UTF-8, so it could not remove them either.
    QProcess::execute(u"rm"_s, {u"-rf"_s, m_appData + u"/out"_s});
}

void TestBatchOutput::continuousRunWithHistory()
{
    const QString pdf = m_dir.filePath(u"run.pdf"_s);
    const Run result = run({u"--pdf"_s, pdf, u"--ids"_s, u"1,2,3"_s});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(result.out.contains(u"3 ページ"_s));
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 3);
    const QStringList names = {u"山田太郎"_s, u"佐藤花子"_s, u"鈴木一郎"_s};
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(pages.at(i).contains(names.at(i)), qPrintable(pages.at(i)));
        QVERIFY2(pages.at(i).contains(u"No.%1"_s.arg(5 + i)), qPrintable(pages.at(i)));
    }
    QVERIFY(pages.at(0).contains(u"西新宿2-8-1"_s));
    QVERIFY(pages.at(0).contains(u"第二発送所"_s)); // the sender the slip details name
    QVERIFY(pages.at(1).contains(u"株式会社テスト商会"_s));

    SqliteDatabase db(m_database + u"/membersXe2.db3"_s);
    const auto rows = db.rows(u"SELECT userid, namae1, itemname4, kind FROM sender ORDER BY ID"_s);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0), QStringList({u"1"_s, u"山田太郎"_s, u"No.5"_s, u"20"_s}));
    QCOMPARE(rows.at(2), QStringList({u"3"_s, u"鈴木一郎"_s, u"No.7"_s, u"20"_s}));
}

void TestBatchOutput::noHistory()
{
    const QString pdf = m_dir.filePath(u"all.pdf"_s);
    const Run result = run({u"--pdf"_s, pdf, u"--ids"_s, u"all"_s, u"--no-history"_s});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(pdfPages(pdf).size(), 3);
    QCOMPARE(historyRows(), 0);
}

void TestBatchOutput::placeholderSenderIsNamedOnStderr()
{
    // Recipient 3's details still name a placeholder sender of the new book.
    SqliteDatabase(m_database + u"/membersXe2.db3"_s)
        .exec(u"UPDATE memberitem SET companyID = 4 WHERE userid = 3 AND kind = 20"_s);
    const QString pdf = m_dir.filePath(u"run.pdf"_s);
    const Run result = run({u"--pdf"_s, pdf, u"--ids"_s, u"1,2,3"_s});
    // Never a question: the run prints, says so once, and keeps its exit code.
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err.count(u'\n'), 1);
    QVERIFY2(result.err.contains(u"1 枚"_s) && result.err.contains(u"(宛先ID 3)"_s), qPrintable(result.err));
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages.at(2).contains(u"会社名4"_s));
    QCOMPARE(historyRows(), 3);
}

void TestBatchOutput::singleSlip()
{
    const QStringList lines = SlipBuilder().set(SlipSlots::RecipientName, u"直接入力の宛名"_s);
    QVERIFY(CodePage932File::writeLines(m_work + u"/conf/singledata.txt"_s, lines));
    const QString pdf = m_dir.filePath(u"single.pdf"_s);
    const Run result = run({u"--pdf"_s, pdf});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.at(0).contains(u"直接入力の宛名"_s));
    QCOMPARE(historyRows(), 1);
}

void TestBatchOutput::factoryWaybillFedUprightAndOverflowsNamed()
{
    // The factory waybill on its own paper (no printer settings stored).
    QFile::remove(m_work + u"/style/miroha.sle"_s);
    QVERIFY(
        QFile::copy(QStringLiteral(OMBARO_PROGRAM_DIR "/style/miroha.sle"), m_work + u"/style/miroha.sle"_s));
    QFile::remove(m_work + u"/conf/miroha_xe2.prt"_s);
    SqliteDatabase(m_database + u"/addressXe2.db3"_s)
        .exec(u"UPDATE address SET NAMAE1 = ?, namae2 = '' WHERE ID = 2"_s, {QString(40, u'長')});
    const QString pdf = m_dir.filePath(u"waybill.pdf"_s);
    const Run result = run({u"--pdf"_s, pdf, u"--ids"_s, u"1,2"_s});
    QCOMPARE(result.exitCode, 0);
    // Named by the item's caption, for the page and recipient it is on; nothing for page 1.
    QVERIFY2(result.err.contains(u"2ページ目 ID 2"_s) && result.err.contains(u"荷札の氏名"_s),
             qPrintable(result.err));
    QVERIFY2(!result.err.contains(u"1ページ目"_s), qPrintable(result.err));
    QVERIFY2(!result.err.contains(u"106"_s), qPrintable(result.err));
    QCOMPARE(historyRows(), 2);
    // One page per slip as the form is fed: 241.3 mm across, 114.3 mm along, not turned.
    QProcess info;
    info.start(u"pdfinfo"_s, {pdf});
    info.waitForFinished();
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(text.contains(QRegularExpression(u"Page size:\\s+684(\\.\\d+)? x 324"_s)), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(u"Page rot:\\s+0\\n"_s)), qPrintable(text));
}

void TestBatchOutput::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown ids") << QStringList{u"--ids"_s, u"1,99,98"_s} << 3
                                 << u"宛先IDが見つかりません: 99,98"_s;
    QTest::newRow("bad id list") << QStringList{u"--ids"_s, u"1;2"_s} << 2
                                 << u"--ids の値が正しくありません"_s;
    QTest::newRow("unwritable folder")
        << QStringList{u"--ids"_s, u"1"_s, u"--into-missing-folder"_s} << 4 << u"PDFファイル"_s;
    // Start-up checks that the files are databases; a table that lost its columns fails only
    // when the run reads it, which has its own exit code.
    QTest::newRow("database fails during the run")
        << QStringList{u"--ids"_s, u"1,2"_s, u"--with-broken-slip-details"_s} << 6
        << u"データベースファイルを読み書きできません。"_s;
    // Each page's history row is written as the page completes: a row the database refuses
    // stops the run there, and neither the PDF nor the rows before it are kept.
    QTest::newRow("history refused during the run")
        << QStringList{u"--ids"_s, u"1,2,3"_s, u"--with-history-refused-from-row-2"_s} << 6
        << u"履歴に記録できませんでした(2ページ目 ID 2)"_s;
}

void TestBatchOutput::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QString pdf = m_dir.filePath(u"kept.pdf"_s);
    if (arguments.removeAll(u"--with-broken-slip-details"_s) > 0)
        SqliteDatabase(m_database + u"/membersXe2.db3"_s)
            .exec(
                u"ALTER TABLE memberitem RENAME TO memberitem_old; CREATE TABLE memberitem (userid integer)"_s);
    if (arguments.removeAll(u"--with-history-refused-from-row-2"_s) > 0)
        SqliteDatabase(m_database + u"/membersXe2.db3"_s)
            .exec(u"CREATE TRIGGER refuse BEFORE INSERT ON sender WHEN (SELECT count(*) FROM sender) >= 1 "
                  u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    if (arguments.removeAll(u"--into-missing-folder"_s) > 0)
        pdf = m_dir.filePath(u"no/such/folder/out.pdf"_s);
    else
        QVERIFY(CodePage932File::writeLines(pdf, {u"old"_s}));
    const QByteArray before = [&] {
        QFile file(pdf);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const Run result = run(QStringList{u"--pdf"_s, pdf} + arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QCOMPARE(result.err.trimmed().count(u'\n'), 0); // one line
    QVERIFY(result.out.isEmpty());
    QCOMPARE(historyRows(), 0);
    QFile file(pdf);
    QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), before); // nothing replaced
}

void TestBatchOutput::png()
{
    const QString png = m_dir.filePath(u"slip.png"_s);
    Run result = run({u"--png"_s, png, u"--id"_s, u"2"_s, u"--dpi"_s, u"50"_s});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QImage image(png);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 100 && image.height() > 100);
    // Something was drawn beside the white page.
    bool ink = false;
    for (int y = 0; y < image.height() && !ink; y += 2) {
        for (int x = 0; x < image.width() && !ink; x += 2)
            ink = image.pixel(x, y) != qRgb(255, 255, 255);
    }
    QVERIFY(ink);
    QCOMPARE(historyRows(), 0);

    result = run({u"--png"_s, png, u"--id"_s, u"999"_s});
    QCOMPARE(result.exitCode, 3);
    QVERIFY(result.err.contains(u"999"_s));
}

void TestBatchOutput::pdfTakesTheCalibrationOfPdfOutput()
{
    QVERIFY(CodePage932File::writeLines(m_work + u"/style/shop.sle"_s,
                                        {u"header;Ver1.2;0;0;0;1;401;100;0;0;;"_s,
                                         u"0;6;0;0;data;120;60;0;0;0;0;0;0;ＭＳ 明朝;14;;0;0;0;;0;0;"_s}));
    auto namePosition = [&](const QString &name) {
        const QString pdf = m_dir.filePath(name + u".pdf"_s);
        const Run result =
            run({u"--pdf"_s, pdf, u"--ids"_s, u"1"_s, u"--no-history"_s, u"--layout"_s, u"shop.sle"_s});
        if (result.exitCode != 0)
            return QPointF(-1, -1);
        QProcess bbox;
        bbox.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
        bbox.waitForFinished();
        static const QRegularExpression word(
            u"<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>山田太郎</word>"_s);
        const auto found = word.match(QString::fromUtf8(bbox.readAllStandardOutput()));
        return found.hasMatch() ? QPointF(found.captured(1).toDouble() * 25.4 / 72,
                                          found.captured(2).toDouble() * 25.4 / 72)
                                : QPointF(-2, -2);
    };
    const QPointF plain = namePosition(u"plain"_s);
    QVERIFY2(plain.x() > 100, qPrintable(u"%1 %2"_s.arg(plain.x()).arg(plain.y())));
    // PDF files are printed as the printer "PDFファイル": another printer's values play no part.
    const QString calibration = m_work + u"/conf/miroha_xe2.cal"_s;
    QFile file(calibration);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(u"10;10;1000;1000;レーザー\n2.5;-1.5;1000;1000;PDFファイル\n"_s.toUtf8());
    file.close();
    const QPointF moved = namePosition(u"moved"_s);
    QVERIFY2(qAbs(moved.x() - plain.x() - 2.5) < 0.1 && qAbs(moved.y() - plain.y() + 1.5) < 0.1,
             qPrintable(u"%1 %2 -> %3 %4"_s.arg(plain.x()).arg(plain.y()).arg(moved.x()).arg(moved.y())));

    // A value out of range is said on stderr, naming the file, and the run goes on without it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(u"75;-1.5;1000;1000;PDFファイル\n"_s.toUtf8());
    file.close();
    const QString pdf = m_dir.filePath(u"range.pdf"_s);
    const Run result =
        run({u"--pdf"_s, pdf, u"--ids"_s, u"1"_s, u"--no-history"_s, u"--layout"_s, u"shop.sle"_s});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.contains(QDir::toNativeSeparators(calibration)) && result.err.contains(u"「75」"_s),
             qPrintable(result.err));

    // The preview (and --png, drawn as the preview) never shows a calibration.
    const QString png = m_dir.filePath(u"calibrated.png"_s);
    QCOMPARE(run({u"--png"_s, png, u"--id"_s, u"1"_s, u"--layout"_s, u"shop.sle"_s}).exitCode, 0);
    QVERIFY(QFile::remove(calibration));
    const QString pngPlain = m_dir.filePath(u"plain.png"_s);
    QCOMPARE(run({u"--png"_s, pngPlain, u"--id"_s, u"1"_s, u"--layout"_s, u"shop.sle"_s}).exitCode, 0);
    QCOMPARE(QImage(png), QImage(pngPlain));
}

void TestBatchOutput::testPage()
{
    // Edition 40 without stored printer settings: the form's own paper, 9.5 x 4.5 in.
    QVERIFY(runAs(u"tegiru_xe2"_s, {u"--check"_s}, {}, true).exitCode == 0);
    const QString conf = m_appData + u"/ombaro/tegiru_xe2/conf/"_s;
    QFile calibration(conf + u"tegiru_xe2.cal"_s);
    QVERIFY(calibration.open(QIODevice::WriteOnly));
    calibration.write(u"2.5;-1.5;1000;1000;PDFファイル\n"_s.toUtf8());
    calibration.close();
    const int rows = historyRows();
    const QString pdf = m_dir.filePath(u"test page.pdf"_s);
    const Run result = runAs(u"tegiru_xe2"_s, {u"--test-page"_s, pdf}, {}, true);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.out.trimmed().count(u'\n'), 0);
    QVERIFY2(result.out.contains(QDir::toNativeSeparators(pdf)) && result.out.contains(u"左右 2.5 mm"_s),
             qPrintable(result.out));
    QCOMPARE(historyRows(), rows);

    QProcess info;
    info.start(u"pdfinfo"_s, {pdf});
    info.waitForFinished();
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(infoText.contains(QRegularExpression(u"Pages:\\s+1\\n"_s)), qPrintable(infoText));
    QVERIFY2(infoText.contains(u"684 x 324 pts"_s), qPrintable(infoText));

    // The ruler's numbers where their millimetres are, moved by the calibration: along the top
    // every 10 mm from 20 to 230 (centred on its tick; 240 leaves the paper), down the left side
    // from 20 to 110 (centred beside its tick). Other numbers are the slip's own values.
    QProcess bbox;
    bbox.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    bbox.waitForFinished();
    static const QRegularExpression word(
        u"<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([0-9]+)</word>"_s);
    QMultiMap<int, QPointF> numbers;
    auto words = word.globalMatch(QString::fromUtf8(bbox.readAllStandardOutput()));
    while (words.hasNext()) {
        const auto m = words.next();
        numbers.insert(m.captured(5).toInt(),
                       QPointF((m.captured(1).toDouble() + m.captured(3).toDouble()) / 2 * 25.4 / 72,
                               (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2 * 25.4 / 72));
    }
    // The top ruler's numbers sit 4.5 mm under its base line at 6 mm; the left ruler's 4.5 mm
    // beside it (their centre a little further, by half the width of the number).
    for (int mm = 20; mm <= 230; mm += 10) {
        const QList<QPointF> found = numbers.values(mm);
        const bool onTop = std::any_of(found.cbegin(), found.cend(), [&](const QPointF &p) {
            return qAbs(p.x() - (mm + 2.5)) < 0.3 && p.y() > 10.5 - 1.5 && p.y() < 13 - 1.5;
        });
        QVERIFY2(onTop, qPrintable(u"top %1"_s.arg(mm)));
    }
    for (int mm = 20; mm <= 110; mm += 10) {
        const QList<QPointF> found = numbers.values(mm);
        const bool onLeft = std::any_of(found.cbegin(), found.cend(), [&](const QPointF &p) {
            return qAbs(p.y() - (mm - 1.5)) < 0.5 && p.x() > 10.5 + 2.5 && p.x() < 14 + 2.5;
        });
        QVERIFY2(onLeft, qPrintable(u"left %1"_s.arg(mm)));
    }
    // Crosshairs 20 mm in from each corner are labelled with their positions.
    QProcess raw;
    raw.start(u"pdftotext"_s, {u"-raw"_s, pdf, u"-"_s});
    raw.waitForFinished();
    const QString text = QString::fromUtf8(raw.readAllStandardOutput());
    QCOMPARE(text.count(u'\f'), 1);
    for (const QString &label : {u"(20, 20)"_s, u"(221.3, 20)"_s, u"(20, 94.3)"_s, u"(221.3, 94.3)"_s})
        QVERIFY2(text.contains(label), qPrintable(label));

    // The program's own files are never an output; nothing is written then.
    const Run refused =
        runAs(u"tegiru_xe2"_s, {u"--test-page"_s, m_database + u"/addressXe2.db3"_s}, {}, true);
    QCOMPARE(refused.exitCode, 2);
    QVERIFY(refused.out.isEmpty());
    QCOMPARE(refused.err.trimmed().count(u'\n'), 0);
    // It prints no recipients and records nothing: --ids and --no-history belong to --pdf; a
    // layout that is not there is a start-up failure.
    const QString never = m_dir.filePath(u"no test page.pdf"_s);
    QCOMPARE(runAs(u"tegiru_xe2"_s, {u"--test-page"_s, never, u"--ids"_s, u"1"_s}, {}, true).exitCode, 2);
    QCOMPARE(
        runAs(u"tegiru_xe2"_s, {u"--test-page"_s, never, u"--layout"_s, u"none.sle"_s}, {}, true).exitCode,
        1);
    QVERIFY(!QFile::exists(never));
    // With another form of the edition.
    const QString codPage = m_dir.filePath(u"test page cod.pdf"_s);
    const Run cod =
        runAs(u"tegiru_xe2"_s, {u"--test-page"_s, codPage, u"--layout"_s, u"d_tegiru.sle"_s}, {}, true);
    QVERIFY2(cod.exitCode == 0 && QFile::exists(codPage), qPrintable(cod.err));
}

void TestBatchOutput::layoutOption()
{
    // The cash-on-delivery form of edition 40 from a script: the values sit where the named
    // layout puts them (d_tegiru.sle: the recipient's name at 30 mm; a layout of the shop's
    // own: at 120 mm, 60 mm).
    QVERIFY(run({u"--check"_s}, u"tegiru_xe2"_s).exitCode == 0);
    const QString style = m_appData + u"/ombaro/tegiru_xe2/style/"_s;
    QVERIFY(CodePage932File::writeLines(style + u"shop.sle"_s,
                                        {u"header;Ver1.2;0;0;0;1;401;100;0;0;;"_s,
                                         u"0;6;0;0;data;120;60;0;0;0;0;0;0;ＭＳ 明朝;14;;0;0;0;;0;0;"_s}));
    auto namePosition = [&](const QString &layout) {
        const QString pdf = m_dir.filePath(layout + u".pdf"_s);
        const Run result = run(
            {u"--pdf"_s, pdf, u"--ids"_s, u"1"_s, u"--no-history"_s, u"--layout"_s, layout}, u"tegiru_xe2"_s);
        if (result.exitCode != 0)
            return QPointF(-1, -1);
        QProcess bbox;
        bbox.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
        bbox.waitForFinished();
        static const QRegularExpression name(
            u"<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>山田太郎</word>"_s);
        const auto found = name.match(QString::fromUtf8(bbox.readAllStandardOutput()));
        return found.hasMatch() ? QPointF(found.captured(1).toDouble() * 25.4 / 72,
                                          found.captured(2).toDouble() * 25.4 / 72)
                                : QPointF(-2, -2);
    };
    const QPointF cod = namePosition(u"d_tegiru.sle"_s);
    QVERIFY2(qAbs(cod.x() - 30) < 0.5, qPrintable(u"%1 %2"_s.arg(cod.x()).arg(cod.y())));
    const QPointF shop = namePosition(u"shop.sle"_s);
    // Without stored settings a layout of no known form gets the default paper, whose printable
    // area starts a few millimetres in: the item sits that much further right and down.
    QVERIFY2(shop.x() >= 119.5 && shop.x() < 125 && qAbs((shop.x() - 120) - (shop.y() - 60)) < 0.5,
             qPrintable(u"%1 %2"_s.arg(shop.x()).arg(shop.y())));

    // Edition 60 has no form of its own: with --layout it draws one.
    const QString png = m_dir.filePath(u"izumaro.png"_s);
    Run result = run({u"--png"_s, png, u"--layout"_s, u"tegiru.sle"_s}, u"izumaro_xe2"_s);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(!QImage(png).isNull());
    result = run({u"--png"_s, png}, u"izumaro_xe2"_s);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.err.contains(u"--layout"_s));
}

void TestBatchOutput::layoutOptionMistakes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("a path") << QStringList{u"--layout"_s, u"../conf/miroha_xe2.conf"_s} << 2
                            << u"ファイル名だけ"_s;
    QTest::newRow("missing file") << QStringList{u"--layout"_s, u"nothing.sle"_s} << 1 << u"nothing.sle"_s;
    QTest::newRow("without output") << QStringList{u"--check"_s, u"--layout"_s, u"miroha.sle"_s} << 2
                                    << u"--layout"_s;
}

void TestBatchOutput::layoutOptionMistakes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString pdf = m_dir.filePath(u"never.pdf"_s);
    // The user's adjusted layout must survive: a missing --layout file restores no factory file.
    QVERIFY(CodePage932File::writeLines(m_work + u"/style/tegiru.sle"_s, {u"header;Ver1.2;mine"_s}));
    const QStringList args =
        arguments.contains(u"--check"_s) ? arguments : QStringList{u"--pdf"_s, pdf} + arguments;
    const Run result = run(args);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(!QFile::exists(pdf));
    QStringList lines;
    QVERIFY(CodePage932File::readLines(m_work + u"/style/tegiru.sle"_s, &lines));
    QCOMPARE(lines, QStringList{u"header;Ver1.2;mine"_s});
}

void TestBatchOutput::refusedOutputs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("the address book") << u"address"_s;
    QTest::newRow("the members file through a link") << u"members-link"_s;
    QTest::newRow("the layout file") << u"layout"_s;
    QTest::newRow("the options file, png") << u"options-png"_s;
    QTest::newRow("a FIFO") << u"fifo"_s;
    QTest::newRow("a device") << u"device"_s;
    QTest::newRow("another edition's layout") << u"other-edition"_s;
    QTest::newRow("a new name in the database folder") << u"database-folder"_s;
    QTest::newRow("a new name in the installation's help") << u"installation"_s;
    QTest::newRow("another edition's options through a hard link") << u"hard-link"_s;
}

// An output path that is the program's own data (however it is reached) or not a regular file
// is refused before anything is written: exit 2, one line, the file untouched.
void TestBatchOutput::refusedOutputs()
{
    QFETCH(QString, kind);
    QString target;
    QStringList arguments{u"--pdf"_s};
    if (kind == u"address"_s) {
        target = m_database + u"/addressXe2.db3"_s;
    } else if (kind == u"members-link"_s) {
        target = m_dir.filePath(u"innocent.pdf"_s);
        QFile::remove(target);
        QVERIFY(QFile::link(m_database + u"/membersXe2.db3"_s, target));
    } else if (kind == u"layout"_s) {
        target = m_work + u"/style/miroha.sle"_s;
    } else if (kind == u"options-png"_s) {
        target = m_work + u"/conf/miroha_xe2.conf"_s;
        arguments = QStringList{u"--png"_s};
    } else if (kind == u"fifo"_s) {
        target = m_dir.filePath(u"out.fifo"_s);
        QFile::remove(target);
        QCOMPARE(QProcess::execute(u"mkfifo"_s, {target}), 0);
    } else if (kind == u"other-edition"_s) {
        QCOMPARE(run({u"--check"_s}, u"tegiru_xe2"_s).exitCode, 0);
        target = m_appData + u"/ombaro/tegiru_xe2/style/tegiru.sle"_s;
    } else if (kind == u"database-folder"_s) {
        target = m_database + u"/slips.pdf"_s;
    } else if (kind == u"installation"_s) {
        target = QStringLiteral(OMBARO_PROGRAM_DIR) + u"/help/slips.pdf"_s;
    } else if (kind == u"hard-link"_s) {
        QCOMPARE(run({u"--check"_s}, u"tegiru_xe2"_s).exitCode, 0);
        const QString options = m_appData + u"/ombaro/tegiru_xe2/conf/tegiru_xe2.conf"_s;
        QVERIFY(CodePage932File::writeLines(options, {u"[SeqWrite]=True"_s}));
        target = m_appData + u"/linked.pdf"_s;
        QVERIFY(::link(QFile::encodeName(options).constData(), QFile::encodeName(target).constData()) == 0);
    } else {
        target = u"/dev/null"_s;
    }
    const QString checked = kind == u"members-link"_s ? m_database + u"/membersXe2.db3"_s : target;
    QFile before(checked);
    const QByteArray bytes = kind == u"fifo"_s || kind == u"device"_s || !before.open(QIODevice::ReadOnly)
                                 ? QByteArray()
                                 : before.readAll();
    before.close();
    const Run result = run(arguments + QStringList{target});
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.err.trimmed().count(u'\n'), 0);
    QVERIFY2(result.err.contains(u"出力先"_s), qPrintable(result.err));
    QVERIFY(result.out.isEmpty());
    if (!bytes.isEmpty()) {
        QFile after(checked);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
    }
    QCOMPARE(historyRows(), 0);
    if (kind == u"database-folder"_s || kind == u"installation"_s)
        QVERIFY(!QFile::exists(target));
}

void TestBatchOutput::unknownArgumentsWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("-x") << QStringList{u"-x"_s};
    QTest::newRow("a file name") << QStringList{u"file.pdf"_s};
    QTest::newRow("-") << QStringList{u"-"_s};
    QTest::newRow("-help") << QStringList{u"-help"_s};
    QTest::newRow("a Qt option") << QStringList{u"-platform"_s, u"xcb"_s};
    QTest::newRow("--pdf and a stray word") << QStringList{u"--pdf"_s, u"a.pdf"_s, u"extra"_s};
}

// Every argument the program does not know is a command-line mistake: one Japanese line and exit
// 2, also where no display could be opened (the platform plugin would abort).
void TestBatchOutput::unknownArgumentsWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    const Run result = run(arguments, {}, false);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.err.trimmed().count(u'\n'), 0);
    QVERIFY2(result.err.contains(u"不明な指定です"_s), qPrintable(result.err));
}

void TestBatchOutput::longIdLists()
{
    // Far past what a pattern match takes, and one id repeated: every list is accepted.
    QStringList many;
    for (int i = 0; i < 65000; ++i)
        many.append(QString::number(1 + i % 3));
    CommandLine line;
    QString error;
    QVERIFY2(CommandLine::parse({u"--pdf"_s, u"x.pdf"_s, u"--ids"_s, many.join(u',')}, &line, &error),
             qPrintable(error));
    QCOMPARE(line.recipientIds.size(), 65000);
    QVERIFY(CommandLine::parse({u"--pdf"_s, u"x.pdf"_s, u"--ids"_s, QStringList(65000, u"2"_s).join(u',')},
                               &line, &error));
    QVERIFY(!CommandLine::parse({u"--pdf"_s, u"x.pdf"_s, u"--ids"_s, u"1,,2"_s}, &line, &error));

    // --ids-file: one id a line, from a file or from standard input.
    const QString file = m_dir.filePath(u"ids.txt"_s);
    QFile list(file);
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("3\r\n1\n\n2\r");
    list.close();
    const QString pdf = m_dir.filePath(u"from-file.pdf"_s);
    Run result = run({u"--pdf"_s, pdf, u"--ids-file"_s, file, u"--no-history"_s});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages.at(0).contains(u"鈴木一郎"_s));
    result = run({u"--pdf"_s, pdf, u"--ids-file"_s, u"-"_s}, QByteArray("2\n2\n"));
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(pdfPages(pdf).size(), 2);
    QCOMPARE(historyRows(), 2);
    result = run({u"--pdf"_s, pdf, u"--ids-file"_s, u"-"_s}, QByteArray("1\nx2\n"));
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(u"2行目"_s), qPrintable(result.err));
}

void TestBatchOutput::systemEncodedNames_data()
{
    QTest::addColumn<QByteArray>("subfolder");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QByteArray>("starts");
    const QByteArray latin("\xff\xfe");
    const QByteArray japanese = u"伝票"_s.toUtf8();
    QTest::newRow("pdf, byte 0xFF") << QByteArray() << QByteArray("run\xff.pdf")
                                    << QList<QByteArray>{"--pdf", "@", "--ids", "1,2,3"}
                                    << QByteArray("%PDF");
    QTest::newRow("pdf, Japanese") << QByteArray() << japanese + ".pdf"
                                   << QList<QByteArray>{"--pdf", "@", "--ids", "1,2,3"} << QByteArray("%PDF");
    QTest::newRow("pdf, folder and name not UTF-8")
        << QByteArray("\xe5\xff") << latin + ".pdf" << QList<QByteArray>{"--pdf", "@", "--ids", "1,2,3"}
        << QByteArray("%PDF");
    QTest::newRow("png") << QByteArray() << QByteArray("\x8e\xa0.png") << QList<QByteArray>{"--png", "@"}
                         << QByteArray("\x89PNG");
    QTest::newRow("csv") << QByteArray() << QByteArray("\xb0\xb8.csv")
                         << QList<QByteArray>{"--export-csv", "@"} << QByteArray("\"");
    QTest::newRow("workbook") << QByteArray("\xa4") << japanese + "\xff.xlsx"
                              << QList<QByteArray>{"--export-history", "@"} << QByteArray("PK");
    QTest::newRow("backup") << QByteArray() << QByteArray("\xff\x80") << QList<QByteArray>{"--backup", "@"}
                            << QByteArray();
}

// Names from the command line are written under exactly their bytes, also where they are not
// UTF-8, with nothing else left beside them.
void TestBatchOutput::systemEncodedNames()
{
    QFETCH(QByteArray, subfolder);
    QFETCH(QByteArray, name);
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QByteArray, starts);
    QByteArray folder = QFile::encodeName(m_appData) + "/out";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    if (!subfolder.isEmpty()) {
        folder += '/' + subfolder;
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    }
    const QByteArray path = folder + '/' + name;
    if (starts.isEmpty()) // a backup is written into a folder that exists
        QVERIFY(::mkdir(path.constData(), 0755) == 0);
    arguments[arguments.indexOf("@")] = path;
    const Run result = runWithNames(arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(entries(folder), QList<QByteArray>{name});
    if (starts.isEmpty()) {
        QCOMPARE(entries(path), (QList<QByteArray>{"addressXe2.db3", "membersXe2.db3"}));
        return;
    }
    const QByteArray written = RawFiles::read(path);
    QVERIFY(written.startsWith(starts));
    if (starts == "%PDF") {
        const QString copy = m_dir.filePath(u"copy.pdf"_s);
        QFile::remove(copy);
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(written);
        file.close();
        QCOMPARE(pdfPages(copy).size(), 3);
        QCOMPARE(historyRows(), 3);
    }
}

void TestBatchOutput::systemEncodedNamesRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("a link to the members file") << u"link"_s << 2;
    QTest::newRow("a FIFO") << u"fifo"_s << 2;
    QTest::newRow("an earlier file and a failed run") << u"earlier"_s << 3;
    QTest::newRow("a folder that is not there") << u"nofolder"_s << 4;
}

// The checks before a run and the failure of a run hold for such names as well: the program's
// own files and what is not a regular file are refused, an earlier file stays as it was, and a
// failed run leaves nothing behind.
void TestBatchOutput::systemEncodedNamesRefused()
{
    QFETCH(QString, kind);
    QFETCH(int, exitCode);
    const QByteArray folder = QFile::encodeName(m_appData) + "/out";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    QByteArray path = folder + "/\xff.pdf";
    const QByteArray members = QFile::encodeName(m_database) + "/membersXe2.db3";
    const QByteArray membersBefore = RawFiles::read(members);
    QList<QByteArray> arguments{"--pdf", path, "--ids", "1"};
    if (kind == u"link"_s) {
        QVERIFY(::symlink(members.constData(), path.constData()) == 0);
    } else if (kind == u"fifo"_s) {
        QVERIFY(::mkfifo(path.constData(), 0644) == 0);
    } else if (kind == u"earlier"_s) {
        QVERIFY(RawFiles::write(path, "old"));
        arguments[3] = "99";
    } else {
        path = folder + "/\xff/\xff.pdf";
        arguments[1] = path;
    }
    const Run result = runWithNames(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.err.trimmed().count(u'\n'), 0);
    QVERIFY(result.out.isEmpty());
    QCOMPARE(RawFiles::read(members), membersBefore);
    QCOMPARE(historyRows(), 0);
    if (kind == u"nofolder"_s) {
        QVERIFY2(result.err.contains(u"フォルダーがありません"_s), qPrintable(result.err));
        QCOMPARE(entries(folder), QList<QByteArray>());
    } else {
        QCOMPARE(entries(folder), QList<QByteArray>{"\xff.pdf"});
    }
    if (kind == u"earlier"_s)
        QCOMPARE(RawFiles::read(path), QByteArray("old"));
}

// Files read from the command line are found under their bytes as well.
void TestBatchOutput::systemEncodedInputNames()
{
    const QByteArray folder = QFile::encodeName(m_appData) + "/out";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    const auto put = RawFiles::write;
    QVERIFY(put(folder + "/\xff-ids.txt", "3\n1\n"));
    const QString pdf = m_dir.filePath(u"input-names.pdf"_s);
    Run result = runWithNames({"--pdf", QFile::encodeName(pdf), "--ids-file", folder + "/\xff-ids.txt"});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(pdfPages(pdf).size(), 2);

    // Read, and found to be no marketplace mail (exit 3), not "cannot be read" (4).
    QVERIFY(put(folder + "/\xfe-mail.txt", "こんにちは\n"));
    result = runWithNames({"--paste-mail", folder + "/\xfe-mail.txt"});
    QVERIFY2(result.exitCode == 3, qPrintable(result.err));

    QVERIFY(put(folder + "/\xfd.csv", u"高橋,1000001\r\n"_s.toUtf8()));
    SqliteDatabase address(m_database + u"/addressXe2.db3"_s);
    const int before = address.scalar(u"SELECT count(*) FROM address"_s).toInt();
    result = runWithNames(
        {"--import", folder + "/\xfd.csv", "--no-header", "--map", u"名前1,郵便番号"_s.toUtf8()});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(address.scalar(u"SELECT count(*) FROM address"_s).toInt(), before + 1);
}

QTEST_GUILESS_MAIN(TestBatchOutput)
namespace {

// A print server on the loopback that takes connections and never answers: whoever asks it
// waits until its own time-out. Closed with the object.
class SilentPrintServer
{
public:
    SilentPrintServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(m_socket, 8) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentPrintServer()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    SilentPrintServer(const SilentPrintServer &) = delete;
    SilentPrintServer &operator=(const SilentPrintServer &) = delete;

    // "127.0.0.1:port", as the print system's client takes its server; empty when not listening.
    QString address() const { return m_port ? u"127.0.0.1:%1"_s.arg(m_port) : QString(); }
    // True when anyone has connected (the connection waits in the queue, never accepted).
    bool contacted() const
    {
        pollfd waiting{m_socket, POLLIN, 0};
        return ::poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN);
    }

private:
    int m_socket = -1;
    quint16 m_port = 0;
};

} // namespace

void TestBatchOutput::fileOutputsNeverAskThePrintServer_data()
{
    QTest::addColumn<QStringList>("arguments"); // "@" is the output file
    QTest::addColumn<QString>("file");
    QTest::newRow("pdf") << QStringList{u"--pdf"_s, u"@"_s, u"--ids"_s, u"1"_s} << u"run.pdf"_s;
    QTest::newRow("png") << QStringList{u"--png"_s, u"@"_s, u"--id"_s, u"2"_s, u"--dpi"_s, u"50"_s}
                         << u"slip.png"_s;
    QTest::newRow("test page") << QStringList{u"--test-page"_s, u"@"_s} << u"test page.pdf"_s;
}

void TestBatchOutput::fileOutputsNeverAskThePrintServer()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    // Files need no printer: with a print server that never answers, the run neither asks it
    // nor waits on it, and ends well within the runner's time-out.
    SilentPrintServer server;
    QVERIFY(!server.address().isEmpty());
    m_environment.insert(u"CUPS_SERVER"_s, server.address());
    const QString output = m_dir.filePath(file);
    arguments.replaceInStrings(u"@"_s, output);
    const Run result = run(arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(QFileInfo(output).size() > 0);
    QVERIFY(!server.contacted());
}

#include "TestBatchOutput.moc"
