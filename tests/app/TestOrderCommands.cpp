/*
 * Checks the order import, slip number import and carrier export by starting the program as a
 * child process and looking at its exit code, its two output streams, and the files and database
 * rows it leaves. init() gives each test function and data row its own application-data folder and
 * runs --check there first, because the tests read the databases before any import. Most tests
 * then chain several run() calls over that folder, each relying on what the earlier ones stored.
 * The last test calls OrderImportRun directly on the same databases, to control exactly which
 * history rows exist.
 */
#include "app/OrderImportRun.h"
#include "store/DataStore.h"
#include "store/HistoryRecord.h"
#include "store/HistoryRepository.h"
#include "store/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// --import-orders and --export-carrier run as a shop's script runs them: the real binary under
// the cash-on-delivery edition's name over a private application-data folder.
class TestOrderCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsWithoutWriting();
    void addsOnceOnly();
    void printsOnceUnlessAgain();
    void slipNumbersComeBack();
    void unknownFormatNamesTheKnownOnes();
    void exportsRecipientsForB2();
    void exportRefusals_data();
    void exportRefusals();
    void orderNumbersFindTheirOwnRows();

private:
    // What one program run left behind. The exit code stays -1 when the program did not start, did
    // not finish in time or crashed, so such a run cannot pass for a success or for an expected
    // refusal.
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList &arguments);
    int recipients();

    // One folder serves the whole test object, so files placed directly in it, such as orders.pdf
    // or x.csv, outlive a single test. Only the application data below it is separate.
    QTemporaryDir m_dir;
    QString m_appData;
};

namespace {

// The build has to define this macro as a string literal, since QStringLiteral accepts nothing
// else.
const QString kSamples = QStringLiteral(OMBARO_ORDER_SAMPLES);

} // namespace

TestOrderCommands::Run TestOrderCommands::run(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child starts from the current environment. This entry keeps its databases inside the
    // test's folder, and the next lets it run without a display.
    env.insert(u"OMBARO_APPDATA"_s, m_appData);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(OMBARO_PROGRAM_DIR "/dokari_xe2"), arguments);
    // The wait ends without success after 60 seconds or if the program could not start. The
    // default Run then reports exit code -1 with empty texts.
    if (!process.waitForFinished(60000))
        return {};
    // After a crash exitCode() has no useful value, so it is replaced by -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

int TestOrderCommands::recipients()
{
    // Callers compare this count before and after a run, so they do not depend on how many
    // recipients a new database starts with.
    return SqliteDatabase(m_appData + u"/ombaro/database/addressXe2.db3"_s)
        .scalar(u"SELECT count(*) FROM address"_s)
        .toInt();
}

void TestOrderCommands::init()
{
    // Function name and data tag together make the path unique, with the spaces of a tag turned
    // into underscores: the tag "empty period" gives exportRefusals_empty_period. Without data
    // rows the tag is empty and the name ends in an underscore.
    m_appData = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u"_"_s +
                               QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    QVERIFY(QDir().mkpath(m_appData));
    // This run has to come before any database access here, because recipients() and the history
    // queries expect the tables to exist.
    const Run check = run({u"--check"_s});
    QVERIFY2(check.exitCode == 0, qPrintable(check.err));
}

void TestOrderCommands::readsWithoutWriting()
{
    const int before = recipients();
    // With neither --add nor --pdf the import only reports what it read, so the recipient count
    // must stay the same.
    const Run result = run({u"--import-orders"_s, kSamples + u"/rakuten-rms.csv"_s});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.out,
             u"楽天 RMS 受注データ: 出荷 6 件を読みました(取り込めるもの 6 件、問題のあるもの 0 件)。\n"_s);
    QVERIFY(result.err.isEmpty());
    QCOMPARE(recipients(), before);
}

