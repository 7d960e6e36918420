/*
 * Runs DatabaseBackup on real SQLite files and checks the outcome, the message text and the state
 * of both folders afterwards. init() gives a test its own live folder with known contents and an
 * empty backup folder, so the expected counts start from 3 recipients, 4 companies and 2 history
 * rows. The tests then change the live data or spoil the backup, call backup, restore, checkBackup
 * or recover, and read the files again through fresh connections. The rule behind them is that the
 * address book and the history file belong together: a run replaces both or leaves both as they
 * were, with no working copies left behind.
 */
#include "store/CreateTables.h"
#include "store/DatabaseBackup.h"
#include "store/SqliteDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Returns the SHA-256 of the whole file, so equal digests before and after a call mean the bytes
// did not change. A file that cannot be opened gives an empty array, which differs from the
// 32-byte digest of an empty file.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The table name is joined into the statement because SQL parameters stand for values, not for
// names, so pass fixed names here. The connection is a temporary read-only object that ends with
// the return statement; a test can count between two steps without holding the file.
int count(const QString &db, const QString &table)
{
    return SqliteDatabase(db, SqliteDatabase::Mode::ReadOnly)
        .scalar(u"SELECT count(*) FROM "_s + table)
        .toInt();
}

} // namespace

// Qt Test calls the private slots as tests, with init() before each one and again before each data
// row. A slot ending in _data fills the rows for the slot of the same name without that ending.
class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void backupCopiesBothFiles();
    void backupNeverOverwrites_data();
    void backupNeverOverwrites();
    void backupOfMissingFolder();
    void backupWhileAnotherConnectionWrites();
    void restoreBringsBackBoth();
    void restoreRefused_data();
    void restoreRefused();
    void restoreFromDatabaseFolderRefused();
    void restorePutsAddressBackWhenHistoryFails();
    void restoreFromLinksToLiveFilesRefused();
    void killedRestoreIsFinishedOrUndone_data();
    void killedRestoreIsFinishedOrUndone();
    void backupKeepsTheLiveFilesMode();

private:
    QString live(const QString &name) const { return m_database + u'/' + name; }
    QString saved(const QString &name) const { return m_backup + u'/' + name; }
    // Adds rows to the live files on top of what is there; it does not reset them.
    void fill(int recipients, int history);

    // One temporary folder serves the whole run and is removed with this object, so the tests must
    // keep apart through the subfolders that init() picks.
    QTemporaryDir m_dir;
    // Folder of the live files, set anew by init().
    QString m_database;
    // Folder that receives the copies; init() creates it but puts nothing in it.
    QString m_backup;
};

// Builds the starting state. A failing QVERIFY in init() makes Qt Test skip the test function, so
// the tests can rely on both folders being there.
void TestBackup::init()
{
    // The folder name joins function and data row, with the spaces of the row name replaced:
    // backupNeverOverwrites with "first file present" gives
    // backupNeverOverwrites_first_file_present. A test without rows has a null data tag, which
    // becomes an empty text, so its name ends in the underscore.
    const QString tag = QString::fromLatin1(QTest::currentTestFunction()) + u'_' +
                        QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
    m_database = m_dir.filePath(tag + u"/database"_s);
    m_backup = m_dir.filePath(tag + u"/backup"_s);
    QVERIFY(QDir().mkpath(m_database));
    QVERIFY(QDir().mkpath(m_backup));
    CreateAddressTables(live(u"addressXe2.db3"_s));
    CreateMemberTables(live(u"membersXe2.db3"_s));
    // The counts 3 and 2 are the baseline for the numbers in the tests below; changing them means
    // changing those as well.
    fill(3, 2);
}

// Repeated calls add up: after init() a fill(4, 5) leaves 3 + 4 = 7 recipients and 2 + 5 = 7
// history rows. Numbering starts at 0 again in a later call, so names repeat and tests should
// compare counts, not names.
void TestBackup::fill(int recipients, int history)
{
    SqliteDatabase address(live(u"addressXe2.db3"_s));
    // One transaction around the loop makes a single commit instead of one per row. A count of 0
    // just commits an empty transaction.
    address.exec(u"BEGIN"_s);
    for (int i = 0; i < recipients; ++i)
        address.exec(u"INSERT INTO address (NAMAE1, tel) VALUES (?, '0312345678')"_s, {u"宛先%1"_s.arg(i)});
    address.exec(u"COMMIT"_s);
    SqliteDatabase members(live(u"membersXe2.db3"_s));
    members.exec(u"BEGIN"_s);
    for (int i = 0; i < history; ++i)
        members.exec(u"INSERT INTO sender (kind, namae1) VALUES (20, ?)"_s, {u"履歴%1"_s.arg(i)});
    members.exec(u"COMMIT"_s);
}

