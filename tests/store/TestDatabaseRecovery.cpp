/*
 * Plays out crashes, damaged files, missing tables, competing writers and killed runs on real
 * SQLite files in a temporary directory, then checks what is still stored and what message the
 * user gets. A test typically writes slips through a HistoryBatch, disturbs the file or drops the
 * batch, and counts rows over a separate read-only connection, which sees committed rows only.
 * Braced blocks matter throughout: leaving one destroys the batch or connection, and that is how
 * an unfinished run is simulated. Tests share only the path set up by init, which starts them from
 * an empty members file.
 */
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/DatabaseCheck.h"
#include "store/HistoryBatch.h"
#include "store/PendingOutput.h"
#include "store/SqliteDatabase.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sqlite3.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a slip of 42 empty slots, indexes 0 to 41, with slot 8 filled. That slot ends up in the
// namae1 column, so rows can be told apart by it.
QStringList slipNamed(const QString &name)
{
    QStringList values(42, QString());
    values[8] = name;
    return values;
}

// Hashes the bytes on disk, so two calls can show that a file was not touched in between. A file
// that cannot be opened gives an empty array, never a 32-byte digest.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Opens a connection of its own for the one query. Rows still inside another connection's
// transaction are therefore not counted, and the connection is closed again before the next step
// of a test.
qint64 historyRows(const QString &path)
{
    SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
    return db.scalar(u"SELECT count(*) FROM sender"_s).toLongLong();
}

} // namespace

// Crashes, locks and damaged files around the history: nothing lost, nothing called damaged
// that SQLite can recover, every failure named for what it is.
class TestDatabaseRecovery : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before each test function and before each row of a _data table, so no test
    // sees rows left by another.
    void init();
    void hotJournalIsRolledBackNotCalledDamaged();
    void damagedFileIsNamedAndLeftAlone_data();
    void damagedFileIsNamedAndLeftAlone();
    void quickCheckFindsDamagedPages();
    void missingTablesAndColumns();
    void batchIsOneTransaction();
    void batchSegmentsCommitAsTheyAge();
    void batchUndo();
    void runKilledBeforeItsPdfWasInPlace_data();
    void runKilledBeforeItsPdfWasInPlace();
    void secondWriterWaitsInsteadOfFailing();
    void errorsSayWhatHappened_data();
    void errorsSayWhatHappened();

private:
    // Held by pointer so that init can replace it: assigning a new directory destroys the old one
    // together with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of the current members file; it changes with m_dir on each init.
    QString m_members;
};

void TestDatabaseRecovery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_members = m_dir->filePath(u"membersXe2.db3"_s);
    CreateMemberTables(m_members);
}

// The disk as a kill -9 in the middle of a run's history transaction leaves it: the file with
// pages of the open transaction spilled into it, and the journal that undoes them.
void TestDatabaseRecovery::hotJournalIsRolledBackNotCalledDamaged()
{
    {
        // One committed row is the baseline. It has to survive the rollback below, while the 300
        // rows after it must not.
        HistoryBatch before(DataStore(QString(), m_members), EditionCode::Tegiru, QDate(2026, 1, 1));
        QVERIFY(before.write(slipNamed(u"kept"_s)).written);
        QString error;
        QVERIFY(before.commit(&error));
    }
    const QString crashed = m_dir->filePath(u"crashed"_s);
    QVERIFY(QDir().mkpath(crashed));
    const QString copy = crashed + u"/membersXe2.db3"_s;
    {
        SqliteDatabase db(m_members);
        db.exec(u"PRAGMA cache_size=1"_s); // spill every changed page into the file at once
        SqliteTransaction transaction(db);
        for (int i = 0; i < 300; ++i)
            HistoryWriter::insert(db, slipNamed(u"lost%1"_s.arg(i)), EditionCode::Tegiru, QDate(2026, 1, 2));
        // With a rollback journal the old page contents lie in a file beside the database. Its
        // presence shows that the open transaction has reached the disk and that there is
        // something to undo.
        QVERIFY(QFile::exists(m_members + u"-journal"_s));
        // Both files are copied while the transaction is still open, because the journal beside
        // the original does not outlive it. The copy keeps the same base name plus "-journal",
        // which is how SQLite finds a journal. No connection holds a lock on the copy, so SQLite
        // takes its journal as left by a crash.
        QVERIFY(QFile::copy(m_members, copy));
        QVERIFY(QFile::copy(m_members + u"-journal"_s, copy + u"-journal"_s));
    }
    // The start-up's check opens the file so that SQLite rolls the journal back.
    QCOMPARE(DatabaseCheck::probe(copy), QString());
    // SQLite removes the journal once it has been played back. The probe has to come before
    // historyRows, since a read-only connection cannot roll a journal back.
    QVERIFY(!QFile::exists(copy + u"-journal"_s));
    // Of the 301 rows written in all, just "kept" was committed.
    QCOMPARE(historyRows(copy), 1);
    QCOMPARE(DatabaseCheck::quickCheck(copy), QString());
}

