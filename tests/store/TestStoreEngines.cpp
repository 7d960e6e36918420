#include "base/SlipSlots.h"
#include "fixtures/TestPostgres.h"
#include "store/DataStore.h"
#include "store/HistoryBatch.h"
#include "store/HistoryRepository.h"
#include "store/ItemExchange.h"
#include "store/PostgresDatabase.h"
#include "store/RecipientRepository.h"
#include "store/SenderRepository.h"
#include "store/ServerSchema.h"
#include "store/SqliteDatabase.h"
#include "store/TextList.h"

#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

// The repositories on both engines from one table of cases: what a user does with the address
// book, the texts and the history gives the same results on the local files and on a server.
class TestStoreEngines : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { m_databases.clear(); }
    void numberedParameters_data();
    void numberedParameters();
    void maskedHidesThePassword_data();
    void maskedHidesThePassword();

    void recipientsSaveSearchAndRemove_data() { engines(); }
    void recipientsSaveSearchAndRemove();
    void sendersAndTexts_data() { engines(); }
    void sendersAndTexts();
    void historyBatchCommitsOrRollsBack_data() { engines(); }
    void historyBatchCommitsOrRollsBack();
    void importSessionWritesBothOrNeither_data() { engines(); }
    void importSessionWritesBothOrNeither();
    void exchangeWritesInOneTransaction_data() { engines(); }
    void exchangeWritesInOneTransaction();
    void transactionRollsBackOnException_data() { engines(); }
    void transactionRollsBackOnException();

    void schemaIsCreatedOnceAndChecked();
    void migrateCopiesFilesAndKeepsIds();
    void migrateRefusesADatabaseWithRows();
    void unreachableServerIsAJapaneseMessageWithoutPassword();

private:
    void engines();
    // The store of the row's engine, with empty tables; nullptr when the case was skipped.
    std::unique_ptr<DataStore> openStore();
    std::unique_ptr<DataStore> filesWithRecipients(int count);

    // A new empty database of the test server; dropped when the case ends.
    QString freshServer();

    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<TestPostgres::ScratchDatabase>> m_databases;
    int m_run = 0;
};

QString TestStoreEngines::freshServer()
{
    m_databases.push_back(std::make_unique<TestPostgres::ScratchDatabase>());
    if (!m_databases.back()->error().isEmpty())
        throw std::runtime_error(m_databases.back()->error().toStdString());
    return m_databases.back()->connection();
}

void TestStoreEngines::engines()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("sqlite") << false;
    QTest::newRow("postgresql") << true;
}

std::unique_ptr<DataStore> TestStoreEngines::openStore()
{
    QFETCH(bool, server);
    if (server) {
        if (!TestPostgres::unavailable().isEmpty())
            return nullptr;
        auto store = std::make_unique<DataStore>(DataStore::onServer(freshServer()));
        ServerSchema::create(*store->connect(DataFile::Address, Database::Mode::ReadWriteCreate));
        return store;
    }
    const QString folder = m_dir.filePath(QString::number(++m_run));
    QDir().mkpath(folder);
    auto store = std::make_unique<DataStore>(folder + u'/' + DataStore::addressFileName(),
                                             folder + u'/' + DataStore::membersFileName());
    store->createTables(DataFile::Address);
    store->createTables(DataFile::Members);
    return store;
}

#define OPEN_STORE(name)                                                                                     \
    QFETCH(bool, server);                                                                                    \
    if (server)                                                                                              \
        OMBARO_REQUIRE_TEST_PG();                                                                            \
    const std::unique_ptr<DataStore> name = openStore();                                                     \
    QVERIFY(name)

void TestStoreEngines::numberedParameters_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("numbered");
    QTest::addColumn<int>("count");
    QTest::newRow("in order") << u"a = ? AND b = ?"_s << u"a = $1 AND b = $2"_s << 2;
    QTest::newRow("numbered") << u"kind = ?1 AND (x LIKE ?2 OR y LIKE ?2)"_s
                              << u"kind = $1 AND (x LIKE $2 OR y LIKE $2)"_s << 2;
    QTest::newRow("bare after numbered") << u"?2, ?"_s << u"$2, $3"_s << 3;
    QTest::newRow("quoted texts stay") << u"a = '?' AND \"b?\" = ? AND c = 'it''s ?'"_s
                                       << u"a = '?' AND \"b?\" = $1 AND c = 'it''s ?'"_s << 1;
    QTest::newRow("none") << u"SELECT 1"_s << u"SELECT 1"_s << 0;
}