void TestOrderCommands::addsOnceOnly()
{
    const int before = recipients();
    // This format comes as two files, one for items and one for orders, which are given together
    // and yield six shipments.
    const QStringList arguments = {u"--import-orders"_s, kSamples + u"/yahoo-item.csv"_s,
                                   kSamples + u"/yahoo-order.csv"_s, u"--add"_s};
    Run result = run(arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(u"出荷 6 件のうち、住所録に追加 6 件・更新 0 件、印刷 0 件、除外 0 件。"_s),
             qPrintable(result.out));
    QCOMPARE(recipients(), before + 6);
    // The same file again updates the six, it adds nobody.
    result = run(arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(u"住所録に追加 0 件・更新 6 件"_s), qPrintable(result.out));
    QCOMPARE(recipients(), before + 6);
    // The rows that dokari_xe2 wrote carry kind 30. Sorting by userid puts the recipients just
    // added at the end.
    const QList<QStringList> details = SqliteDatabase(m_appData + u"/ombaro/database/membersXe2.db3"_s)
                                           .rows(u"SELECT m.arrivedate, m.timeselect, m.daibiki, m.itemname1 "
                                                 u"FROM memberitem m WHERE m.kind = 30 "
                                                 u"ORDER BY m.userid"_s);
    QVERIFY(details.size() >= 6);
    // Counting from the end skips any older rows. Of the last six, size - 5 is the second: with 6
    // rows that is index 1, with 8 rows index 3.
    const QStringList second = details.at(details.size() - 5);
    QCOMPARE(second.at(1), u"午前中"_s);
    QCOMPARE(second.at(2), u"3450"_s);
    QCOMPARE(second.at(3), u"波佐見焼 マグカップ"_s);
}

void TestOrderCommands::printsOnceUnlessAgain()
{
    const QString pdf = m_dir.filePath(u"orders.pdf"_s);
    const QStringList arguments = {u"--import-orders"_s, kSamples + u"/rakuten-rms.csv"_s, u"--pdf"_s, pdf};
    Run result = run(arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(u"印刷 6 件、除外 0 件。"_s), qPrintable(result.out));
    QVERIFY(QFileInfo(pdf).size() > 0);
    // Counts history rows that carry an order number. A NULL orderid is left out too, since
    // comparing NULL with '' is not true in SQL.
    const auto historyOrders = [this] {
        return SqliteDatabase(m_appData + u"/ombaro/database/membersXe2.db3"_s)
            .scalar(u"SELECT count(*) FROM sender WHERE orderid <> ''"_s)
            .toInt();
    };
    QCOMPARE(historyOrders(), 6);

    // The orders are remembered: the same file adds and prints nothing, naming why.
    QVERIFY(QFile::remove(pdf));
    result = run(arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(u"住所録に追加 0 件・更新 0 件、印刷 0 件、除外 6 件。"_s),
             qPrintable(result.out));
    // Each of the six skipped orders gets its own message, while the exit code stays 0: having
    // nothing new to print is not an error.
    QCOMPARE(result.err.count(u"印刷済みです"_s), 6);
    QVERIFY(!QFileInfo::exists(pdf));
    QCOMPARE(historyOrders(), 6);

    // --again prints them once more, each new page again carrying its order.
    result = run(arguments + QStringList{u"--again"_s});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(u"更新 6 件、印刷 6 件、除外 0 件。"_s), qPrintable(result.out));
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(historyOrders(), 12);
}