void TestDatabaseRecovery::damagedFileIsNamedAndLeftAlone_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // 20 bytes repeated 300 times give 6000 bytes that do not start with SQLite's header string.
    QTest::newRow("text") << QByteArray("this is no database\n").repeated(300);
    QByteArray header("SQLite format 3");
    // The header string is 16 bytes: 15 characters and a closing zero, which QByteArray does not
    // take over from the literal. This file passes a look at its first 16 bytes and is wrong only
    // behind them.
    header.append('\0');
    QTest::newRow("header and garbage") << header + QByteArray(8000, '\x5a');
}

// Writes the bytes under the address file's name and probes it. The message has to name the path,
// and the hash before and after shows that the probe neither repaired nor overwrote anything.
void TestDatabaseRecovery::damagedFileIsNamedAndLeftAlone()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir->filePath(u"addressXe2.db3"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Hashed after close, when the buffered bytes have reached the file; an earlier hash could
    // differ without the probe having done anything.
    const QByteArray before = fileHash(path);
    const QString message = DatabaseCheck::probe(path);
    QVERIFY2(message.contains(u"壊れているか"_s), qPrintable(message));
    QVERIFY(message.contains(QDir::toNativeSeparators(path)));
    QCOMPARE(fileHash(path), before);
    QVERIFY(!QFile::exists(path + u"-journal"_s));
}

void TestDatabaseRecovery::quickCheckFindsDamagedPages()
{
    {
        HistoryBatch rows(DataStore(QString(), m_members), EditionCode::Tegiru, QDate(2026, 1, 1));
        // Enough rows to grow the file well past 40000 bytes, so that its middle lies among pages
        // filled by them.
        for (int i = 0; i < 2000; ++i)
            QVERIFY(rows.write(slipNamed(u"name %1"_s.arg(i))).written);
        QString error;
        QVERIFY(rows.commit(&error));
    }
    // The same check has to pass on the whole file first; otherwise the message at the end would
    // prove nothing about the overwritten pages.
    QCOMPARE(DatabaseCheck::quickCheck(m_members), QString());
    // Overwrite pages in the middle of the history's table.
    QFile file(m_members);
    // ReadWrite keeps the existing content, where WriteOnly alone would truncate the file and
    // leave no database to damage.
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    QVERIFY(size > 40000);
    // From the middle, 8192 bytes stay inside any file over 40000 bytes: at 40001 they cover 20000
    // to 28191. The length does not change and the header at the start stays whole, so the damage
    // lies in the pages alone.
    QVERIFY(file.seek(size / 2));
    file.write(QByteArray(8192, '\xA5'));
    file.close();
    const QString message = DatabaseCheck::quickCheck(m_members);
    QVERIFY2(message.contains(u"壊れているか"_s), qPrintable(message));
}