void TestStoreEngines::numberedParameters()
{
    QFETCH(QString, sql);
    QFETCH(QString, numbered);
    QFETCH(int, count);
    int highest = -1;
    QCOMPARE(QString::fromUtf8(PostgresDatabase::numberedParameters(sql, &highest)), numbered);
    QCOMPARE(highest, count);
}

void TestStoreEngines::maskedHidesThePassword_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("shown");
    QTest::newRow("uri") << u"postgresql://shop:s3cret@db.example:5433/ombaro"_s
                         << u"user=shop password=**** dbname=ombaro host=db.example port=5433"_s;
    QTest::newRow("conninfo") << u"host=10.0.0.2 user=shop password='s3cret' dbname=ombaro"_s
                              << u"user=shop password=**** dbname=ombaro host=10.0.0.2"_s;
    QTest::newRow("service") << u"service=shop"_s << u"service=shop"_s;
    QTest::newRow("unreadable") << u"postgresql://shop:s3cret@[bad"_s << u"(接続文字列を読めません)"_s;
}

void TestStoreEngines::maskedHidesThePassword()
{
    QFETCH(QString, connection);
    QFETCH(QString, shown);
    QCOMPARE(PostgresDatabase::masked(connection), shown);
    QVERIFY(!PostgresDatabase::masked(connection).contains(u"s3cret"_s));
}

void TestStoreEngines::recipientsSaveSearchAndRemove()
{
    OPEN_STORE(store);
    const RecipientRepository recipients = store->recipients();
    RecipientRecord first;
    first.name1 = u"山田"_s;
    first.area = u"東京都"_s;
    first.city = u"千代田区"_s;
    first.senderId = u"2"_s;
    QCOMPARE(recipients.save(first, EditionCode::Miroha), RecipientRecord::Outcome::Saved);
    QCOMPARE(first.id, u"1"_s);
    RecipientRecord second;
    second.name1 = u"O'Brien"_s;
    second.building = u"Tower"_s;
    QCOMPARE(recipients.save(second, EditionCode::Miroha), RecipientRecord::Outcome::Saved);
    QCOMPARE(second.id, u"2"_s);

    QCOMPARE(recipients.list().size(), 2);
    QCOMPARE(recipients.list(u"千代田"_s).size(), 1);
    QCOMPARE(recipients.list(u"千代田"_s).first().address, u"東京都千代田区"_s);
    // ASCII letters match either case, as SQLite's LIKE does; a quote is only a character.
    QCOMPARE(recipients.list(u"tower"_s).size(), 1);
    QCOMPARE(recipients.list(u"o'brien"_s).size(), 1);
    QCOMPARE(recipients.list(u"' OR 1=1 --"_s).size(), 0);
    QCOMPARE(recipients.findId(u"山田"_s, QString(), QString()), u"1"_s);
    QCOMPARE(recipients.forSlip(u"1"_s, EditionCode::Miroha).senderId, u"2"_s);
    QCOMPARE(recipients.idsWithSender(2), QSet<QString>{u"1"_s});

    first.name1 = u"山田 太郎"_s;
    QCOMPARE(recipients.save(first, EditionCode::Miroha), RecipientRecord::Outcome::Saved);
    QCOMPARE(recipients.forSlip(u"1"_s, EditionCode::Miroha).name1, u"山田 太郎"_s);
    RecipientRecord gone;
    gone.id = u"99"_s;
    QCOMPARE(recipients.save(gone, EditionCode::Miroha), RecipientRecord::Outcome::AddressMissing);

    QVERIFY(recipients.remove(u"2"_s));
    QVERIFY(!recipients.remove(u"2"_s));
    QCOMPARE(recipients.removeAll({u"1"_s}), 1);
    QVERIFY(recipients.ids().isEmpty());
}