void TestOrderCommands::slipNumbersComeBack()
{
    const QString issued = QStringLiteral(OMBARO_APP_FIXTURES "/b2-issued.csv");
    // Before anything was printed no row of the file names a history row.
    Run result = run({u"--import-slip-numbers"_s, issued});
    QCOMPARE(result.exitCode, 4);
    QVERIFY(result.out.isEmpty());
    QCOMPARE(result.err.count(u'\n'), 1);

    // Printing creates the history rows with their order numbers, and the slip number file refers
    // to its rows by those numbers.
    result = run(
        {u"--import-orders"_s, kSamples + u"/rakuten-rms.csv"_s, u"--pdf"_s, m_dir.filePath(u"slips.pdf"_s)});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    result = run({u"--import-slip-numbers"_s, issued});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // Two of the four rows are usable. That is enough for exit code 0, and the other two are
    // reported with their line number and reason.
    QCOMPARE(result.out, u"送付履歴 2 件にお問合せ番号を入れました(入れていないもの 2 件)。\n"_s);
    QVERIFY2(result.err.contains(u"4 行目: 管理番号「999999-20250310-0000000000」の送付履歴がありません"_s),
             qPrintable(result.err));
    QVERIFY2(result.err.contains(u"5 行目: 伝票番号「12345」は12桁の数字ではありません"_s),
             qPrintable(result.err));
    // Reads back every filled slip number, so a number put on a wrong history row would show up
    // here as well.
    const QList<QStringList> numbers = SqliteDatabase(m_appData + u"/ombaro/database/membersXe2.db3"_s)
                                           .rows(u"SELECT orderid, number FROM sender WHERE number <> '' "
                                                 u"ORDER BY orderid"_s);
    QCOMPARE(numbers.size(), 2);
    QCOMPARE(numbers.at(0), (QStringList{u"321987-20250310-0000010101"_s, u"456789012345"_s}));
    QCOMPARE(numbers.at(1), (QStringList{u"321987-20250310-0000010103"_s, u"456789012346"_s}));
}

void TestOrderCommands::unknownFormatNamesTheKnownOnes()
{
    const QString file = m_dir.filePath(u"other.csv"_s);
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("a,b\r\n1,2\r\n");
    // Closing flushes the buffered text to disk, so that the child process sees the whole file.
    out.close();
    const Run result = run({u"--import-orders"_s, file});
    // An unrecognised file gives code 3, and the message stays on a single line although it lists
    // the known formats.
    QCOMPARE(result.exitCode, 3);
    QVERIFY(result.out.isEmpty());
    QCOMPARE(result.err.count(u'\n'), 1);
    for (const QString &format :
         {u"楽天 RMS 受注データ"_s, u"Amazon 注文レポート"_s, u"Shopify 注文データ"_s})
        QVERIFY2(result.err.contains(format), qPrintable(result.err));
}

void TestOrderCommands::exportsRecipientsForB2()
{
    Run result = run({u"--import-orders"_s, kSamples + u"/rakuten-pay.csv"_s, u"--add"_s});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QString file = m_dir.filePath(u"b2.csv"_s);
    const int count = recipients();
    QStringList ids;
    // The six recipients just added have the highest IDs, provided the IDs run from 1 without
    // gaps. A count of 10 would give the IDs 5 to 10.
    for (int id = count - 5; id <= count; ++id)
        ids.append(QString::number(id));
    result = run({u"--export-carrier"_s, u"b2"_s, file, u"--ids"_s, ids.join(u',')});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(u"ヤマト運輸 B2クラウドの送り状 6 件を出力しました。"_s),
             qPrintable(result.out));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return at the end of each line and an empty
    // last element after the final line break.
    const QList<QByteArray> lines = written.readAll().split('\n');
    QCOMPARE(lines.size(), 8);               // header, six rows, nothing after the last CR LF
    QVERIFY(lines.at(2).contains(",2,0,,")); // the cash-on-delivery parcel is a コレクト
}

void TestOrderCommands::exportRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Mistakes in the arguments give exit code 2. Well-formed arguments that select nothing give
    // 3, as in the next row.
    QTest::newRow("unknown carrier")
        << QStringList{u"--export-carrier"_s, u"dhl"_s, u"x.csv"_s} << 2
        << u"--export-carrier の値が正しくありません: dhl (b2|ehiden3|clickpost のどれか)"_s;
    // The folder is new and nothing has been printed in it, so no history row can fall into this
    // period.
    QTest::newRow("empty period") << QStringList{u"--export-carrier"_s, u"clickpost"_s,  u"x.csv"_s,
                                                 u"--from"_s,           u"2001-01-01"_s, u"--to"_s,
                                                 u"2001-01-31"_s}
                                  << 3 << u"書き出す送り状がありません"_s;
    // IDs and a period are two ways to choose what is exported. One end of a period is already
    // enough for the conflict.
    QTest::newRow("ids and period")
        << QStringList{u"--export-carrier"_s, u"b2"_s,        u"x.csv"_s, u"--ids"_s, u"1"_s,
                       u"--from"_s,           u"2025-01-01"_s}
        << 2 << u"--ids と --from、--to は一緒に指定できません。"_s;
    QTest::newRow("option of another format")
        << QStringList{u"--export-carrier"_s, u"b2"_s, u"x.csv"_s, u"--add"_s} << 2
        << u"--add は --import-orders と一緒に指定してください。"_s;
}

