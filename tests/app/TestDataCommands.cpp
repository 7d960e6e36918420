/*
 * Runs one edition program as a child process for its export, backup and restore commands, and
 * calls the command line parser directly as well. Before each test function and data row, init
 * picks a folder of its own for the application data, lets the program lay out its tree with
 * --check, and then swaps both databases for freshly created ones with known content. The tests
 * judge exit code, the two streams, the file written and, where a command must refuse, that the
 * data is as before. The temporary directory above those folders is shared by all tests, so the
 * names of output files matter.
 */
#include "app/CommandLine.h"
#include "base/CodePage932File.h"
#include "fixtures/RequiredTool.h"
#include "fixtures/TestPostgres.h"
#include "store/CreateTables.h"
#include "store/SqliteDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The data commands of the command line, run as a nightly job runs them: the real binary under
// an edition name over a private application-data folder.
class TestDataCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void parse_data();
    void parse();
    void exportCsv();
    void exportSenders();
    void exportKeepsCodePage932();
    void exportHistory();
    void exportFailures_data();
    void exportFailures();
    void exportsRefuseOwnFiles_data();
    void exportsRefuseOwnFiles();
    void databaseFailure();
    void backupAndRestore();
    void restoreRefusedLeavesDataAlone();
    void backupRefusedOnAServer();

private:
    // The -1 stands for a program that did not start, timed out or crashed; no expected exit code
    // has that value.
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // server: the database connection the program is given (OMBARO_DATABASE); empty: its files.
    Run run(const QStringList &arguments, const QString &server = QString());
    int recipients();
    QByteArray liveDigest();

    // Lives as long as the test object. exportCsv and exportKeepsCodePage932 both write
    // address.csv in it, so in a full run the later one exports over an existing file.
    QTemporaryDir m_dir;
    // Set by init for each function and row; run hands it to the program, so a run before init
    // would have no folder of its own.
    QString m_appData;
    QString m_database;
};

TestDataCommands::Run TestDataCommands::run(const QStringList &arguments, const QString &server)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"OMBARO_APPDATA"_s, m_appData);
    // Removed and not just left unset: a value inherited from the shell would send the tests to a
    // server instead of the files under m_appData.
    if (server.isEmpty())
        env.remove(u"OMBARO_DATABASE"_s);
    else
        env.insert(u"OMBARO_DATABASE"_s, server);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(OMBARO_PROGRAM_DIR "/miroha_xe2"), arguments);
    // On a timeout or a failed start the default Run is returned, and the destructor of QProcess
    // kills a child that is still running.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Opens the database anew for each call, so it counts what the last run of the program left on
// disk.
int TestDataCommands::recipients()
{
    return SqliteDatabase(m_database + u"/addressXe2.db3"_s)
        .scalar(u"SELECT count(*) FROM address"_s)
        .toInt();
}

// One hash over both databases in a fixed order, meant only for comparing before and after a run.
// A file that cannot be opened adds nothing, so one that disappears during the run changes the
// result too.
QByteArray TestDataCommands::liveDigest()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &name : {u"addressXe2.db3"_s, u"membersXe2.db3"_s}) {
        QFile file(m_database + u'/' + name);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(file.readAll());
    }
    return hash.result();
}

