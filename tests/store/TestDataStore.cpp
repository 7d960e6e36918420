/*
 * Checks the store as its callers use it: paths, table creation, transactions, recipients, imports
 * and history. init() opens a DataStore on a new folder and creates the address and members files,
 * leaving out the postal one. The tests write either through plain SqliteDatabase connections or
 * through the repositories, then read back by another way, so that what is compared is what
 * reached the files. Row ids such as 1 and 2 are written out in several tests and hold because
 * each test begins with empty tables.
 */
#include "store/DataStore.h"
#include "store/HistoryRepository.h"
#include "store/PostalDirectory.h"
#include "store/RecipientRepository.h"
#include "store/SenderRepository.h"
#include "store/SqliteDatabase.h"
#include "store/TextList.h"

#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

// The store opened from a database folder, its repositories and the one transaction type.
class TestDataStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void folderNamesTheThreeFiles();
    void createTablesMakesEmptyBooks();
    void transactionRollsBack_data();
    void transactionRollsBack();
    void transactionCommits();
    void recipientKeepsStoredTextsForTheSlip();
    void listSearchesWithBoundText();
    void importSessionWritesBothFilesOrNeither();
    void keptOpenConnectionsServeRepeatedReads();
    void historyIdsFollowTheOrder();

private:
    // Counts through a connection of its own, so it sees committed rows and not those of a
    // transaction still open elsewhere.
    int count(DataFile file, const QString &table);

    QTemporaryDir m_dir;
    // Replaced by init(), so no test sees the store of the one before.
    std::unique_ptr<DataStore> m_store;
    // Numbers the subfolders of m_dir. init() raises it first, so the first test works in folder
    // "1".
    int m_run = 0;
};

void TestDataStore::init()
{
    ++m_run;
    const QString folder = m_dir.filePath(QString::number(m_run));
    QVERIFY(QDir().mkpath(folder));
    // The folder has to exist before the tables are created in it.
    m_store = std::make_unique<DataStore>(folder);
    m_store->createTables(DataFile::Address);
    // The postal file is deliberately not made here: createTablesMakesEmptyBooks() expects it to
    // be absent.
    m_store->createTables(DataFile::Members);
}

int TestDataStore::count(DataFile file, const QString &table)
{
    SqliteDatabase db(m_store->path(file));
    return db.scalar(u"SELECT count(*) FROM "_s + table).toInt();
}

// Fixes the file names under the folder, which are compared as plain text; no file is opened here.
void TestDataStore::folderNamesTheThreeFiles()
{
    const DataStore store(u"/data"_s);
    QCOMPARE(store.addressPath(), u"/data/addressXe2.db3"_s);
    QCOMPARE(store.membersPath(), u"/data/membersXe2.db3"_s);
    QCOMPARE(store.postalPath(), u"/data/zipcode.db3"_s);
    QCOMPARE(store.postalDirectory().path(), store.postalPath());
    QCOMPARE(store.folder(), u"/data"_s);
}

void TestDataStore::createTablesMakesEmptyBooks()
{
    QCOMPARE(m_store->rowCount(DataStore::Table::Recipients), 0);
    QCOMPARE(m_store->rowCount(DataStore::Table::Senders), 4); // the placeholders 会社名1..4
    QCOMPARE(m_store->rowCount(DataStore::Table::History), 0);
    // The directory file is not there: reading it fails, it is never created.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_store->rowCount(DataStore::Table::PostalCodes));
    QVERIFY(!QFile::exists(m_store->postalPath()));
}

// The two rows are the two ways to leave a transaction's scope without a commit: by an exception
// and by simply reaching the end.
void TestDataStore::transactionRollsBack_data()
{
    QTest::addColumn<bool>("throwing");
    QTest::newRow("exception") << true;
    QTest::newRow("no commit") << false;
}

void TestDataStore::transactionRollsBack()
{
    QFETCH(bool, throwing);
    SqliteDatabase db(m_store->addressPath());
    try {
        // Declared inside the try block, so its destructor has run in both cases before the count
        // below. Declared outside, it would still be open at that point.
        SqliteTransaction transaction(db);
        db.exec(u"INSERT INTO address(NAMAE1) VALUES(?)"_s, {u"一"_s});
        db.exec(u"INSERT INTO address(NAMAE1) VALUES(?)"_s, {u"二"_s});
        if (throwing)
            throw std::runtime_error("stop");
    } catch (const std::runtime_error &) {
    }
    // 0 and not 2: both inserts are undone together.
    QCOMPARE(count(DataFile::Address, u"address"_s), 0);
    // The connection is usable again: no transaction was left open.
    SqliteTransaction next(db);
    db.exec(u"INSERT INTO address(NAMAE1) VALUES(?)"_s, {u"三"_s});
    next.commit();
    // Just the row added after the rollback.
    QCOMPARE(count(DataFile::Address, u"address"_s), 1);
}

