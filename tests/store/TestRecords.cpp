/*
 * Runs the recipient, sender, text list and exchange code against SQLite files and compares what
 * ends up in the tables. Recipients and senders live in the address file; the details kept per
 * edition and the text list live in the members file. A test usually writes through store(), then
 * reads the raw columns with row(), so that a save and a load with matching mistakes cannot hide
 * each other. Some tests prepare rows, triggers or dropped tables with direct SQL to reach failure
 * paths. init() must have set both paths before store() or row() is used.
 */
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/ItemExchange.h"
#include "store/RecipientRecord.h"
#include "store/RecipientRepository.h"
#include "store/SenderRecord.h"
#include "store/SenderRepository.h"
#include "store/SqliteDatabase.h"
#include "store/TextList.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The record classes of the editors against real database files, without any dialog.
class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void amountColumnPerEdition_data();
    void amountColumnPerEdition();
    void emptyRecipientJoins();
    void roundTripKeepsEveryText();
    void newRecipientTakesTheIdOfItsInsert();
    void failedAddressInsertWritesNothing();
    void updateOfADeletedRecipientWritesNothing();
    void failedDetailsAreReported();
    void editionsKeepSeparateDetails();
    void removeLeavesTheDetails();
    void senderLengthChecks_data();
    void senderLengthChecks();
    void senderSaveLoadAndRecipientCount();
    void textListAddChangeRemove();
    void exchangeUpdatesOrInserts_data();
    void exchangeUpdatesOrInserts();
    void exchangeWithoutGroupsSetsTheSender();
    void exchangeRollsBackOnFailure();

private:
    QString row(const QString &path, const QString &sql, const QVariantList &params = {});
    // Builds a new DataStore by value on each call, over the paths init() chose for the running
    // test.
    DataStore store() const { return DataStore(m_address, m_members); }

    QTemporaryDir m_dir;
    QString m_address;
    QString m_members;
    // Numbers the file pairs. Qt Test calls init() again for each data row on the same object, so
    // without the counter a second row would reopen the first one's files.
    int m_run = 0;
};

void TestRecords::init()
{
    // A fresh pair of files per test: no test sees another's rows.
    ++m_run;
    m_address = m_dir.filePath(u"address%1.db3"_s.arg(m_run));
    m_members = m_dir.filePath(u"members%1.db3"_s.arg(m_run));
    // Besides the empty tables this leaves four sample senders in company, which the sender test
    // counts on; address itself starts without rows.
    CreateAddressTables(m_address);
    CreateMemberTables(m_members);
}

QString TestRecords::row(const QString &path, const QString &sql, const QVariantList &params)
{
    SqliteDatabase db(path);
    const QList<QStringList> rows = db.rows(sql, params);
    return rows.isEmpty() ? u"<none>"_s : rows.first().join(u'|');
}

// The amount goes to uriage in edition 10, to daibiki in 30 and 60, and is dropped in 20, 40 and
// 50. "1200|" therefore means uriage 1200 with an empty daibiki, and "|" means that both columns
// are empty.
void TestRecords::amountColumnPerEdition_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("stored"); // uriage|daibiki after saving the amount "1200"
    QTest::addColumn<QString>("shown");  // the amount box after loading again
    QTest::newRow("10") << 10 << u"1200|"_s << u"1200"_s;
    QTest::newRow("20") << 20 << u"|"_s << QString();
    QTest::newRow("30") << 30 << u"|1200"_s << u"1200"_s;
    QTest::newRow("40") << 40 << u"|"_s << QString();
    QTest::newRow("50") << 50 << u"|"_s << QString();
    // Edition 60 keeps a typed amount where composition reads it.
    QTest::newRow("60") << 60 << u"|1200"_s << u"1200"_s;
}