// missingSchema names a table that is absent altogether by its name, and a column absent from an
// existing table as table.column. An empty list means that nothing is missing.
void TestDatabaseRecovery::missingTablesAndColumns()
{
    QCOMPARE(DatabaseCheck::missingSchema(m_members, DatabaseCheck::File::Members), QStringList());
    const QString old = m_dir->filePath(u"old.db3"_s);
    {
        SqliteDatabase db(old);
        // sender exists here with two of its columns, so its gaps must be reported column by
        // column and namae1 must not be among them.
        db.exec(u"CREATE TABLE sender (ID INTEGER PRIMARY KEY, namae1 varchar(20))"_s);
        db.exec(
            u"CREATE TABLE items (ID INTEGER PRIMARY KEY, code, kind, namae, ci, much1, much2, much3, notes)"_s);
    }
    // memberitem was never created and appears as a bare table name. items has no declared types
    // for most columns and still counts as complete, so names are compared, not types.
    const QStringList missing = DatabaseCheck::missingSchema(old, DatabaseCheck::File::Members);
    QVERIFY(missing.contains(u"memberitem"_s));
    QVERIFY(missing.contains(u"sender.senderdate"_s));
    QVERIFY(missing.contains(u"sender.paynotes"_s));
    QVERIFY(!missing.contains(u"sender.namae1"_s));
    QVERIFY(!missing.contains(u"items"_s));
    QVERIFY(DatabaseCheck::missingSchemaMessage(old, missing).contains(u"sender.senderdate"_s));
    // An empty file has none of them.
    const QString empty = m_dir->filePath(u"empty.db3"_s);
    // SQLite accepts a file of zero bytes as a database without tables, so this gives a list of
    // whole tables rather than an error.
    QFile(empty).open(QIODevice::WriteOnly);
    QCOMPARE(DatabaseCheck::missingSchema(empty, DatabaseCheck::File::Address),
             (QStringList{u"address"_s, u"company"_s}));
}

void TestDatabaseRecovery::batchIsOneTransaction()
{
    {
        // Without the constructor's fourth argument the default segment age applies. The thousand
        // writes have to fit into it, or part of them would already be committed when the rows are
        // counted.
        HistoryBatch batch(DataStore(QString(), m_members), EditionCode::Tegiru, QDate(2026, 1, 1));
        for (int i = 0; i < 1000; ++i)
            QVERIFY(batch.write(slipNamed(u"r%1"_s.arg(i))).written);
        // Another reader sees nothing of a run before it commits.
        QCOMPARE(historyRows(m_members), 0);
        // pending counts rows written but not yet committed. After the commit, committed shows
        // 1001: these 1000 and the one with the long name.
        QCOMPARE(batch.pending(), 1000);
        // A name longer than the column's declared length is a row like any other.
        QVERIFY(batch.write(slipNamed(QString(41, u'x'))).written);
        QElapsedTimer timer;
        timer.start();
        QString error;
        QVERIFY(batch.commit(&error));
        QCOMPARE(batch.committed(), 1001);
    }
    QCOMPARE(historyRows(m_members), 1001);
    {
        // A batch that goes away uncommitted (a run that failed) leaves nothing.
        HistoryBatch abandoned(DataStore(QString(), m_members), EditionCode::Tegiru, QDate(2026, 1, 1));
        // Written successfully and then dropped: the closing brace destroys the batch without a
        // commit, so the count stays at 1001.
        QVERIFY(abandoned.write(slipNamed(u"gone"_s)).written);
    }
    QCOMPARE(historyRows(m_members), 1001);
    // A leftover journal would mean that the transaction was abandoned without being finished,
    // leaving the next opener to roll it back.
    QVERIFY(!QFile::exists(m_members + u"-journal"_s));
}

// kept is the row count after recovery: 1 is the earlier run's row alone, 4 is that row plus the
// three of the killed run.
void TestDatabaseRecovery::runKilledBeforeItsPdfWasInPlace_data()
{
    QTest::addColumn<QString>("pdf");
    QTest::addColumn<qint64>("kept");
    QTest::newRow("no PDF") << u"none"_s << qint64(1);
    QTest::newRow("an older PDF of that name") << u"older"_s << qint64(1);
    QTest::newRow("the run's PDF in place") << u"placed"_s << qint64(4);
}