void TestDataCommands::init()
{
    // One folder for each function and row, such as parse_two_exports for the row "two exports". A
    // function without rows has no data tag and gets a name like exportCsv_.
    m_appData = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u"_"_s +
                               QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    QVERIFY(QDir().mkpath(m_appData));
    m_database = m_appData + u"/ombaro/database"_s;
    // The parser needs no database, and the refused rows that do start the program are expected to
    // stop at the command line.
    if (QString::fromLatin1(QTest::currentTestFunction()) == u"parse"_s)
        return;
    // Has to come first: it creates the database folder in which the tables are set up below.
    const Run check = run({u"--check"_s});
    QVERIFY2(check.exitCode == 0, qPrintable(check.err));
    const QString address = m_database + u"/addressXe2.db3"_s;
    const QString members = m_database + u"/membersXe2.db3"_s;
    // The program's own databases go, so that the counts in the tests depend only on the SQL files
    // and the rows inserted here.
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
    // Three records of edition 20, the one under test: i = 3 gives 宛先3, sent 2026/12/13, arriving
    // /12/23. exportHistory relies on these values and on their order.
    SqliteDatabase history(members);
    for (int i = 1; i <= 3; ++i)
        history.exec(
            u"INSERT INTO sender (kind, senderdate, namae1, tel, arrivedate) VALUES (20, ?, ?, ?, ?)"_s,
            {u"2026/12/1%1"_s.arg(i), u"宛先%1"_s.arg(i), u"0312345678"_s, u"/12/2%1"_s.arg(i)});
    // Belongs to edition 30, so the history export must leave it out: the file has four history
    // records and the export reports three.
    history.exec(u"INSERT INTO sender (kind, namae1) VALUES (30, '別の版')"_s);
}

// A mode of -1 means that parsing must fail, and value is then a part of the error text. Otherwise
// value is the format id and file joined by a colon, or the folder for backup and restore.
void TestDataCommands::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("value");
    // The exports are formats of the registry: the mode names the kind, the format which one.
    QTest::newRow("csv") << QStringList{u"--export-csv"_s, u"a.csv"_s} << int(CommandLine::Mode::Export)
                         << u"address-book:a.csv"_s;
    QTest::newRow("senders") << QStringList{u"--export-senders"_s, u"s.csv"_s}
                             << int(CommandLine::Mode::Export) << u"senders:s.csv"_s;
    QTest::newRow("history") << QStringList{u"--export-history"_s, u"h.xlsx"_s}
                             << int(CommandLine::Mode::Export) << u"history-workbook:h.xlsx"_s;
    // The word after the option is itself the id of the format, so the value starts with b2. Dates
    // are written as 2025-03-12; the row with 3/12 below is refused.
    QTest::newRow("carrier") << QStringList{u"--export-carrier"_s, u"b2"_s, u"b.csv"_s, u"--from"_s,
                                            u"2025-03-12"_s}
                             << int(CommandLine::Mode::Export) << u"b2:b.csv"_s;
    // An unknown id is answered with the list of ids that can be used.
    QTest::newRow("unknown carrier") << QStringList{u"--export-carrier"_s, u"dhl"_s, u"b.csv"_s} << -1
                                     << u"b2|ehiden3|clickpost"_s;
    QTest::newRow("carrier, bad date")
        << QStringList{u"--export-carrier"_s, u"b2"_s, u"b.csv"_s, u"--to"_s, u"3/12"_s} << -1
        << u"--to の日付が正しくありません"_s;
    // The error names the second command, the one that came when an action was already chosen.
    // Backup with restore below behaves the same way.
    QTest::newRow("two exports") << QStringList{u"--export-csv"_s, u"a.csv"_s, u"--export-senders"_s,
                                                u"s.csv"_s}
                                 << -1 << u"--export-senders は他の動作指定と同時に使えません"_s;
    QTest::newRow("backup") << QStringList{u"--backup"_s, u"/b"_s} << int(CommandLine::Mode::Backup)
                            << u"/b"_s;
    QTest::newRow("restore") << QStringList{u"--restore"_s, u"/b"_s} << int(CommandLine::Mode::Restore)
                             << u"/b"_s;
    QTest::newRow("no value") << QStringList{u"--backup"_s} << -1 << u"--backup"_s;
    QTest::newRow("two commands") << QStringList{u"--backup"_s, u"/b"_s, u"--restore"_s, u"/b"_s} << -1
                                  << u"--restore"_s;
    QTest::newRow("with --ids") << QStringList{u"--export-csv"_s, u"a.csv"_s, u"--ids"_s, u"1"_s} << -1
                                << u"--ids"_s;
}