void TestRecords::amountColumnPerEdition()
{
    QFETCH(int, edition);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    RecipientRecord record;
    record.name1 = u"山田"_s;
    record.amount = u"1200"_s;
    record.senderId = u"2"_s;
    // A successful save of a new record also fills record.id, which the query and the load below
    // depend on.
    QCOMPARE(store().recipients().save(record, EditionCode(edition)), RecipientRecord::Outcome::Saved);
    QCOMPARE(row(m_members, u"SELECT uriage, daibiki FROM memberitem WHERE userid = ? AND kind = ?"_s,
                 {record.id, edition}),
             stored);
    // A separate record, so that an amount left over from the saved one cannot pass for a loaded
    // one.
    RecipientRecord loaded;
    QVERIFY(store().recipients().load(loaded, record.id, EditionCode(edition)));
    QCOMPARE(loaded.amount, shown);
    // The sender must survive in each edition, including those that drop the amount.
    QCOMPARE(loaded.senderId, u"2"_s);
}

void TestRecords::emptyRecipientJoins()
{
    RecipientRecord record;
    QCOMPARE(store().recipients().save(record, EditionCode(20)), RecipientRecord::Outcome::Saved);
    // The phone parts are joined with '-' even when all three are empty, so TEL holds "--" while
    // the other three columns stay empty.
    QCOMPARE(row(m_address, u"SELECT NAMAE1, ZIPCODE, AREA, TEL FROM address WHERE ID = ?"_s, {record.id}),
             u"|||--"_s);
    // The date is joined in the same way: empty year, month and day give "//", followed by an
    // empty time band and an empty charge.
    QCOMPARE(row(m_members, u"SELECT arrivedate, timeselect, charge FROM memberitem WHERE userid = ?"_s,
                 {record.id}),
             u"//||"_s);
    // Loading has to split "--" and "//" back into empty parts; a separator left in a part would
    // show up in an edit box and be saved again.
    RecipientRecord loaded;
    QVERIFY(store().recipients().load(loaded, record.id, EditionCode(20)));
    for (const QString &part : loaded.tel)
        QVERIFY(part.isEmpty());
    QVERIFY(loaded.year.isEmpty() && loaded.month.isEmpty() && loaded.day.isEmpty());
    // A stored daibiki of "0" shows as an empty amount outside edition 10.
    SqliteDatabase(m_members).exec(u"UPDATE memberitem SET daibiki = 0, uriage = 0"_s);
    QVERIFY(store().recipients().load(loaded, record.id, EditionCode(30)));
    QVERIFY(loaded.amount.isEmpty());
    // Edition 10 reads uriage, where a stored 0 counts as an amount and shows as "0". The row is
    // inserted by hand because this recipient has been saved under edition 20 alone.
    SqliteDatabase(m_members).exec(u"INSERT INTO memberitem(userid, kind, uriage) VALUES(?, 10, 0)"_s,
                                   {record.id});
    QVERIFY(store().recipients().load(loaded, record.id, EditionCode(10)));
    QCOMPARE(loaded.amount, u"0"_s);
}