void TestOrderCommands::exportRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    for (QString &argument : arguments) {
        // The name x.csv in the data stands for a path in the temporary folder. Replacing it keeps
        // the child from writing to the working directory and gives the last check a known path.
        if (argument == u"x.csv"_s)
            argument = m_dir.filePath(argument);
    }
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.err.count(u'\n'), 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    // No refusal may leave an output file, not even an empty one. The data rows share this path,
    // so a file from one would also fail those after it.
    QVERIFY(!QFile::exists(m_dir.filePath(u"x.csv"_s)));
}

// The rows a print added are told apart by the recipient they were printed for: a row another
// computer wrote in between, and a sending date other than today, do not cost the order numbers.
void TestOrderCommands::orderNumbersFindTheirOwnRows()
{
    const DataStore store(m_appData + u"/ombaro/database"_s);
    SqliteDatabase members(store.membersPath());
    // The rows are inserted without an orderid, as history rows look before rememberOrders() has
    // marked them.
    const auto addRow = [&members](const QString &recipient, const QString &date) {
        members.exec(u"INSERT INTO sender (kind, userid, senderdate, namae1) VALUES (30, ?, ?, 'x')"_s,
                     {recipient, date});
    };
    addRow(u"7"_s, u"2026-12-01"_s);
    // Separates old rows from new ones: the row for recipient 7 lies before the mark and must stay
    // untouched.
    const qint64 mark = OrderImportRun::historyMark(store);
    addRow(u"5"_s, u"2030-01-02"_s); // this run, dated ahead
    addRow(u"9"_s, u"2026-12-18"_s); // another computer's page meanwhile
    addRow(u"6"_s, u"2030-01-02"_s);
    addRow(u"5"_s, u"2030-01-02"_s); // a second order to the same recipient
    // Shipments and recipients are parallel lists: printed[i] went to the recipient at index i of
    // the list passed below.
    QList<Shipment> printed(3);
    printed[0].orderNumber = u"A-1"_s;
    printed[1].orderNumber = u"A-2"_s;
    printed[2].orderNumber = u"A-3"_s;
    // Rows after the mark are taken in ID order for each recipient. The rows are 5, 9, 6, 5, so
    // A-1 takes the first 5, A-2 takes 6, A-3 takes the second 5, and 9 gets nothing.
    QVERIFY(
        OrderImportRun::rememberOrders(store, EditionCode::Dokari, mark, printed, {u"5"_s, u"6"_s, u"5"_s}));
    QCOMPARE(
        members.rows(u"SELECT userid, COALESCE(orderid, '') FROM sender ORDER BY ID"_s),
        (QList<QStringList>{
            {u"7"_s, u""_s}, {u"5"_s, u"A-1"_s}, {u"9"_s, u""_s}, {u"6"_s, u"A-2"_s}, {u"5"_s, u"A-3"_s}}));
    // A shipment whose page was not recorded: nothing is marked.
    const qint64 later = OrderImportRun::historyMark(store);
    addRow(u"5"_s, u"2026-12-18"_s);
    // Two shipments were printed but only the row for recipient 5 exists. The call returns false
    // and leaves that row unmarked too, so it is all or nothing.
    QVERIFY(!OrderImportRun::rememberOrders(store, EditionCode::Dokari, later, printed.mid(0, 2),
                                            {u"5"_s, u"6"_s}));
    // The mark is the highest ID so far, so the row added after it has the ID later + 1.
    QCOMPARE(members.scalar(u"SELECT COALESCE(orderid, '') FROM sender WHERE ID = ?"_s, {later + 1}),
             QString());
}

// The test itself needs no GUI application object; only the child process has a window system to
// set up.
QTEST_GUILESS_MAIN(TestOrderCommands)
#include "TestOrderCommands.moc"