void TestDataCommands::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, mode);
    QFETCH(QString, value);
    CommandLine line;
    QString error;
    const bool ok = CommandLine::parse(arguments, &line, &error);
    QCOMPARE(ok, mode >= 0);
    if (!ok) {
        QVERIFY2(error.contains(value), qPrintable(error));
        // The real program says it on one line with exit code 2.
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, 2);
        // Only the line end is trimmed off, so stderr must hold the parser's own text and nothing
        // more.
        QCOMPARE(result.err.trimmed(), error);
        return;
    }
    QCOMPARE(int(line.mode), mode);
    // Set for the exports only. value(0) gives an empty entry when no file was stored, so the
    // comparison fails instead of the access.
    if (line.format) {
        QCOMPARE(line.format->id() + u':' + line.formatArguments.files.value(0).text(), value);
        return;
    }
    // Backup and restore carry a folder, so whichever of the two fields is filled is compared.
    QCOMPARE((line.outputFile.isEmpty() ? line.folder : line.outputFile).text(), value);
}

void TestDataCommands::exportCsv()
{
    const QString file = m_dir.filePath(u"address.csv"_s);
    const Run result = run({u"--export-csv"_s, file});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.out.count(u'\n'), 1);
    QVERIFY(result.out.contains(u"住所録 3 件"_s));
    QVERIFY(result.err.isEmpty());
    QStringList lines;
    QVERIFY(CodePage932File::readLines(file, &lines));
    // One header line and the three recipients of address.sql.
    QCOMPARE(lines.size(), 4);
    // Every field is quoted and the line ends with a comma after the last one, so a reader that
    // splits at commas sees one more, empty field.
    QCOMPARE(lines.at(1),
             u"\"山田\",\"太郎\",\"1234567\",\"東京都\",\"新宿区\",\"西新宿2-8-1\",\"都庁ハイツ101\","
             u"\"03-1234-5678\","_s);
}

void TestDataCommands::exportSenders()
{
    const QString file = m_dir.filePath(u"senders.csv"_s);
    const Run result = run({u"--export-senders"_s, file});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(result.out.contains(u"4 件"_s));
    QStringList lines;
    QVERIFY(CodePage932File::readLines(file, &lines));
    QCOMPARE(lines.size(), 5);
    // Only the two ends of the record are pinned; the fields between them are left open.
    QVERIFY(lines.at(1).startsWith(u"\"株式会社テスト商会\",\"1000001\","_s));
    QVERIFY(lines.at(1).endsWith(u"\"00120\",\"3\",\"456789\","_s));
}

void TestDataCommands::exportKeepsCodePage932()
{
    // Three kinds of character: 𠮷 has no place in code page 932, while the wave dash and the minus
    // sign have one but read back as their full-width relatives ～ and －.
    SqliteDatabase(m_database + u"/addressXe2.db3"_s)
        .exec(u"INSERT INTO address (namae1, building, tel) VALUES ('𠮷田', '10時〜12時', '03−1234−5678')"_s);
    const QString file = m_dir.filePath(u"address.csv"_s);
    const Run result = run({u"--export-csv"_s, file});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.out.count(u'\n'), 1);
    // Only 𠮷 counts as a loss, hence one value. The export still succeeds with 0 and names record,
    // field and character on stderr.
    QVERIFY2(result.out.contains(u"1 件の値で文字を「?」に置き換えました"_s), qPrintable(result.out));
    QVERIFY2(result.err.contains(u"件目 名前1: 𠮷"_s), qPrintable(result.err));
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = CodePage932File::decode(bytes);
    // 𠮷 takes two UTF-16 units but becomes a single question mark. The five empty fields are the
    // columns between the name and the building.
    QVERIFY(text.contains(u"\"?田\",\"\",\"\",\"\",\"\",\"\",\"10時～12時\",\"03－1234－5678\","_s));
}