void TestRecords::roundTripKeepsEveryText()
{
    RecipientRecord record;
    // The apostrophe would end an SQL string literal early if the text were pasted into the
    // statement unescaped.
    record.name1 = u"O'Brien 商店"_s;
    // Line breaks are removed from names and goods lines but kept in the notes: this name is
    // stored as "担当様", and the fifth goods line below loses its trailing newline.
    record.name2 = u"担当\r\n様"_s;
    record.zip1 = u"100"_s;
    record.zip2 = u"0005"_s;
    record.area = u"東京"_s; // not one of the 47: kept as it is
    record.city = u"千代田区"_s;
    record.location = u"丸の内1-1"_s;
    record.building = u"ビル"_s;
    record.tel[0] = u"03"_s;
    record.tel[1] = u"1234"_s;
    // The last phone part contains a hyphen itself. It is stored as "03-1234-5678-9", so loading
    // may split at the first two hyphens only and must leave "5678-9" whole.
    record.tel[2] = u"5678-9"_s;
    record.notes = u"一行目\r\n二行目"_s;
    record.goods[4] = u"五行目\n"_s;
    record.year = u"2026"_s;
    record.month = u"12"_s;
    record.day = u"24"_s;
    record.timeBand = u"印刷しない"_s;
    record.pieces = u"2"_s;
    record.weight = u"3"_s;
    record.insured = u"30000"_s;
    QCOMPARE(store().recipients().save(record, EditionCode(40)), RecipientRecord::Outcome::Saved);
    QCOMPARE(row(m_address, u"SELECT NAMAE1, NAMAE2, ZIPCODE, TEL, NOTES FROM address"_s),
             u"O'Brien 商店|担当様|1000005|03-1234-5678-9|一行目\r\n二行目"_s);
    // goods[4] lands in itemname5, as the array counts from 0 and the columns from 1. The notes
    // are written to this table as well as to address.
    QCOMPARE(row(m_members, u"SELECT itemname5, arrivedate, timeselect, NOTES FROM memberitem"_s),
             u"五行目|2026/12/24|印刷しない|一行目\r\n二行目"_s);

    RecipientRecord loaded;
    QVERIFY(store().recipients().load(loaded, record.id, EditionCode(40)));
    QCOMPARE(loaded.name1, record.name1);
    QCOMPARE(loaded.area, u"東京"_s);
    QCOMPARE(loaded.tel[2], u"5678-9"_s);
    QCOMPARE(loaded.notes, record.notes);
    QCOMPARE(loaded.day, u"24"_s);
    QCOMPARE(loaded.timeBand, u"印刷しない"_s);
    QCOMPARE(loaded.insured, u"30000"_s);
    // Saving what was loaded writes the same texts back.
    QCOMPARE(store().recipients().save(loaded, EditionCode(40)), RecipientRecord::Outcome::Saved);
    QCOMPARE(row(m_address, u"SELECT ZIPCODE, AREA, TEL FROM address"_s), u"1000005|東京|03-1234-5678-9"_s);
    // The second save found the details row by recipient and edition and updated it; a count of 2
    // would mean that it had inserted a duplicate.
    QCOMPARE(row(m_members, u"SELECT count(*) FROM memberitem"_s), u"1"_s);
}

void TestRecords::newRecipientTakesTheIdOfItsInsert()
{
    // With ID 40 taken, SQLite gives the next row a higher ID, whatever the lowered sequence entry
    // says.
    SqliteDatabase(m_address).exec(u"INSERT INTO address(ID, NAMAE1) VALUES(40, '先客')"_s);
    // A sequence entry that names another row must not decide the new ID.
    SqliteDatabase(m_address).exec(u"UPDATE sqlite_sequence SET seq = 7 WHERE name = 'address'"_s);
    RecipientRecord record;
    record.name1 = u"新規"_s;
    QCOMPARE(store().recipients().save(record, EditionCode(20)), RecipientRecord::Outcome::Saved);
    // The new row is looked up by its name, so the test does not depend on a particular number. A
    // wrong record.id would attach the details to some other recipient, which the userid check
    // below would reveal.
    QCOMPARE(record.id, row(m_address, u"SELECT ID FROM address WHERE NAMAE1 = '新規'"_s));
    QCOMPARE(row(m_members, u"SELECT userid FROM memberitem"_s), record.id);
}