void TestDataStore::transactionCommits()
{
    SqliteDatabase db(m_store->addressPath());
    {
        SqliteTransaction transaction(db);
        db.exec(u"INSERT INTO address(NAMAE1) VALUES(?)"_s, {u"一"_s});
        // Another connection sees nothing before the commit.
        QCOMPARE(count(DataFile::Address, u"address"_s), 0);
        // The transaction object is still destroyed after this; the count after the block shows
        // that its end does not undo a commit.
        transaction.commit();
    }
    QCOMPARE(count(DataFile::Address, u"address"_s), 1);
    // A read snapshot on a read-only connection begins without a write lock.
    SqliteDatabase reader(m_store->addressPath(), SqliteDatabase::Mode::ReadOnly);
    // A deferred transaction takes no lock when it begins; the first read starts the snapshot.
    SqliteTransaction snapshot(reader, SqliteTransaction::Kind::Deferred);
    QCOMPARE(reader.scalar(u"SELECT count(*) FROM address"_s), u"1"_s);
}

void TestDataStore::recipientKeepsStoredTextsForTheSlip()
{
    SqliteDatabase address(m_store->addressPath());
    // A telephone without dashes and a date without separators, as an import may leave them.
    address.exec(
        u"INSERT INTO address(NAMAE1, NAMAE2, ZIPCODE, TEL) VALUES('山田', '様', '1000005', '0312345678')"_s);
    // The new row's id is the link between the two files: it becomes userid in memberitem, and
    // forSlip() brings both rows together in one record.
    const QString id = QString::number(address.lastInsertRowId());
    SqliteDatabase(m_store->membersPath())
        .exec(
            u"INSERT INTO memberitem(userid, kind, uriage, daibiki, arrivedate, charge) VALUES(?, 30, '0', '0', '', '700')"_s,
            {id});

    const RecipientRecord slip = m_store->recipients().forSlip(id, EditionCode::Dokari);
    QCOMPARE(slip.id, id);
    // The stored texts are exactly what the files hold, without dashes or other formatting.
    QCOMPARE(slip.stored.tel, u"0312345678"_s);
    QCOMPARE(slip.stored.zipcode, u"1000005"_s);
    QCOMPARE(slip.stored.uriage, u"0"_s);
    QCOMPARE(slip.stored.daibiki, u"0"_s);
    QCOMPARE(slip.charge, u"700"_s);
    // The editor's view of the same row.
    QCOMPARE(slip.zip1 + u'|' + slip.zip2, u"100|0005"_s);
    // With no dashes to split at, the whole number stays in the first part.
    QCOMPARE(slip.tel[0], u"0312345678"_s);
    QVERIFY(slip.amount.isEmpty()); // "0" is no amount outside edition 10

    // An unknown id is not an error: forSlip() answers with a record whose id is empty, so callers
    // test that.
    QVERIFY(m_store->recipients().forSlip(u"999"_s, EditionCode::Dokari).id.isEmpty());
    RecipientRecord missing;
    QVERIFY(!m_store->recipients().load(missing, u"999"_s, EditionCode::Dokari));
    // load() differs from forSlip() here: it returns false but leaves the requested id in the
    // record.
    QCOMPARE(missing.id, u"999"_s);
}

void TestDataStore::listSearchesWithBoundText()
{
    SqliteDatabase address(m_store->addressPath());
    address.exec(u"INSERT INTO address(NAMAE1, AREA, CITY) VALUES('山田', '東京都', '千代田区')"_s);
    // The doubled quote is SQL's way to write one, so the stored name is O'Brien. The NULL second
    // name must not keep the row out of the list.
    address.exec(u"INSERT INTO address(NAMAE1, NAMAE2) VALUES('O''Brien', NULL)"_s);
    const RecipientRepository recipients = m_store->recipients();
    QCOMPARE(recipients.list().size(), 2);
    const QList<RecipientRepository::ListRow> found = recipients.list(u"千代田"_s);
    // The text matches inside the city, not the name, so the search covers address parts as well.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().name, u"山田"_s);
    // Area and city are joined without a separator.
    QCOMPARE(found.first().address, u"東京都千代田区"_s);
    // Pasted into the statement, this text would make the condition true for both rows. As a bound
    // value it is merely a text that no row contains.
    QCOMPARE(recipients.list(u"' OR 1=1 --"_s).size(), 0);
    QCOMPARE(recipients.list(u"O'Brien"_s).size(), 1);
    QCOMPARE(recipients.ids(), (QStringList{u"1"_s, u"2"_s}));
    // Returns the number of recipients removed.
    QCOMPARE(recipients.removeAll({u"1"_s, u"2"_s}), 2);
    QVERIFY(recipients.ids().isEmpty());
}