void TestDataCommands::exportHistory()
{
    const QString file = m_dir.filePath(u"history.xlsx"_s);
    const Run result = run({u"--export-history"_s, file});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // This edition's records only, as its list shows them.
    QVERIFY2(result.out.contains(u"送付履歴 3 件"_s), qPrintable(result.out));
    // Comes after the checks that need no tool, so exit code and record count are tested in any
    // case.
    OMBARO_REQUIRE_TOOL("unzip");
    QProcess unzip;
    // An .xlsx file is a ZIP archive; -p writes the one sheet to stdout without unpacking it to
    // disk.
    unzip.start(u"unzip"_s, {u"-p"_s, file, u"xl/worksheets/sheet1.xml"_s});
    QVERIFY(unzip.waitForFinished());
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    // Newest first, as the list: 宛先3 in row 3, 宛先1 in row 5; the date column of edition 20.
    QVERIFY(xml.indexOf(u"宛先3"_s) < xml.indexOf(u"宛先1"_s));
    // From the arrival date /12/23 of 宛先3, shown without its leading slash.
    QVERIFY(xml.contains(u"<t>12/23</t>"_s));
    QVERIFY(!xml.contains(u"別の版"_s));
}

// A target that cannot be written gives 4 for exports and backup alike; a restore that cannot be
// done gives 8.
void TestDataCommands::exportFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("csv into a missing folder")
        << QStringList{u"--export-csv"_s, u"/nonexistent/a.csv"_s} << 4;
    QTest::newRow("senders into a missing folder")
        << QStringList{u"--export-senders"_s, u"/nonexistent/a.csv"_s} << 4;
    QTest::newRow("history into a missing folder")
        << QStringList{u"--export-history"_s, u"/nonexistent/h.xlsx"_s} << 4;
    QTest::newRow("backup into a missing folder") << QStringList{u"--backup"_s, u"/nonexistent/b"_s} << 4;
    QTest::newRow("restore from a missing folder") << QStringList{u"--restore"_s, u"/nonexistent/b"_s} << 8;
}

void TestDataCommands::exportFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    const QByteArray before = liveDigest();
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY(result.out.isEmpty());
    QCOMPARE(result.err.count(u'\n'), 1);
    // The one error line has to name the path, since a nightly job leaves nothing else to go by.
    QVERIFY2(result.err.contains(u"/nonexistent/"_s), qPrintable(result.err));
    QCOMPARE(liveDigest(), before);
}

// A target without a leading slash is taken below the application data, the last one as it stands.
// Some targets need not exist beforehand.
void TestDataCommands::exportsRefuseOwnFiles_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("target");
    QTest::newRow("csv over another edition's options")
        << u"--export-csv"_s << u"ombaro/tegiru_xe2/conf/tegiru_xe2.conf"_s;
    QTest::newRow("senders into the shared folder") << u"--export-senders"_s << u"ombaro/senders.csv"_s;
    QTest::newRow("history over an image of the installation")
        << u"--export-history"_s << QStringLiteral(OMBARO_PROGRAM_DIR "/images/banner.xlsx");
}

// No export lands among the files of any edition or of the installation.
void TestDataCommands::exportsRefuseOwnFiles()
{
    QFETCH(QString, option);
    QFETCH(QString, target);
    QCOMPARE(run({u"--check"_s}).exitCode, 0);
    {
        // run always starts miroha_xe2, so the other edition is started by hand, over the same
        // application data, to have its folder beside the first one.
        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"OMBARO_APPDATA"_s, m_appData);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        other.setProcessEnvironment(env);
        other.start(QStringLiteral(OMBARO_PROGRAM_DIR "/tegiru_xe2"), {u"--check"_s});
        QVERIFY(other.waitForFinished(60000));
    }
    const QString path = target.startsWith(u'/') ? target : m_appData + u'/' + target;
    // Notes content and existence before the run: a refused export may neither change a file that
    // is there nor leave a new one behind.
    QFile before(path);
    const QByteArray bytes = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
    const bool existed = QFile::exists(path);
    const Run result = run({option, path});
    // The same code as for a bad command line, not the 4 of a failed write.
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.err.count(u'\n'), 1);
    QVERIFY2(result.err.contains(u"出力先"_s), qPrintable(result.err));
    QCOMPARE(QFile::exists(path), existed);
    if (existed) {
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
    }
}