void TestBackup::backupCopiesBothFiles()
{
    const DatabaseBackup::Result result = DatabaseBackup::backup(m_database, m_backup);
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(result.message, u"バックアップしました。"_s);
    // Exactly the two files: no temporary copy is left behind.
    QCOMPARE(QDir(m_backup).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"addressXe2.db3"_s, u"membersXe2.db3"_s}));
    QCOMPARE(count(saved(u"addressXe2.db3"_s), u"address"_s), 3);
    // fill() adds no companies: these 4 rows come from CreateAddressTables().
    QCOMPARE(count(saved(u"addressXe2.db3"_s), u"company"_s), 4);
    QCOMPARE(count(saved(u"membersXe2.db3"_s), u"sender"_s), 2);
    // A fresh backup must pass the check whose message restoreRefused() expects from restore as
    // well.
    QVERIFY(DatabaseBackup::checkBackup(m_backup).ok());
    // The copy is a plain database file, as the live one.
    QFile file(saved(u"addressXe2.db3"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The SQLite header is 16 bytes long and ends in a zero byte. The length is given because
    // QByteArray would otherwise stop at that zero and hold 15 bytes.
    QCOMPARE(file.read(16), QByteArray("SQLite format 3\0", 16));
}

// Either file alone must block the backup. The second row matters for the order of work: the first
// file must not have been written by the time the second is found to exist.
void TestBackup::backupNeverOverwrites_data()
{
    QTest::addColumn<QString>("present");
    QTest::newRow("first file present") << u"addressXe2.db3"_s;
    QTest::newRow("second file present") << u"membersXe2.db3"_s;
}

void TestBackup::backupNeverOverwrites()
{
    QFETCH(QString, present);
    {
        // The inner block closes the file, so the text is on disk before the backup looks at the
        // folder.
        QFile earlier(saved(present));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier backup");
    }
    const DatabaseBackup::Result result = DatabaseBackup::backup(m_database, m_backup);
    QCOMPARE(result.outcome, DatabaseBackup::Outcome::BackupExists);
    // The message must name the file in the way, in the path style of the platform.
    QVERIFY2(result.message.contains(QDir::toNativeSeparators(saved(present))), qPrintable(result.message));
    // Nothing was added, nothing was touched.
    QCOMPARE(QDir(m_backup).entryList(QDir::Files | QDir::Hidden), QStringList{present});
    QFile earlier(saved(present));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier backup"));

    // A second backup into the folder of a complete one is refused the same way.
    QVERIFY(QFile::remove(saved(present)));
    // The folder now holds a complete pair made by the backup itself, no longer a placeholder
    // text.
    QVERIFY(DatabaseBackup::backup(m_database, m_backup).ok());
    const QByteArray first = digest(saved(u"addressXe2.db3"_s));
    // The live data has to change first; otherwise an overwritten copy might have the same digest
    // as the old one and the comparison would prove nothing.
    fill(1, 1);
    QCOMPARE(DatabaseBackup::backup(m_database, m_backup).outcome, DatabaseBackup::Outcome::BackupExists);
    QCOMPARE(digest(saved(u"addressXe2.db3"_s)), first);
}

// The target folder must exist beforehand: backup reports a missing one by its path and does not
// create it.
void TestBackup::backupOfMissingFolder()
{
    const QString missing = m_backup + u"/not-there"_s;
    const DatabaseBackup::Result result = DatabaseBackup::backup(m_database, missing);
    QCOMPARE(result.outcome, DatabaseBackup::Outcome::FolderMissing);
    QVERIFY(result.message.contains(QDir::toNativeSeparators(missing)));
    QVERIFY(!QFile::exists(missing));
}

void TestBackup::backupWhileAnotherConnectionWrites()
{
    // Another program is in the middle of a transaction: the backup holds what was committed.
    SqliteDatabase writer(live(u"addressXe2.db3"_s));
    // BEGIN IMMEDIATE takes the write lock at once, while other connections may still read the
    // last committed state.
    writer.exec(u"BEGIN IMMEDIATE"_s);
    writer.exec(u"INSERT INTO address (NAMAE1) VALUES ('書きかけ')"_s);
    writer.exec(u"DELETE FROM company"_s);

    const DatabaseBackup::Result result = DatabaseBackup::backup(m_database, m_backup, 2000);
    QVERIFY2(result.ok(), qPrintable(result.message));
    // The open transaction has one more recipient and no companies. Counts of 3 and 4 therefore
    // show that neither its insert nor its delete reached the copy.
    QCOMPARE(count(saved(u"addressXe2.db3"_s), u"address"_s), 3);
    QCOMPARE(count(saved(u"addressXe2.db3"_s), u"company"_s), 4);
    SqliteDatabase copy(saved(u"addressXe2.db3"_s), SqliteDatabase::Mode::ReadOnly);
    // SQLite answers with the single text "ok" when it finds nothing wrong in the file's
    // structure.
    QCOMPARE(copy.scalar(u"PRAGMA integrity_check"_s), u"ok"_s);

    // The writer finishes undisturbed.
    writer.exec(u"COMMIT"_s);
    // 3 rows from init() plus the one that was pending during the backup.
    QCOMPARE(count(live(u"addressXe2.db3"_s), u"address"_s), 4);
}

void TestBackup::restoreBringsBackBoth()
{
    QVERIFY(DatabaseBackup::backup(m_database, m_backup).ok());
    {
        // Both connections live in this block, so they are closed before restore needs the files.
        SqliteDatabase address(live(u"addressXe2.db3"_s));
        address.exec(u"DELETE FROM address"_s);
        SqliteDatabase members(live(u"membersXe2.db3"_s));
        members.exec(u"DELETE FROM sender"_s);
    }
    // Live now holds 1 recipient and 5 history rows against 3 and 2 in the backup. One count must
    // rise and the other fall, so neither adding rows nor leaving a file alone could pass.
    fill(1, 5);
    const DatabaseBackup::Result result = DatabaseBackup::restore(m_backup, m_database);
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(result.message, u"リストアしました。"_s);
    QCOMPARE(count(live(u"addressXe2.db3"_s), u"address"_s), 3);
    QCOMPARE(count(live(u"membersXe2.db3"_s), u"sender"_s), 2);
    // The backup stays as it was, and no copy is left in the database folder.
    QCOMPARE(count(saved(u"addressXe2.db3"_s), u"address"_s), 3);
    QCOMPARE(QDir(m_database).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"addressXe2.db3"_s, u"membersXe2.db3"_s}));
}

