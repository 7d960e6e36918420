/*
 * Starts the edition programs as child processes with --import and judges them from outside: by
 * exit code, by the two output streams and by the rows left in the SQLite databases. Qt Test calls
 * init before each test function and each data row, so a run finds only what the same test put
 * into its temporary folder. A test writes its CSV in code page 932, runs a program whose
 * application data lies in that folder, and reads the databases once the program has ended.
 */
#include "base/CodePage932File.h"
#include "store/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The command line's --import, run as a script would run it.
class TestCsvImportBatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void importsWithTheGivenMap();
    void rememberedAssignmentAndDuplicates();
    void failures_data();
    void failures();
    void unreadableInputs_data();
    void unreadableInputs();

private:
    // The -1 stays when the program did not start, overran the time limit or crashed, so a
    // comparison with a real exit code fails.
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QString &program, const QStringList &arguments);
    QString csv(const QString &name, const QString &text);
    QList<QStringList> rows(const QString &file, const QString &sql);

    // Replaced by init; the folder of the test before is deleted along with the old object.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCsvImportBatch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

TestCsvImportBatch::Run TestCsvImportBatch::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"OMBARO_APPDATA"_s, m_dir->filePath(u"appdata"_s));
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(OMBARO_PROGRAM_DIR "/") + program, arguments);
    // False both when the program cannot be started and after 60 seconds; a child still running is
    // killed as process goes out of scope.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString TestCsvImportBatch::csv(const QString &name, const QString &text)
{
    const QString path = m_dir->filePath(name);
    // The local QFile is flushed and closed on return, so the child finds the whole text on disk.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(CodePage932File::encode(text));
    return path;
}

QList<QStringList> TestCsvImportBatch::rows(const QString &file, const QString &sql)
{
    SqliteDatabase db(m_dir->filePath(u"appdata/ombaro/database/"_s + file));
    return db.rows(sql);
}

void TestCsvImportBatch::importsWithTheGivenMap()
{
    // A header and two records in four physical lines: the second address has a line break inside
    // its quotes, which ends up as a space in the city.
    const QString file =
        csv(u"c.csv"_s, u"氏名,郵便,住所,代引\r\n山田 太郎,〒１００－０００１,東京都千代田区,3000\r\n"
                        u"佐藤,530-0001,\"大阪府大阪市北区\r\n梅田\",500\r\n"_s);
    // Entries go to columns by position. 住所 is assigned to 都道府県 and the import splits it: 東京都千代田区
    // gives area 東京都 and city 千代田区.
    const Run result =
        run(u"dokari_xe2"_s, {u"--import"_s, file, u"--map"_s, u"名前1,郵便番号,都道府県,金額"_s});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, u"2 件を取り込みました。\n"_s);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(rows(u"addressXe2.db3"_s, u"SELECT NAMAE1, zipcode, area, city FROM address ORDER BY ID"_s),
             (QList<QStringList>{{u"山田 太郎"_s, u"1000001"_s, u"東京都"_s, u"千代田区"_s},
                                 {u"佐藤"_s, u"5300001"_s, u"大阪府"_s, u"大阪市北区 梅田"_s}}));
    // kind is the number of the importing edition, 30 here, and the one amount column fills both
    // uriage and daibiki.
    QCOMPARE(rows(u"membersXe2.db3"_s, u"SELECT kind, uriage, daibiki FROM memberitem ORDER BY userid"_s),
             (QList<QStringList>{{u"30"_s, u"3000"_s, u"3000"_s}, {u"30"_s, u"500"_s, u"500"_s}}));
}

void TestCsvImportBatch::rememberedAssignmentAndDuplicates()
{
    const QString file = csv(u"c.csv"_s, u"山田,100\r\n"_s);
    // No assignment yet: refused.
    Run result = run(u"miroha_xe2"_s, {u"--import"_s, file, u"--no-header"_s});
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.err.startsWith(u"取り込む列の割り当てがありません。"_s));
    // Stands in for an assignment kept from earlier: one line with the entries in column order, so
    // 山田 goes to 名前1 and 100 to 金額.
    QVERIFY(CodePage932File::writeLines(m_dir->filePath(u"appdata/ombaro/miroha_xe2/conf/csvHeader.tmp"_s),
                                        {u"名前1,金額,"_s}));
    result = run(u"miroha_xe2"_s, {u"--import"_s, file, u"--no-header"_s});
    QCOMPARE(result.out, u"1 件を取り込みました。\n"_s);
    // update (the default) finds the entry; add makes a second one.
    result = run(u"miroha_xe2"_s, {u"--import"_s, file, u"--no-header"_s, u"--duplicates"_s, u"update"_s});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(rows(u"addressXe2.db3"_s, u"SELECT COUNT(*) FROM address"_s).at(0).at(0), u"1"_s);
    result = run(u"miroha_xe2"_s, {u"--import"_s, file, u"--no-header"_s, u"--duplicates"_s, u"add"_s});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(rows(u"addressXe2.db3"_s, u"SELECT COUNT(*) FROM address"_s).at(0).at(0), u"2"_s);
}