void TestDataCommands::databaseFailure()
{
    SqliteDatabase(m_database + u"/addressXe2.db3"_s).exec(u"DROP TABLE company"_s);
    // Named after the test's own folder, here senders_databaseFailure_.csv, because exportSenders
    // leaves a senders.csv in the shared directory and the last check wants no file at all.
    const QString file = m_dir.filePath(u"senders_"_s + QFileInfo(m_appData).fileName() + u".csv"_s);
    const Run result = run({u"--export-senders"_s, file});
    QCOMPARE(result.exitCode, 6);
    QCOMPARE(result.err.count(u'\n'), 1);
    QVERIFY2(result.err.contains(u"addressXe2.db3"_s), qPrintable(result.err));
    QVERIFY(!QFile::exists(file));
}

void TestDataCommands::backupAndRestore()
{
    // Lies outside the application data, so the backup is not part of what it saves. It must exist
    // already: a backup into a missing folder is refused.
    const QString folder = m_dir.filePath(u"nightly_"_s + QFileInfo(m_appData).fileName());
    QVERIFY(QDir().mkpath(folder));
    Run result = run({u"--backup"_s, folder});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.out.count(u'\n'), 1);
    QVERIFY(result.out.contains(u"バックアップしました"_s));

    // The next night into the same folder: refused, the first backup untouched.
    result = run({u"--backup"_s, folder});
    // 7 is for a backup that would meet existing files, apart from the 4 of a folder that cannot
    // be written.
    QCOMPARE(result.exitCode, 7);
    QVERIFY(result.err.contains(u"addressXe2.db3"_s));

    // Emptied so that the three recipients at the end can only have come from the backup.
    SqliteDatabase(m_database + u"/addressXe2.db3"_s).exec(u"DELETE FROM address"_s);
    QCOMPARE(recipients(), 0);
    result = run({u"--restore"_s, folder});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(result.out.contains(u"リストアしました"_s));
    QCOMPARE(recipients(), 3);
}

void TestDataCommands::restoreRefusedLeavesDataAlone()
{
    const QString folder = m_dir.filePath(u"half_"_s + QFileInfo(m_appData).fileName());
    QVERIFY(QDir().mkpath(folder));
    // Half a backup: the address database without the members one. The restore must refuse it as a
    // whole and name the file it lacks.
    QVERIFY(QFile::copy(m_database + u"/addressXe2.db3"_s, folder + u"/addressXe2.db3"_s));
    const QByteArray before = liveDigest();
    const Run result = run({u"--restore"_s, folder});
    QCOMPARE(result.exitCode, 8);
    QVERIFY2(result.err.contains(u"membersXe2.db3"_s), qPrintable(result.err));
    QCOMPARE(liveDigest(), before);
}

// The slots are listed in the class declaration, so the test defined below this line runs as well.
QTEST_GUILESS_MAIN(TestDataCommands)
// The local files are not the data of a computer that uses a server: a backup of them would
// say it saved what it did not, and a restore would change nothing the program reads.
void TestDataCommands::backupRefusedOnAServer()
{
    OMBARO_REQUIRE_TEST_PG();
    const TestPostgres::ScratchDatabase database;
    QVERIFY2(database.error().isEmpty(), qPrintable(database.error()));
    // The connection reaches the program through OMBARO_DATABASE. The new database is empty, so
    // its tables are created before the commands are tried.
    Run result = run({u"--create-schema"_s}, database.connection());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));

    const QString folder = m_dir.filePath(u"server_"_s + QFileInfo(m_appData).fileName());
    QVERIFY(QDir().mkpath(folder));
    for (const QString &command : {u"--backup"_s, u"--restore"_s}) {
        result = run({command, folder}, database.connection());
        // 10 is kept for commands that do not apply to a server; the message points to pg_dump as
        // the tool for that case.
        QCOMPARE(result.exitCode, 10);
        QVERIFY2(result.err.contains(u"pg_dump"_s), qPrintable(result.err));
        QVERIFY(result.out.isEmpty());
    }
    // After both commands the folder is still empty, so the refusal came before anything was
    // written.
    QVERIFY(QDir(folder).isEmpty());
}

#include "TestDataCommands.moc"