void TestStoreEngines::sendersAndTexts()
{
    OPEN_STORE(store);
    const SenderRepository senders = store->senders();
    QCOMPARE(senders.count(), 4);
    SenderRecord shop;
    shop.name = u"青空商店"_s;
    QCOMPARE(senders.save(shop), SenderRecord::Outcome::Saved);
    QCOMPARE(shop.id, u"5"_s);
    QCOMPARE(senders.defaultSenderId(), u"5"_s);
    QCOMPARE(senders.list().first().id, u"1"_s);
    QVERIFY(senders.remove(u"5"_s));
    QCOMPARE(senders.count(), 4);

    const TextList texts = store->texts();
    const QString id = texts.add(u"ワレモノ"_s);
    QVERIFY(!id.isEmpty());
    QVERIFY(texts.change(id, u"天地無用"_s));
    QCOMPARE(texts.read().size(), 1);
    QCOMPARE(texts.read().first().text, u"天地無用"_s);
    QVERIFY(texts.remove(id));
    QVERIFY(!texts.remove(id));
}

void TestStoreEngines::historyBatchCommitsOrRollsBack()
{
    OPEN_STORE(store);
    QStringList slip(42);
    slip[8] = u"あ"_s;
    {
        HistoryBatch batch(*store, EditionCode::Miroha, QDate(2024, 5, 1));
        QVERIFY(batch.write(slip).written);
        QVERIFY(batch.write(slip).written);
        // Gone without commit: nothing is kept.
    }
    QVERIFY(store->history().ids(EditionCode::Miroha, {}).isEmpty());
    HistoryBatch batch(*store, EditionCode::Miroha, QDate(2024, 5, 1));
    for (const char16_t *name : {u"い", u"あ", u"う"}) {
        slip[8] = QString::fromUtf16(name);
        QVERIFY(batch.write(slip).written);
    }
    QString error;
    QVERIFY2(batch.commit(&error), qPrintable(error));
    QCOMPARE(batch.committed(), 3);
    const HistoryRepository history = store->history();
    const QVector<qint64> ids = history.ids(EditionCode::Miroha, {1, true});
    QCOMPARE(ids.size(), 3);
    // Names sort by their characters' codes on both engines.
    const QVector<qint64> byName = history.ids(EditionCode::Miroha, {3, true});
    QCOMPARE(byName, (QVector<qint64>{ids[1], ids[0], ids[2]}));
    QCOMPARE(history.ids(EditionCode::Miroha, {}, u"う"_s), QVector<qint64>{ids[2]});
    QCOMPARE(history.idsSentBetween(EditionCode::Miroha, QDate(2024, 5, 1), QDate(2024, 5, 1)).size(), 3);
    QCOMPARE(history.listRows({ids[1]}).first().namae1, u"あ"_s);
    QStringList read;
    {
        HistoryRepository::InOrder inOrder(*store, {ids[2], ids[0]});
        QVERIFY(inOrder.read([&read](const HistoryRepository::WorkbookRow &row) {
            read.append(QString::fromUtf8(row.namae1));
            return true;
        }));
    }
    QCOMPARE(read, (QStringList{u"う"_s, u"い"_s}));
    QVERIFY2(batch.undo(&error), qPrintable(error));
    QVERIFY(history.ids(EditionCode::Miroha, {}).isEmpty());

    // Amounts sort by value on both engines, though the server keeps them as texts.
    HistoryBatch amounts(*store, EditionCode::Dokari, QDate(2024, 5, 1));
    QVector<qint64> written;
    for (const char16_t *amount : {u"1000", u"900", u"25"}) {
        slip[SlipSlots::AmountCod] = QString::fromUtf16(amount);
        const HistoryWriteResult row = amounts.write(slip);
        QVERIFY(row.written);
        written.append(row.recordId);
    }
    QVERIFY2(amounts.commit(&error), qPrintable(error));
    QCOMPARE(history.ids(EditionCode::Dokari, {6, true}),
             (QVector<qint64>{written[2], written[1], written[0]}));
}