void TestRecords::failedAddressInsertWritesNothing()
{
    // The trigger makes SQLite itself refuse the insert, so the save fails at the address step,
    // before any details are due.
    SqliteDatabase(m_address).exec(u"CREATE TRIGGER refuse BEFORE INSERT ON address"
                                   " BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    RecipientRecord record;
    record.name1 = u"山田"_s;
    record.goods[0] = u"緑茶"_s;
    QCOMPARE(store().recipients().save(record, EditionCode(20)), RecipientRecord::Outcome::AddressFailed);
    // The ID has to stay empty after a failure: a record with an ID is saved as an update, and a
    // retry would then look for a row that does not exist.
    QVERIFY(record.id.isEmpty());
    QCOMPARE(record.name1, u"山田"_s);
    QCOMPARE(row(m_members, u"SELECT count(*) FROM memberitem"_s), u"0"_s);
    QVERIFY(!RecipientRecord::outcomeMessage(RecipientRecord::Outcome::AddressFailed).isEmpty());
}

void TestRecords::updateOfADeletedRecipientWritesNothing()
{
    RecipientRecord record;
    record.name1 = u"山田"_s;
    QCOMPARE(store().recipients().save(record, EditionCode(30)), RecipientRecord::Outcome::Saved);
    QVERIFY(store().recipients().remove(record.id));
    // Removing the same ID again finds no row and reports false.
    QVERIFY(!store().recipients().remove(record.id));
    // remove() leaves details rows behind, so they are cleared by hand. The zero count further
    // down then shows that the second save wrote none.
    SqliteDatabase(m_members).exec(u"DELETE FROM memberitem"_s);
    record.goods[0] = u"緑茶"_s;
    // The record still carries its old ID, so the save is an update that matches no address row.
    // It must stop there and neither recreate the recipient nor write details for it.
    QCOMPARE(store().recipients().save(record, EditionCode(30)), RecipientRecord::Outcome::AddressMissing);
    QCOMPARE(row(m_members, u"SELECT count(*) FROM memberitem"_s), u"0"_s);
    QCOMPARE(row(m_address, u"SELECT count(*) FROM address"_s), u"0"_s);
}

void TestRecords::failedDetailsAreReported()
{
    // The address table is in the other file and stays intact, so the first of the two writes
    // succeeds and the second fails.
    SqliteDatabase(m_members).exec(u"DROP TABLE memberitem"_s);
    RecipientRecord record;
    record.name1 = u"山田"_s;
    QCOMPARE(store().recipients().save(record, EditionCode(20)), RecipientRecord::Outcome::DetailsFailed);
    // The address row is there, and its ID is known: the next save updates it.
    QVERIFY(!record.id.isEmpty());
    QCOMPARE(row(m_address, u"SELECT count(*) FROM address"_s), u"1"_s);
}

// Details rows are told apart by recipient and edition together. Three saves under 20, 30 and 20
// again must leave two details rows and one address row, with the last save changing the row of
// edition 20 alone.
void TestRecords::editionsKeepSeparateDetails()
{
    RecipientRecord record;
    record.goods[0] = u"二十"_s;
    QCOMPARE(store().recipients().save(record, EditionCode(20)), RecipientRecord::Outcome::Saved);
    record.goods[0] = u"三十"_s;
    QCOMPARE(store().recipients().save(record, EditionCode(30)), RecipientRecord::Outcome::Saved);
    record.goods[0] = u"二十改"_s;
    QCOMPARE(store().recipients().save(record, EditionCode(20)), RecipientRecord::Outcome::Saved);
    QCOMPARE(row(m_members, u"SELECT itemname1 FROM memberitem WHERE kind = 30"_s), u"三十"_s);
    QCOMPARE(row(m_members, u"SELECT itemname1 FROM memberitem WHERE kind = 20"_s), u"二十改"_s);
    QCOMPARE(row(m_address, u"SELECT count(*) FROM address"_s), u"1"_s);
}

void TestRecords::removeLeavesTheDetails()
{
    RecipientRecord record;
    QCOMPARE(store().recipients().save(record, EditionCode(50)), RecipientRecord::Outcome::Saved);
    QVERIFY(store().recipients().remove(record.id));
    QCOMPARE(row(m_members, u"SELECT count(*) FROM memberitem"_s), u"1"_s);
    RecipientRecord gone;
    // The details row still exists, but without its address row the recipient counts as gone and
    // the load fails.
    QVERIFY(!store().recipients().load(gone, record.id, EditionCode(50)));
}

void TestRecords::senderLengthChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("message");
    // The limit is 60 characters inclusive: 60 pass and 61 are refused.
    QTest::newRow("name 60") << u"name"_s << 60 << QString();
    QTest::newRow("name 61") << u"name"_s << 61 << u"[保存できませんでした]名前が長すぎます。"_s;
    QTest::newRow("city 61") << u"city"_s << 61 << u"[保存できませんでした]市区が長すぎます。"_s;
    QTest::newRow("location 61") << u"location"_s << 61 << u"[保存できませんでした]番地が長すぎます。"_s;
    QTest::newRow("building 61") << u"building"_s << 61 << u"[保存できませんでした]建物が長すぎます。"_s;
}