// The fault column picks the damage that restoreRefused() does to a good backup, named is the file
// whose path the message must contain, and message is a piece of the expected text. A new row
// needs a matching branch there; without one the backup stays intact and the test fails.
void TestBackup::restoreRefused_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder missing") << u"no folder"_s << u""_s << u"見つかりません"_s;
    QTest::newRow("first file missing")
        << u"no address"_s << u"addressXe2.db3"_s << u"データベースファイルが見つかりません。"_s;
    QTest::newRow("second file missing")
        << u"no members"_s << u"membersXe2.db3"_s << u"データベースファイルが見つかりません。"_s;
    QTest::newRow("not a database") << u"text members"_s << u"membersXe2.db3"_s << u"データベースではない"_s;
    // The file is a valid database with an unrelated table, so the message has to list both
    // missing tables.
    QTest::newRow("tables missing") << u"empty address"_s << u"addressXe2.db3"_s << u"address, company"_s;
    QTest::newRow("one table missing") << u"no items"_s << u"membersXe2.db3"_s << u"(items)"_s;
    QTest::newRow("a column in use missing") << u"no tel"_s << u"addressXe2.db3"_s << u"address.tel"_s;
    QTest::newRow("damaged") << u"damaged"_s << u"membersXe2.db3"_s << u"壊れて"_s;
}