// Uses the same record twice, first without and then with a commit. A recipient's name and its
// slip details go to different files, so both files are counted after each session.
void TestDataStore::importSessionWritesBothFilesOrNeither()
{
    RecipientRecord entry;
    entry.name1 = u"取込"_s;
    entry.stored.tel = u"03 1234 5678"_s;
    entry.stored.uriage = u"500"_s;
    {
        RecipientImportSession session(*m_store);
        // add() comes first, since its id is what ties the details to the recipient.
        const qint64 id = session.add(entry);
        session.insertDetails(id, EditionCode::Senbaru, entry, u"1"_s);
        // Gone without commit: neither file keeps anything.
    }
    QCOMPARE(count(DataFile::Address, u"address"_s), 0);
    QCOMPARE(count(DataFile::Members, u"memberitem"_s), 0);
    {
        RecipientImportSession session(*m_store);
        QCOMPARE(session.defaultSenderId().toString(), u"1"_s); // only placeholders: the first
        const qint64 id = session.add(entry);
        session.insertDetails(id, EditionCode::Senbaru, entry, session.defaultSenderId());
        // The session reads its own rows; an unset second name is stored as an empty text.
        QCOMPARE(session.firstIdByNames().value({u"取込"_s, QString()}), id);
        // One commit covers both files; until then another connection counts nothing.
        session.commit();
    }
    QCOMPARE(count(DataFile::Address, u"address"_s), 1);
    QCOMPARE(count(DataFile::Members, u"memberitem"_s), 1);
    // The recipient has id 1 because the insert of the abandoned session was undone and used up no
    // number.
    const RecipientRecord back = m_store->recipients().forSlip(u"1"_s, EditionCode::Senbaru);
    // The spaces in the number survive the import unchanged.
    QCOMPARE(back.stored.tel, u"03 1234 5678"_s);
    QCOMPARE(back.amount, u"500"_s);
    QCOMPARE(back.senderId, u"1"_s);
}

void TestDataStore::keptOpenConnectionsServeRepeatedReads()
{
    SqliteDatabase(m_store->addressPath()).exec(u"INSERT INTO address(NAMAE1) VALUES('一')"_s);
    {
        const DataStore::KeptOpen kept(*m_store);
        // A second guard on the same store is allowed while the first is alive.
        const DataStore::KeptOpen nested(*m_store);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m_store->recipients().forSlip(u"1"_s, EditionCode::Miroha).name1, u"一"_s);
        // A write through another connection is seen by the next read: no read lock is held.
        SqliteDatabase(m_store->addressPath()).exec(u"UPDATE address SET NAMAE1 = '二'"_s);
        // The new name shows that the kept connection reads the file again and does not answer
        // from an earlier result.
        QCOMPARE(m_store->recipients().forSlip(u"1"_s, EditionCode::Miroha).name1, u"二"_s);
    }
    // Without the guard the file is opened per call and the folder can be replaced.
    QVERIFY(QFile::remove(m_store->addressPath()));
    // ReadWrite opens an existing file and does not create one, so the removed address book is
    // reported as an error and not replaced by an empty one.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, DataStore(m_store->addressPath(), m_store->membersPath())
                                                .open(DataFile::Address, SqliteDatabase::Mode::ReadWrite));
}

void TestDataStore::historyIdsFollowTheOrder()
{
    const HistoryRepository history = m_store->history();
    // Starts with 42 empty fields, so index 8 can be set directly; that field comes back as namae1
    // below.
    QStringList slip(42);
    // Written in this order, the names get the ids い = 1, あ = 2 and う = 3, which differs from
    // their sorted order.
    for (const char16_t *name : {u"い", u"あ", u"う"}) {
        slip[8] = QString::fromUtf16(name);
        QVERIFY(history.write(slip, EditionCode::Miroha, QDate(2024, 1, 1)).written);
    }
    // Ascending by name the order is あ, い, う, hence 2, 1, 3.
    QCOMPARE(history.ids(EditionCode::Miroha, {3, true}), (QVector<qint64>{2, 1, 3}));
    // Descending by id. Sorted by name downwards it would be 3, 1, 2, so the result tells the two
    // orders apart.
    QCOMPARE(history.ids(EditionCode::Miroha, {1, false}), (QVector<qint64>{3, 2, 1}));
    // The third argument narrows the list to rows containing this name.
    QCOMPARE(history.ids(EditionCode::Miroha, {}, u"あ"_s), QVector<qint64>{2});
    // History is kept per edition: rows written for Miroha do not appear under Dokari.
    QVERIFY(history.ids(EditionCode::Dokari, {}).isEmpty());
    QCOMPARE(history.listRows({2}).first().namae1, u"あ"_s);
    QVERIFY(history.remove(u"2"_s));
    // Three were written and one removed.
    QCOMPARE(history.ids(EditionCode::Miroha, {}).size(), 2);
}

QTEST_GUILESS_MAIN(TestDataStore)
#include "TestDataStore.moc"