// Exit code 2 is a refused command line, 3 an unusable file, 4 a refused value. The message is
// only the start of what stderr must say.
void TestCsvImportBatch::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown entry") << QStringList{u"--map"_s, u"名前1,住所"_s} << u"a,b\n1,2\n"_s << 2
                                   << u"--map の項目名が正しくありません: 住所"_s;
    QTest::newRow("more entries than columns")
        << QStringList{u"--map"_s, u"名前1,名前2,備考"_s} << u"a,b\n1,2\n"_s << 2
        << u"--map の項目数 (3) が CSV の列数 (2)"_s;
    // There is no --map and no remembered assignment either, yet the message is about
    // --duplicates, so that value has to be checked first.
    QTest::newRow("bad duplicates") << QStringList{u"--duplicates"_s, u"yes"_s} << u"a\n1\n"_s << 2
                                    << u"--duplicates の値が正しくありません"_s;
    QTest::newRow("empty file") << QStringList{u"--map"_s, u"名前1"_s} << QString() << 3
                                << u"CSVファイル「in.csv」は空です。"_s;
    QTest::newRow("open quote") << QStringList{u"--map"_s, u"名前1"_s} << u"a\n\"1\n"_s << 3
                                << u"CSVファイル「in.csv」の 2 行目で始まる引用符"_s;
    // The header is not counted, so y is record 2. The good record x must not stay either:
    // failures expects 0 rows.
    QTest::newRow("too long")
        << QStringList{u"--map"_s, u"名前1,電話番号"_s} << u"a,b\nx,03\ny,0120-1234-5678-9\n"_s << 4
        << u"[取込を中止しました]電話番号が長すぎます。 0120-1234-5678-9 (2 件目のデータ)"_s;
}

void TestCsvImportBatch::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, content);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run result =
        run(u"miroha_xe2"_s, QStringList{u"--import"_s, csv(u"in.csv"_s, content)} + arguments);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.startsWith(message), qPrintable(result.err));
    QCOMPARE(result.err.count(u'\n'), 1);
    // The folder began empty, and a run refused with 2 need not have created a database that could
    // be counted.
    if (exitCode != 2) {
        QCOMPARE(rows(u"addressXe2.db3"_s, u"SELECT COUNT(*) FROM address"_s).at(0).at(0), u"0"_s);
    }
}

void TestCsvImportBatch::unreadableInputs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::newRow("a FIFO") << u"fifo"_s << 3 << u"通常のファイルではない"_s;
    QTest::newRow("a device") << u"device"_s << 3 << u"通常のファイルではない"_s;
    QTest::newRow("past the cap") << u"large"_s << 3 << u"大きさ 40 MB、上限 32 MB"_s;
    QTest::newRow("the remembered assignment leads to a device")
        << u"header-device"_s << 2 << u"取り込む列の割り当てがありません。"_s;
    QTest::newRow("the hand-over file is a link to the address book")
        << u"handover-link"_s << 5 << u"リンク"_s;
}

// What is no regular file, never ends or is too large is refused before it is read, and the
// program's own hand-over files are never read from or written through something else.
void TestCsvImportBatch::unreadableInputs()
{
    QFETCH(QString, kind);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    // Creates the conf folder and the address book, which the links and the snapshot below need.
    QCOMPARE(run(u"miroha_xe2"_s, {u"--check"_s}).exitCode, 0);
    const QString conf = m_dir->filePath(u"appdata/ombaro/miroha_xe2/conf/"_s);
    const QString address = m_dir->filePath(u"appdata/ombaro/database/addressXe2.db3"_s);
    QString input = csv(u"in.csv"_s, u"山田,100\r\n"_s);
    QStringList mapping{u"--map"_s, u"名前1,金額"_s};
    if (kind == u"fifo"_s) {
        input = m_dir->filePath(u"in.fifo"_s);
        // Nothing ever writes to this FIFO, so a program that opened it for plain reading would
        // hang until run gives up and reports -1.
        QVERIFY(::mkfifo(QFile::encodeName(input).constData(), 0644) == 0);
    } else if (kind == u"device"_s) {
        input = u"/dev/zero"_s;
    } else if (kind == u"large"_s) {
        QFile file(input);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // 40 << 20 is 41,943,040 bytes, the 40 MB of the expected message.
        QVERIFY(file.resize(40 << 20));
    } else if (kind == u"header-device"_s) {
        // QFile::link does not replace an existing file, so the name is freed first. Without --map
        // the program has to turn to this file.
        QFile::remove(conf + u"csvHeader.tmp"_s);
        QVERIFY(QFile::link(u"/dev/zero"_s, conf + u"csvHeader.tmp"_s));
        mapping.clear();
    } else {
        QFile::remove(conf + u"csvImport.tmp"_s);
        // The link leads to the live address book: writing through it would destroy the database,
        // which the byte comparison at the end would show.
        QVERIFY(QFile::link(address, conf + u"csvImport.tmp"_s));
    }
    QFile book(address);
    QVERIFY(book.open(QIODevice::ReadOnly));
    const QByteArray before = book.readAll();
    book.close();
    const Run result = run(u"miroha_xe2"_s, QStringList{u"--import"_s, input, u"--no-header"_s} + mapping);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(says), qPrintable(result.err));
    QCOMPARE(result.err.count(u'\n'), 1);
    QVERIFY(book.open(QIODevice::ReadOnly));
    QCOMPARE(book.readAll(), before);
}

QTEST_GUILESS_MAIN(TestCsvImportBatch)
#include "TestCsvImportBatch.moc"