// A run whose history was committed but whose PDF never took its name (killed in between): the
// next start removes the run's rows and says so; rows whose very PDF is in place stay, and rows
// of other runs are never touched.
void TestDatabaseRecovery::runKilledBeforeItsPdfWasInPlace()
{
    QFETCH(QString, pdf);
    QFETCH(qint64, kept);
    {
        HistoryBatch earlier(DataStore(QString(), m_members), EditionCode::Tegiru, QDate(2026, 1, 1));
        QVERIFY(earlier.write(slipNamed(u"earlier"_s)).written);
        QString error;
        QVERIFY(earlier.commit(&error));
    }
    // The path in the file system's own encoding, as stat takes it; the same bytes go to
    // markOutput.
    const QByteArray output = QFile::encodeName(m_dir->filePath(u"run.pdf"_s));
    // An identity is the device and inode number joined by a colon, so device 2049 and inode 77
    // give "2049:77". It stays "0:0" unless the run's PDF is placed. In the "older" case a file
    // does exist under the name, but it does not match what the run recorded, so the name alone
    // must not save the rows.
    QString identity = u"0:0"_s;
    if (pdf != u"none"_s) {
        QFile file(QFile::decodeName(output));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4");
        file.close();
        struct stat info;
        QCOMPARE(::stat(output.constData(), &info), 0);
        if (pdf == u"placed"_s)
            identity = u"%1:%2"_s.arg(quint64(info.st_dev)).arg(quint64(info.st_ino));
    }
    {
        HistoryBatch run(DataStore(QString(), m_members), EditionCode::Tegiru, QDate(2026, 1, 2));
        for (int i = 0; i < 3; ++i)
            QVERIFY(run.write(slipNamed(u"run%1"_s.arg(i))).written);
        QString error;
        // Marked before the commit: if the run dies straight after committing, the mark is what
        // recover has to go by.
        QVERIFY(run.markOutput(output, identity, &error));
        QVERIFY(run.commit(&error));
        // Killed here: the marks are never cleared.
    }
    QCOMPARE(historyRows(m_members), 4);
    // Compares the recorded identity with the file now under that name. It returns a message when
    // rows were removed and an empty text when they were kept.
    const QString said = PendingOutput::recover(m_members);
    QCOMPARE(historyRows(m_members), kept);
    if (kept == 1) {
        // The message has to give the number of removed rows, three, and the PDF they belonged to.
        QVERIFY2(said.contains(u"3 件"_s) && said.contains(u"run.pdf"_s), qPrintable(said));
        SqliteDatabase db(m_members, SqliteDatabase::Mode::ReadOnly);
        QCOMPARE(db.scalar(u"SELECT ID FROM sender"_s), u"1"_s); // the earlier run's row
    } else {
        QVERIFY(said.isEmpty());
    }
    // Resolved once: the next start has nothing to do.
    QVERIFY(PendingOutput::recover(m_members).isEmpty());
    QCOMPARE(historyRows(m_members), kept);
}

void TestDatabaseRecovery::batchSegmentsCommitAsTheyAge()
{
    // The last argument is the segment age in milliseconds. The pause of 80 exceeds 50, so writing
    // "c" finds the segment with "a" and "b" too old.
    HistoryBatch batch(DataStore(QString(), m_members), EditionCode::Tegiru, QDate(2026, 1, 1), 50);
    QVERIFY(batch.write(slipNamed(u"a"_s)).written);
    QVERIFY(batch.write(slipNamed(u"b"_s)).written);
    QThread::msleep(80);
    // The segment has been open long enough: the next row commits it first.
    QVERIFY(batch.write(slipNamed(u"c"_s)).written);
    // Two rows are committed although commit has not been called; "c" waits in a new segment until
    // the explicit commit brings the count to 3.
    QCOMPARE(batch.committed(), 2);
    QCOMPARE(historyRows(m_members), 2);
    QString error;
    QVERIFY(batch.commit(&error));
    QCOMPARE(historyRows(m_members), 3);
}

// Undo works on rows that are already committed: 1 + 5 = 6 before, 1 after. The earlier batch has
// the same edition and date, so undo cannot pick its rows by those two values.
void TestDatabaseRecovery::batchUndo()
{
    {
        HistoryBatch earlier(DataStore(QString(), m_members), EditionCode::Tegiru, QDate(2026, 1, 1));
        QVERIFY(earlier.write(slipNamed(u"earlier"_s)).written);
        QString error;
        QVERIFY(earlier.commit(&error));
    }
    HistoryBatch batch(DataStore(QString(), m_members), EditionCode::Tegiru, QDate(2026, 1, 1));
    for (int i = 0; i < 5; ++i)
        QVERIFY(batch.write(slipNamed(u"r%1"_s.arg(i))).written);
    QString error;
    QVERIFY(batch.commit(&error));
    QCOMPARE(historyRows(m_members), 6);
    QVERIFY(batch.undo(&error));
    QCOMPARE(historyRows(m_members), 1);
}