void TestStoreEngines::importSessionWritesBothOrNeither()
{
    OPEN_STORE(store);
    RecipientRecord entry;
    entry.name1 = u"取込"_s;
    entry.stored.uriage = u"500"_s;
    {
        RecipientImportSession session(*store);
        session.insertDetails(session.add(entry), EditionCode::Senbaru, entry, u"1"_s);
    }
    QVERIFY(store->recipients().ids().isEmpty());
    QVERIFY(store->recipients().detailsSenders(EditionCode::Senbaru).isEmpty());
    qint64 id = 0;
    {
        RecipientImportSession session(*store);
        id = session.add(entry);
        session.insertDetails(id, EditionCode::Senbaru, entry, session.defaultSenderId());
        QCOMPARE(session.firstIdByNames().value({u"取込"_s, QString()}), id);
        QVERIFY(session.idsWithDetails(EditionCode::Senbaru).contains(id));
        session.updateDetails(id, EditionCode::Senbaru, entry, u"3"_s);
        session.commit();
    }
    // A rolled-back insert may leave a gap in the server's IDs: the ID is the one handed back.
    const RecipientRecord back = store->recipients().forSlip(QString::number(id), EditionCode::Senbaru);
    QCOMPARE(back.amount, u"500"_s);
    QCOMPARE(back.senderId, u"1"_s); // a sender already set is kept by a later import
    QCOMPARE(store->senders().recipientsUsing(u"1"_s), 1);
}

void TestStoreEngines::exchangeWritesInOneTransaction()
{
    OPEN_STORE(store);
    RecipientRecord one;
    one.name1 = u"一"_s;
    QCOMPARE(store->recipients().save(one, EditionCode::Miroha), RecipientRecord::Outcome::Saved);
    ItemExchange exchange;
    exchange.timeOn = true;
    exchange.timeBand = u"午前中"_s;
    QString error;
    QVERIFY2(store->recipients().exchange(exchange, {one.id, u"7"_s}, EditionCode::Dokari, u"2"_s, &error),
             qPrintable(error));
    QCOMPARE(store->recipients().forSlip(one.id, EditionCode::Dokari).timeBand, u"午前中"_s);
    QCOMPARE(store->recipients().detailsSenders(EditionCode::Dokari).size(), 2);
}