// Makes a good backup, spoils it in one way, and expects the check and the restore to refuse it
// with the same message while the live files keep their bytes.
void TestBackup::restoreRefused()
{
    QFETCH(QString, fault);
    QFETCH(QString, named);
    QFETCH(QString, message);
    QVERIFY(DatabaseBackup::backup(m_database, m_backup).ok());
    fill(2, 2); // the live data differs from the backup
    QString folder = m_backup;
    if (fault == u"no folder"_s) {
        folder = m_backup + u"/missing"_s;
    } else if (fault == u"no address"_s) {
        QVERIFY(QFile::remove(saved(u"addressXe2.db3"_s)));
    } else if (fault == u"no members"_s) {
        QVERIFY(QFile::remove(saved(u"membersXe2.db3"_s)));
    } else if (fault == u"text members"_s) {
        QFile file(saved(u"membersXe2.db3"_s));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("名前,住所\r\n山田,東京\r\n");
    } else if (fault == u"empty address"_s) {
        QVERIFY(QFile::remove(saved(u"addressXe2.db3"_s)));
        // Opening in the default mode creates the file that was just removed.
        SqliteDatabase(saved(u"addressXe2.db3"_s)).exec(u"CREATE TABLE other(x)"_s);
    } else if (fault == u"no items"_s) {
        SqliteDatabase(saved(u"membersXe2.db3"_s)).exec(u"DROP TABLE items"_s);
    } else if (fault == u"no tel"_s) {
        SqliteDatabase(saved(u"addressXe2.db3"_s)).exec(u"ALTER TABLE address DROP COLUMN tel"_s);
    } else if (fault == u"damaged"_s) {
        {
            // This block closes the connection before the bytes are overwritten, so SQLite has
            // finished with the file by then.
            SqliteDatabase members(saved(u"membersXe2.db3"_s));
            members.exec(u"BEGIN"_s);
            // 400 rows with 200 characters each bring at least 80,000 bytes into the sender table,
            // enough for the middle of the file to fall well behind the header and the first
            // pages.
            for (int i = 0; i < 400; ++i)
                members.exec(u"INSERT INTO sender (kind, namae1) VALUES (20, ?)"_s, {QString(200, u'x')});
            members.exec(u"COMMIT"_s);
        }
        // A page in the middle of the table overwritten: the header still says SQLite.
        QFile file(saved(u"membersXe2.db3"_s));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Integer division rounds the middle down to a multiple of 4096: a size of 100000 gives
        // 50000, then 12, then offset 49152.
        QVERIFY(file.seek(file.size() / 2 / 4096 * 4096));
        file.write(QByteArray(4096, '\x5a'));
    }
    // Taken after the last change to the live files, so a later difference can come only from the
    // check or the restore.
    const QByteArray address = digest(live(u"addressXe2.db3"_s));
    const QByteArray members = digest(live(u"membersXe2.db3"_s));

    const DatabaseBackup::Result checked = DatabaseBackup::checkBackup(folder);
    QVERIFY(!checked.ok());
    const DatabaseBackup::Result result = DatabaseBackup::restore(folder, m_database);
    QVERIFY(!result.ok());
    // Whoever calls checkBackup() first must be told the same as by the restore itself.
    QCOMPARE(result.message, checked.message);
    QVERIFY2(result.message.contains(message), qPrintable(result.message));
    // Rows without a file name concern the folder as a whole and skip this check.
    if (!named.isEmpty())
        QVERIFY2(result.message.contains(QDir::toNativeSeparators(saved(named))), qPrintable(result.message));
    QCOMPARE(digest(live(u"addressXe2.db3"_s)), address);
    QCOMPARE(digest(live(u"membersXe2.db3"_s)), members);
    QCOMPARE(QDir(m_database).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"addressXe2.db3"_s, u"membersXe2.db3"_s}));
}

// Source and target are the same folder here; the restore must recognise this and leave the file
// alone.
void TestBackup::restoreFromDatabaseFolderRefused()
{
    const QByteArray address = digest(live(u"addressXe2.db3"_s));
    const DatabaseBackup::Result result = DatabaseBackup::restore(m_database, m_database);
    QCOMPARE(result.outcome, DatabaseBackup::Outcome::NotABackup);
    QCOMPARE(digest(live(u"addressXe2.db3"_s)), address);
}

void TestBackup::restorePutsAddressBackWhenHistoryFails()
{
    QVERIFY(DatabaseBackup::backup(m_database, m_backup).ok());
    fill(4, 0); // 7 recipients live, 3 in the backup
    // Another program holds the history file for writing: its restore cannot go ahead.
    SqliteDatabase writer(live(u"membersXe2.db3"_s));
    // Held until the rollback below, this write lock blocks the history file while the address
    // book stays free. The restore thus fails on its second file, not on the first.
    writer.exec(u"BEGIN IMMEDIATE"_s);
    writer.exec(u"INSERT INTO sender (kind, namae1) VALUES (20, '書きかけ')"_s);

    const DatabaseBackup::Result result = DatabaseBackup::restore(m_backup, m_database, 300);
    QCOMPARE(result.outcome, DatabaseBackup::Outcome::Busy);
    QVERIFY2(result.message.contains(u"membersXe2.db3"_s) || result.message.contains(u"使用中"_s),
             qPrintable(result.message));
    // Drops the pending row, so the history count below is again the 2 rows of init().
    writer.exec(u"ROLLBACK"_s);
    // The address book restored first was put back: both files are of the same point in time.
    QCOMPARE(count(live(u"addressXe2.db3"_s), u"address"_s), 7);
    QCOMPARE(count(live(u"membersXe2.db3"_s), u"sender"_s), 2);
    QCOMPARE(QDir(m_database).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"addressXe2.db3"_s, u"membersXe2.db3"_s}));
}