void TestRecords::senderLengthChecks()
{
    QFETCH(QString, field);
    QFETCH(int, length);
    QFETCH(QString, message);
    SenderRecord sender;
    // The limit counts characters, not bytes: 60 of these take 180 bytes in UTF-8 and are still
    // accepted.
    const QString text(length, u'あ');
    if (field == u"name"_s)
        sender.name = text;
    else if (field == u"city"_s)
        sender.city = text;
    else if (field == u"location"_s)
        sender.location = text;
    else
        sender.building = text;
    // A problem is reported as the message, a line break and the offending text; an empty result
    // means that the lengths are fine.
    QCOMPARE(sender.lengthProblem(), message.isEmpty() ? QString() : message + u'\n' + text);
}

void TestRecords::senderSaveLoadAndRecipientCount()
{
    QCOMPARE(store().senders().count(), 4);
    SenderRecord seed;
    QVERIFY(store().senders().load(seed, u"1"_s));
    QVERIFY(SenderRecord::isSeedSender(seed.name));
    QVERIFY(!SenderRecord::isSeedSender(u"株式会社会社名1"_s));

    SenderRecord sender;
    sender.name = u"オンバロ商店"_s;
    sender.zip1 = u"530"_s;
    sender.zip2 = u"0001"_s;
    sender.area = u"大阪府"_s;
    sender.tel[0] = u"06"_s;
    sender.account[0] = u"00120"_s;
    sender.account[2] = u"456789"_s;
    QCOMPARE(store().senders().save(sender), SenderRecord::Outcome::Saved);
    // The four sample senders occupy the IDs before it, so the first new sender becomes 5.
    QCOMPARE(sender.id, u"5"_s);
    // account[0] and account[2] go to tagchr1 and tagchr3. The unset phone parts still leave their
    // hyphens, giving "06--".
    QCOMPARE(row(m_address, u"SELECT ZIPCODE, TEL, tagchr1, tagchr3, NAMAE2 FROM company WHERE ID = 5"_s),
             u"5300001|06--|00120|456789|"_s);
    SenderRecord loaded;
    QVERIFY(store().senders().load(loaded, u"5"_s));
    QCOMPARE(loaded.zip2, u"0001"_s);
    QCOMPARE(loaded.account[2], u"456789"_s);
    loaded.name = u"オンバロ本店"_s;
    QCOMPARE(store().senders().save(loaded), SenderRecord::Outcome::Saved);
    // The area was not touched after loading, so finding it here shows that an update writes the
    // loaded fields back instead of clearing them.
    QCOMPARE(row(m_address, u"SELECT NAMAE1, area FROM company WHERE ID = 5"_s), u"オンバロ本店|大阪府"_s);

    // Two live recipients name sender 5; a deleted one and another edition's row do not add up wrongly.
    for (const QString &name : {u"甲"_s, u"乙"_s, u"丙"_s}) {
        // The record is new in each pass, so each name gets its own ID. The save under 20 sets
        // that ID, and the save under 30 adds a second details row to the same recipient.
        RecipientRecord recipient;
        recipient.name1 = name;
        recipient.senderId = u"5"_s;
        QCOMPARE(store().recipients().save(recipient, EditionCode(20)), RecipientRecord::Outcome::Saved);
        QCOMPARE(store().recipients().save(recipient, EditionCode(30)), RecipientRecord::Outcome::Saved);
        if (name == u"丙"_s)
            QVERIFY(store().recipients().remove(recipient.id));
    }
    // Six details rows name sender 5, and four of them belong to recipients that still exist.
    // Counting recipients instead of rows, and leaving out the removed one, gives 2.
    QCOMPARE(store().senders().recipientsUsing(u"5"_s), 2);
    QCOMPARE(store().senders().recipientsUsing(u"1"_s), 0);

    QVERIFY(store().senders().remove(u"5"_s));
    // As with recipients, saving a record whose row has been removed reports that and does not
    // insert it again.
    QCOMPARE(store().senders().save(loaded), SenderRecord::Outcome::Missing);
}