void TestStoreEngines::transactionRollsBackOnException()
{
    OPEN_STORE(store);
    const std::unique_ptr<Database> db = store->connect(DataFile::Members, Database::Mode::ReadWrite);
    try {
        Transaction transaction(*db);
        db->insert(u"INSERT INTO items (namae) VALUES (?)"_s, {u"消える"_s});
        throw std::runtime_error("stop");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(store->texts().read().isEmpty());
    {
        Transaction transaction(*db);
        QVERIFY(db->insert(u"INSERT INTO items (namae) VALUES (?)"_s, {u"残る"_s}) > 0);
        transaction.commit();
    }
    QCOMPARE(store->texts().read().size(), 1);
    // A failed statement throws the engine's error as a DatabaseError.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db->exec(u"SELECT nosuchcolumn FROM items"_s));
}

std::unique_ptr<DataStore> TestStoreEngines::filesWithRecipients(int count)
{
    const QString folder = m_dir.filePath(QString::number(++m_run));
    QDir().mkpath(folder);
    auto files = std::make_unique<DataStore>(folder + u'/' + DataStore::addressFileName(),
                                             folder + u'/' + DataStore::membersFileName());
    files->createTables(DataFile::Address);
    files->createTables(DataFile::Members);
    SqliteDatabase address(files->addressPath());
    Transaction transaction(address);
    for (int i = 1; i <= count; ++i)
        address.exec(u"INSERT INTO address (ID, NAMAE1, ZIPCODE, birth) VALUES (?, ?, ?, ?)"_s,
                     {i * 3, u"宛先%1"_s.arg(i), u"1000001"_s, u"2001-02-03"_s});
    transaction.commit();
    return files;
}

void TestStoreEngines::schemaIsCreatedOnceAndChecked()
{
    OMBARO_REQUIRE_TEST_PG();
    const QString connection = freshServer();
    PostgresDatabase db(connection, PostgresDatabase::addressSchema());
    QCOMPARE(ServerSchema::missing(db).first(), u"ombaro_schema"_s);
    ServerSchema::create(db);
    QCOMPARE(ServerSchema::missing(db), QStringList());
    QVERIFY_THROWS_EXCEPTION(ServerSchema::Refused, ServerSchema::create(db));
    db.exec(u"ALTER TABLE members.sender DROP COLUMN kg"_s);
    QCOMPARE(ServerSchema::missing(db), QStringList{u"members.sender.kg"_s});
    const DataStore store = DataStore::onServer(connection);
    QCOMPARE(store.rowCount(DataStore::Table::Senders), 4);
    QCOMPARE(store.rowCount(DataStore::Table::Recipients), 0);
}

void TestStoreEngines::migrateCopiesFilesAndKeepsIds()
{
    OMBARO_REQUIRE_TEST_PG();
    const std::unique_ptr<DataStore> files = filesWithRecipients(200);
    QStringList slip(42);
    QVERIFY(files->history().write(slip, EditionCode::Miroha, QDate(2024, 1, 2)).written);
    const DataStore server = DataStore::onServer(freshServer());
    const std::unique_ptr<Database> db = server.connect(DataFile::Address, Database::Mode::ReadWriteCreate);
    QCOMPARE(ServerSchema::migrate(*files, *db), 200);
    QCOMPARE(ServerSchema::missing(*db), QStringList());
    QCOMPARE(server.rowCount(DataStore::Table::Recipients), 200);
    QCOMPARE(server.rowCount(DataStore::Table::Senders), 4);
    QCOMPARE(server.rowCount(DataStore::Table::History), 1);
    // IDs and texts as the files hold them; new rows are numbered after the highest.
    QCOMPARE(server.recipients().forSlip(u"600"_s, EditionCode::Miroha).name1, u"宛先200"_s);
    QCOMPARE(db->scalar(u"SELECT birth FROM address WHERE id = 3"_s), u"2001-02-03"_s);
    RecipientRecord added;
    added.name1 = u"新規"_s;
    QCOMPARE(server.recipients().save(added, EditionCode::Miroha), RecipientRecord::Outcome::Saved);
    QCOMPARE(added.id, u"601"_s);
    QVERIFY(server.history().write(slip, EditionCode::Miroha, QDate(2024, 1, 3)).recordId > 1);
}

void TestStoreEngines::migrateRefusesADatabaseWithRows()
{
    OMBARO_REQUIRE_TEST_PG();
    const std::unique_ptr<DataStore> files = filesWithRecipients(2);
    const DataStore server = DataStore::onServer(freshServer());
    const std::unique_ptr<Database> db = server.connect(DataFile::Address, Database::Mode::ReadWriteCreate);
    // An empty schema made by --create-schema takes the copy.
    ServerSchema::create(*db);
    QCOMPARE(ServerSchema::migrate(*files, *db), 2);
    try {
        ServerSchema::migrate(*files, *db);
        QFAIL("a second copy was taken");
    } catch (const ServerSchema::Refused &refused) {
        QVERIFY(refused.message.contains(u"すでにデータがあります"_s));
    }
    QCOMPARE(server.rowCount(DataStore::Table::Recipients), 2);
}

void TestStoreEngines::unreachableServerIsAJapaneseMessageWithoutPassword()
{
    // Port 1 of this machine: nothing listens there.
    const DataStore store = DataStore::onServer(u"postgresql://shop:s3cret@127.0.0.1:1/ombaro"_s);
    try {
        store.recipients().ids();
        QFAIL("no error");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.kind(), DatabaseError::Kind::Unreachable);
        QVERIFY(e.message().startsWith(u"データベースサーバーに接続できません"_s));
        QVERIFY(!e.message().contains(u"s3cret"_s));
        QVERIFY(!QString::fromUtf8(e.what()).contains(u"s3cret"_s));
    }
}

QTEST_GUILESS_MAIN(TestStoreEngines)

#include "TestStoreEngines.moc"