// A backup folder whose files are links to the live ones is refused at once, not after waiting
// for the file to be free.
void TestBackup::restoreFromLinksToLiveFilesRefused()
{
    // Links are made under the names the backup folder is expected to have, so the folder looks
    // complete and only the link targets give it away.
    for (const QString &name : DatabaseBackup::fileNames())
        QVERIFY(QFile::link(live(name), saved(name)));
    const QByteArray address = digest(live(u"addressXe2.db3"_s));
    const DatabaseBackup::Result result = DatabaseBackup::restore(m_backup, m_database);
    QCOMPARE(result.outcome, DatabaseBackup::Outcome::NotABackup);
    QVERIFY2(result.message.contains(u"リンク"_s), qPrintable(result.message));
    QCOMPARE(digest(live(u"addressXe2.db3"_s)), address);
}

// killedAfter is the step number at which the child ends, finished whether the next start should
// complete the restore. The turning point is the journal: at steps 0 and 1 the old data stays,
// from step 2 on the backup wins, even though at step 2 the live files are not yet replaced.
void TestBackup::killedRestoreIsFinishedOrUndone_data()
{
    QTest::addColumn<int>("killedAfter");
    QTest::addColumn<bool>("finished");
    QTest::newRow("first file copied") << 0 << false;
    QTest::newRow("both files copied") << 1 << false;
    QTest::newRow("journal written") << 2 << true;
    QTest::newRow("live files replaced") << 3 << true;
}

// A restore whose process dies at any step: the next start leaves both files of the backup or
// both files as they were, says which, and leaves no copy behind.
void TestBackup::killedRestoreIsFinishedOrUndone()
{
    QFETCH(int, killedAfter);
    QFETCH(bool, finished);
    QVERIFY(DatabaseBackup::backup(m_database, m_backup).ok()); // 3 recipients, 2 history rows
    fill(4, 5);                                                 // live: 7 and 7
    // The child is a copy of the test process and shares the folders on disk with it, so what it
    // leaves behind is what the parent finds.
    const pid_t child = ::fork();
    if (child == 0) {
        // _exit ends the child at once, without destructors or exit handlers. A normal exit path
        // could clean up after the restore, or let the child carry on with the test run. Status 0
        // means the chosen step was reached; status 1 means the restore returned without stopping
        // there.
        DatabaseBackup::restore(m_backup, m_database, 1000, [killedAfter](int step) {
            if (step == killedAfter)
                ::_exit(0);
        });
        ::_exit(1);
    }
    int status = 0;
    // Recovery must not start before the child is gone, so the parent waits here.
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const QString said = DatabaseBackup::recover(m_database);
    // 3 and 2 are the counts of the backup, 7 and 7 those of the live files before the restore. A
    // mix such as 3 and 7 would mean files from two points in time.
    QCOMPARE(count(live(u"addressXe2.db3"_s), u"address"_s), finished ? 3 : 7);
    QCOMPARE(count(live(u"membersXe2.db3"_s), u"sender"_s), finished ? 2 : 7);
    // With no journal there is nothing to tell the user, so recover() returns an empty text for
    // steps 0 and 1.
    if (killedAfter >= 2)
        QVERIFY2(said.contains(finished ? u"最後まで"_s : u"取り消し"_s), qPrintable(said));
    else
        QVERIFY(said.isEmpty());
    QCOMPARE(QDir(m_database).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"addressXe2.db3"_s, u"membersXe2.db3"_s}));
    // Recovery settles the matter once: a second start finds nothing left to do.
    QVERIFY(DatabaseBackup::recover(m_database).isEmpty());
}

// The copies are as private as the live files are, no more: others who may read the live files
// may read their backup.
void TestBackup::backupKeepsTheLiveFilesMode()
{
    // The two files get different modes, 0644 and 0640, so a backup that gave both copies one
    // fixed mode would fail on one of them.
    QVERIFY(QFile::setPermissions(live(u"addressXe2.db3"_s), QFile::ReadOwner | QFile::WriteOwner |
                                                                 QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(QFile::setPermissions(live(u"membersXe2.db3"_s),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(DatabaseBackup::backup(m_database, m_backup).ok());
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(saved(u"addressXe2.db3"_s)).constData(), &info), 0);
    // st_mode also carries the file type; the mask keeps the nine permission bits.
    QCOMPARE(info.st_mode & 0777, mode_t(0644));
    QCOMPARE(::stat(QFile::encodeName(saved(u"membersXe2.db3"_s)).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0640));
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestBackup)
#include "TestBackup.moc"