void TestRecords::textListAddChangeRemove()
{
    const DataStore data = store();
    const TextList list = data.texts();
    QVERIFY(list.read().isEmpty());
    const QString first = list.add(u"りんご"_s);
    // An empty text is a valid entry with an ID of its own. An empty ID is what signals failure,
    // as the add after the dropped table shows.
    const QString empty = list.add(QString());
    QVERIFY(!first.isEmpty() && !empty.isEmpty() && first != empty);
    QVERIFY(list.change(first, u"みかん's"_s));
    const QList<TextList::Entry> entries = list.read();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).id, first);
    QCOMPARE(entries.at(0).text, u"みかん's"_s);
    QCOMPARE(entries.at(1).text, QString());
    QVERIFY(list.remove(first));
    QVERIFY(!list.remove(first));
    QVERIFY(!list.change(first, u"x"_s));
    QCOMPARE(list.read().size(), 1);
    SqliteDatabase(m_members).exec(u"DROP TABLE items"_s);
    QVERIFY(list.add(u"x"_s).isEmpty());
}

// The columns read sender, uriage, daibiki, goods 1, 4 and 5, date, time band, num, kg, hoken,
// notes. Recipient 1 starts as 1|8|7|旧1|旧4|旧5||午前中|2|5|100|備考. Edition 10 puts 900 in uriage and
// replaces the fifth goods line; 20, 30 and 60 put it in daibiki and leave that line at "旧5".
// Edition 20 thus takes an amount here although a normal save drops it.
void TestRecords::exchangeUpdatesOrInserts_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("updated");  // the existing row of recipient 1 afterwards
    QTest::addColumn<QString>("inserted"); // the new row of recipient 2
    QTest::newRow("10") << 10 << u"3|900|7|新1|新4|新5|2026/1/2||2|5|100|備考"_s
                        << u"3|900||新1|新4|新5|2026/1/2|||||"_s;
    QTest::newRow("20") << 20 << u"3|8|900|新1|新4|旧5|2026/1/2||2|5|100|備考"_s
                        << u"3||900|新1|新4||2026/1/2|||||"_s;
    QTest::newRow("30") << 30 << u"3|8|900|新1|新4|旧5|2026/1/2||2|5|100|備考"_s
                        << u"3||900|新1|新4||2026/1/2|||||"_s;
    QTest::newRow("60") << 60 << u"3|8|900|新1|新4|旧5|2026/1/2||2|5|100|備考"_s
                        << u"3||900|新1|新4||2026/1/2|||||"_s;
}