// Two runs at once: the second waits for the first one's transaction instead of losing rows.
void TestDatabaseRecovery::secondWriterWaitsInsteadOfFailing()
{
    SqliteDatabase other(m_members);
    SqliteTransaction held(other);
    // The insert makes the transaction a writing one, so a second writer has to wait. It goes into
    // items, which keeps it out of the sender count at the end.
    other.exec(u"INSERT INTO items (namae) VALUES ('x')"_s);
    // The lambda holds references to locals of this function, so the thread must have ended before
    // they are destroyed.
    QThread *releaser = QThread::create([&] {
        QThread::msleep(700);
        held.commit();
    });
    releaser->start();
    QElapsedTimer timer;
    timer.start();
    HistoryBatch batch(DataStore(QString(), m_members), EditionCode::Tegiru, QDate(2026, 1, 1));
    // Results are kept in variables and checked later. QVERIFY returns from the function on
    // failure, which would destroy the held transaction while the thread still uses it.
    const HistoryWriteResult result = batch.write(slipNamed(u"waited"_s));
    QString error;
    const bool committed = batch.commit(&error);
    releaser->wait();
    delete releaser;
    QVERIFY2(result.written, qPrintable(result.message));
    QVERIFY2(committed, qPrintable(error));
    // The lock is released after about 700 ms. The lower bound of 500 leaves room for the timer
    // starting after the thread, yet rules out a write that did not wait.
    QVERIFY(timer.elapsed() >= 500);
    QCOMPARE(historyRows(m_members), 1);
}

// code is SQLite's result code, systemError the errno that came with it or 0, and says the phrase
// the message must contain.
void TestDatabaseRecovery::errorsSayWhatHappened_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("systemError");
    QTest::addColumn<QString>("says");
    QTest::newRow("busy") << int(SQLITE_BUSY) << 0 << u"他のプログラムに使われている"_s;
    QTest::newRow("locked") << int(SQLITE_LOCKED) << 0 << u"他のプログラムに使われている"_s;
    QTest::newRow("read-only file") << int(SQLITE_READONLY) << 0 << u"権限がありません"_s;
    // SQLITE_CANTOPEN alone does not tell why a file would not open; EACCES beside it turns the
    // message into one about permissions.
    QTest::newRow("cannot open: permission") << int(SQLITE_CANTOPEN) << int(EACCES) << u"権限がありません"_s;
    QTest::newRow("disk full") << int(SQLITE_FULL) << 0 << u"ディスクの空きが足りない"_s;
    // An extended code: SQLITE_IOERR (10) with 3 in the next byte, 10 + 3 * 256 = 778. ENOSPC then
    // leads to the same phrase as SQLITE_FULL.
    QTest::newRow("write error: no space")
        << int(SQLITE_IOERR_WRITE) << int(ENOSPC) << u"ディスクの空きが足りない"_s;
    QTest::newRow("malformed") << int(SQLITE_CORRUPT) << 0 << u"壊れているか"_s;
    QTest::newRow("not a database") << int(SQLITE_NOTADB) << 0 << u"壊れているか"_s;
}

void TestDatabaseRecovery::errorsSayWhatHappened()
{
    QFETCH(int, code);
    QFETCH(int, systemError);
    QFETCH(QString, says);
    // The error is built by hand, so no file is opened and the path need not exist.
    const DatabaseError error(u"/data/membersXe2.db3"_s, u"detail"_s, code, systemError);
    QVERIFY2(error.message().contains(says), qPrintable(error.message()));
    QVERIFY(error.message().contains(QDir::toNativeSeparators(u"/data/membersXe2.db3"_s)));
    QVERIFY(error.message().contains(u"detail"_s));
    // Only malformed files are called damaged.
    QCOMPARE(error.message().contains(u"壊れているか"_s), says == u"壊れているか"_s);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDatabaseRecovery)
#include "TestDatabaseRecovery.moc"