void TestRecords::exchangeUpdatesOrInserts()
{
    QFETCH(int, edition);
    QFETCH(QString, updated);
    QFETCH(QString, inserted);
    SqliteDatabase(m_members).exec(
        u"INSERT INTO memberitem(userid, kind, companyID, uriage, daibiki, itemname1, itemname4, itemname5,"
        " arrivedate, timeselect, num, kg, hoken, notes) VALUES(1, ?, 1, 8, 7, '旧1', '旧4', '旧5', '',"
        " '午前中', 2, 5, 100, '備考')"_s,
        {edition});
    ItemExchange exchange;
    exchange.goodsOn = true;
    // The line break must be gone in the stored text, as it is after a normal save.
    exchange.goods[0] = u"新1\r\n"_s;
    exchange.goods[3] = u"新4"_s;
    exchange.goods[4] = u"新5"_s;
    exchange.amountOn = true;
    exchange.amount = u"900"_s;
    exchange.dateOn = true;
    exchange.year = u"2026"_s;
    exchange.month = u"1"_s;
    exchange.day = u"2"_s;
    exchange.timeOn = true; // no band chosen: stored empty
    QString error;
    // Recipient 1 has a details row and is updated; recipient 2 has none and gets one. Neither has
    // an address row, and the exchange does not ask for it.
    QVERIFY2(store().recipients().exchange(exchange, {u"1"_s, u"2"_s}, EditionCode(edition), u"3"_s, &error),
             qPrintable(error));
    const QString columns =
        u"SELECT companyID, uriage, daibiki, itemname1, itemname4, itemname5, arrivedate,"
        " timeselect, num, kg, hoken, notes FROM memberitem WHERE userid = ? AND kind = ?"_s;
    // The group switched on without a band clears "午前中", while num, kg, hoken and notes belong to
    // no group and keep their values. The date is stored without zero padding, as 2026/1/2.
    QCOMPARE(row(m_members, columns, {1, edition}), updated);
    QCOMPARE(row(m_members, columns, {2, edition}), inserted);
    QCOMPARE(row(m_members, u"SELECT count(*) FROM memberitem"_s), u"2"_s);
}

void TestRecords::exchangeWithoutGroupsSetsTheSender()
{
    SqliteDatabase(m_members).exec(
        u"INSERT INTO memberitem(userid, kind, companyID, itemname1, timeselect) VALUES(1, 20, 1, '旧',"
        " '午前中')"_s);
    ItemExchange exchange;
    // Text in a group whose switch is off must be ignored; goodsOn is still false here.
    exchange.goods[0] = u"使われない"_s;
    QString error;
    QVERIFY(store().recipients().exchange(exchange, {u"1"_s, u"2"_s}, EditionCode(20), u"4"_s, &error));
    QCOMPARE(row(m_members, u"SELECT companyID, itemname1, timeselect FROM memberitem WHERE userid = 1"_s),
             u"4|旧|午前中"_s);
    // Even with no group on, a recipient without a row gets one that holds just the sender.
    QCOMPARE(row(m_members, u"SELECT companyID, itemname1, charge FROM memberitem WHERE userid = 2"_s),
             u"4||"_s);
}

void TestRecords::exchangeRollsBackOnFailure()
{
    SqliteDatabase(m_members).exec(u"INSERT INTO memberitem(userid, kind, itemname1) VALUES(1, 20, '旧')"_s);
    // Recipient 3 alone is refused, and it comes last in the list, so changes for 1 and 2 can
    // already be pending when the failure occurs.
    SqliteDatabase(m_members).exec(u"CREATE TRIGGER refuse BEFORE INSERT ON memberitem WHEN NEW.userid = 3"
                                   " BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    ItemExchange exchange;
    exchange.goodsOn = true;
    exchange.goods[0] = u"新"_s;
    QString error;
    QVERIFY(
        !store().recipients().exchange(exchange, {u"1"_s, u"2"_s, u"3"_s}, EditionCode(20), u"2"_s, &error));
    QVERIFY(error.contains(u"refused"_s));
    // One failure undoes the whole batch: recipient 1 has its old goods text back, and the count
    // of 1 shows that no row for recipient 2 remained.
    QCOMPARE(row(m_members, u"SELECT itemname1 FROM memberitem WHERE userid = 1"_s), u"旧"_s);
    QCOMPARE(row(m_members, u"SELECT count(*) FROM memberitem"_s), u"1"_s);
}

// Runs with a QCoreApplication, so no display is needed. The moc file has to be included because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestRecords)
#include "TestRecords.moc"
