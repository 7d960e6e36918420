/*
 * Exercises how a recorded history row is turned back into a slip to print again, or into a
 * recipient form to add or correct. Most history tests take the same path: printedSlip fills a
 * slip, writeRecord stores it in the members file, history().load reads it back, and HistoryReuse
 * builds the result to be compared. When a recipient form is built, the address file decides
 * between correcting a stored recipient and adding a new one. The later tests leave the database
 * alone and check SlipEditFields, whose text boxes are loaded from a slip, stored back, cleared,
 * or filled from postal code rows.
 */
#include "exchange/HistoryReuse.h"
#include "exchange/SlipEditFields.h"
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/HistoryRepository.h"
#include "store/HistoryWriter.h"
#include "store/RecipientRepository.h"
#include "store/SqliteDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A printed slip as the history writer receives it.
SlipValues printedSlip(int amountSlot)
{
    // The amount goes into the slot the caller names and the other amount slot stays untouched, so
    // a test can tell whether a value came back in the wrong one.
    SlipValues slip;
    slip.reset();
    slip.setValue(SlipSlots::RecipientId, u"1"_s);
    slip.setValue(SlipSlots::RecipientName, u"山田 花子"_s);
    slip.setValue(SlipSlots::RecipientZip, u"5300001"_s);
    slip.setValue(SlipSlots::RecipientAddress1, u"大阪府大阪市北区梅田"_s);
    slip.setValue(SlipSlots::RecipientAddress2, u"1-1-1"_s);
    slip.setValue(SlipSlots::RecipientAddress3, u"梅田ビル5F"_s);
    slip.setValue(SlipSlots::RecipientTel, u"06-1234-5678"_s);
    // The goods slots follow one another from Goods1, so i = 0 gives 品名1 and i = 4 gives 品名5. The
    // numbered texts make a shifted line visible.
    for (int i = 0; i < 5; ++i)
        slip.setValue(SlipSlots::Goods1 + i, u"品名%1"_s.arg(i + 1));
    slip.setValue(SlipSlots::DeliveryDate, u"2026/12/24"_s);
    slip.setValue(SlipSlots::TimeBand, u"午前中"_s);
    slip.setValue(amountSlot, u"3500"_s);
    slip.setValue(SlipSlots::Parcels, u"2"_s);
    slip.setValue(SlipSlots::Weight, u"5"_s);
    slip.setValue(SlipSlots::Charge, u"800"_s);
    slip.setValue(SlipSlots::Insured, u"10000"_s);
    slip.setValue(SlipSlots::SenderName, u"会社名1"_s);
    slip.setValue(SlipSlots::SenderZip, u"1000005"_s);
    slip.setValue(SlipSlots::SenderAddress, u"東京都千代田区丸の内"_s);
    slip.setValue(SlipSlots::SenderBuilding, u"本社ビル"_s);
    // This number has to be present here, because reprint checks that it is absent from the slip
    // built from the record.
    slip.setValue(SlipSlots::SenderTel, u"03-0000-0000"_s);
    slip.setValue(SlipSlots::SenderAccount1, u"00100"_s);
    slip.setValue(SlipSlots::SenderAccount2, u"1"_s);
    slip.setValue(SlipSlots::SenderAccount3, u"123456"_s);
    return slip;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the test
// of the same name, and that test runs once for each row.
class TestHistoryReuse : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void reprint_data();
    void reprint();
    void reprintTelephone_data();
    void reprintTelephone();
    void entry_data();
    void entry();
    void entryKeepsNotesAndFifthLine();
    void entryForAVanishedRecipient();
    void entryKeepsTheNameLines_data();
    void entryKeepsTheNameLines();
    void changesListWhatSavingChanges();
    void senderMatch();
    void editorFields_data();
    void editorFields();
    void clearingEmptiesTheRecipientId();
    void lookUpsNeverWipeInput();
    void guideReplacesAddressLineOne_data();
    void guideReplacesAddressLineOne();

private:
    QString writeRecord(const SlipValues &slip, EditionCode edition);

    // Created once with the test object and deleted with it, so its contents outlast a single test
    // and init has to clear them.
    QTemporaryDir m_dir;
    QString m_address;
    QString m_members;
};

void TestHistoryReuse::init()
{
    // Every test starts from new, empty files.
    m_address = m_dir.filePath(u"address.db3"_s);
    m_members = m_dir.filePath(u"members.db3"_s);
    // The files of the preceding run are still in the directory at this point. On the very first
    // run there is nothing to remove, and the false result is ignored.
    QFile::remove(m_address);
    QFile::remove(m_members);
    CreateAddressTables(m_address);
    CreateMemberTables(m_members);
}

// Stores the slip in the members file and returns the new record id as text, or an empty string if
// the writer reports that nothing was written. The address path is left empty, as these calls go
// to the history alone.
QString TestHistoryReuse::writeRecord(const SlipValues &slip, EditionCode edition)
{
    // A fixed date keeps the record independent of the day on which the tests run.
    const HistoryWriteResult written =
        DataStore(QString(), m_members).history().write(slip.texts(), edition, QDate(2026, 12, 15));
    if (!written.written)
        return QString();
    return QString::number(written.recordId);
}

// Each row writes 3500 into amountSlot; the amount column holds what must be found there after the
// round trip. In row 20, for example, 3500 goes into AmountCod and an empty text comes back.
void TestHistoryReuse::reprint_data()
{
    QTest::addColumn<EditionCode>("edition");
    QTest::addColumn<int>("amountSlot");
    QTest::addColumn<QString>("amount");
    // The cast makes the value an int like its column, since Qt Test checks the type of each value
    // against the column when the row is built.
    QTest::newRow("10") << EditionCode::Senbaru << int(SlipSlots::AmountPayment) << u"3500"_s;
    // Editions that record no amount reprint none.
    QTest::newRow("20") << EditionCode::Miroha << int(SlipSlots::AmountCod) << QString();
    // Edition 30 records its cash-on-delivery amount in daibiki and gets it back from there.
    QTest::newRow("30") << EditionCode::Dokari << int(SlipSlots::AmountCod) << u"3500"_s;
    QTest::newRow("40") << EditionCode::Tegiru << int(SlipSlots::AmountCod) << QString();
    QTest::newRow("50") << EditionCode::Wanoke << int(SlipSlots::AmountCod) << QString();
    QTest::newRow("60") << EditionCode::Izumaro << int(SlipSlots::AmountCod) << QString();
}

// Takes a full slip through write, load and reprintSlip, then checks which slots survive. The
// recipient, goods and parcel values return, while others are deliberately expected to be empty
// even though printedSlip filled them.
void TestHistoryReuse::reprint()
{
    QFETCH(EditionCode, edition);
    QFETCH(int, amountSlot);
    const QString id = writeRecord(printedSlip(amountSlot), edition);
    QVERIFY(!id.isEmpty());
    HistoryRecord record;
    QVERIFY(DataStore(QString(), m_members).history().load(record, id, edition));
    const SlipValues slip = HistoryReuse::reprintSlip(record, edition);

    QCOMPARE(slip.size(), qsizetype(SlipSlots::SlotCount));
    QCOMPARE(slip.value(SlipSlots::RecipientId), u"1"_s);
    QCOMPARE(slip.value(SlipSlots::RecipientName), u"山田 花子"_s);
    QCOMPARE(slip.value(SlipSlots::RecipientZip), u"5300001"_s);
    QCOMPARE(slip.value(SlipSlots::RecipientAddress1), u"大阪府大阪市北区梅田"_s);
    QCOMPARE(slip.value(SlipSlots::RecipientAddress2), u"1-1-1"_s);
    QCOMPARE(slip.value(SlipSlots::RecipientAddress3), u"梅田ビル5F"_s);
    QCOMPARE(slip.value(SlipSlots::RecipientTel), u"06-1234-5678"_s);
    QTEST(slip.value(amountSlot), "amount");
    // In row 10 the amount belongs in AmountPayment, so AmountCod must be empty; in the other rows
    // it is the reverse.
    const int otherAmount =
        amountSlot == SlipSlots::AmountCod ? SlipSlots::AmountPayment : SlipSlots::AmountCod;
    QVERIFY(slip.value(otherAmount).isEmpty());
    for (int i = 0; i < 5; ++i)
        QCOMPARE(slip.value(SlipSlots::Goods1 + i), u"品名%1"_s.arg(i + 1));
    // Date and band are not reused; weight and charge start empty, never from the previous slip.
    QVERIFY(slip.value(SlipSlots::DeliveryDate).isEmpty());
    QVERIFY(slip.value(SlipSlots::TimeBand).isEmpty());
    QVERIFY(slip.value(SlipSlots::Weight).isEmpty());
    QVERIFY(slip.value(SlipSlots::Charge).isEmpty());
    QCOMPARE(slip.value(SlipSlots::Parcels), u"2"_s);
    QCOMPARE(slip.value(SlipSlots::Insured), u"10000"_s);
    QCOMPARE(slip.value(SlipSlots::SenderName), u"会社名1"_s);
    QCOMPARE(slip.value(SlipSlots::SenderZip), u"1000005"_s);
    QCOMPARE(slip.value(SlipSlots::SenderAddress), u"東京都千代田区丸の内"_s);
    QCOMPARE(slip.value(SlipSlots::SenderBuilding), u"本社ビル"_s);
    // printedSlip set 03-0000-0000, so an empty slot here shows that the sender's telephone number
    // is not carried into a reprint.
    QVERIFY(slip.value(SlipSlots::SenderTel).isEmpty());
    QCOMPARE(slip.value(SlipSlots::SenderAccount1), u"00100"_s);
    QCOMPARE(slip.value(SlipSlots::SenderAccount3), u"123456"_s);
    // These slots must come back empty as well. The slot number is passed as the message, as the
    // loop would otherwise not show which one failed.
    for (int unused : {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 24, 30, 31, 37})
        QVERIFY2(slip.value(unused).isEmpty(), qPrintable(QString::number(unused)));
}

// The slot text is made of three parts joined by two dashes, even where parts are missing. A
// number without dashes counts as the first part, so 0312345678 becomes 0312345678-- and an empty
// number becomes --.
void TestHistoryReuse::reprintTelephone_data()
{
    QTest::addColumn<QString>("tel");
    QTest::addColumn<QString>("slot");
    QTest::newRow("three parts") << u"03-1234-5678"_s << u"03-1234-5678"_s;
    QTest::newRow("without dash") << u"0312345678"_s << u"0312345678--"_s;
    QTest::newRow("empty") << QString() << u"--"_s;
}

// Fills a HistoryRecord by hand, since the telephone rule depends on the record alone and needs no
// database.
void TestHistoryReuse::reprintTelephone()
{
    QFETCH(QString, tel);
    HistoryRecord record;
    record.tel = tel;
    QTEST(HistoryReuse::reprintSlip(record, EditionCode::Miroha).value(SlipSlots::RecipientTel), "slot");
}

// The address1 column is split into area and city, and only a prefecture name at the very start
// may be cut off. The rows pick texts where a search for a single character would go wrong.
void TestHistoryReuse::entry_data()
{
    QTest::addColumn<EditionCode>("edition");
    QTest::addColumn<int>("amountSlot");
    QTest::addColumn<QString>("address1");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("amount");
    QTest::newRow("10") << EditionCode::Senbaru << int(SlipSlots::AmountPayment) << u"大阪府大阪市北区梅田"_s
                        << u"大阪府"_s << u"大阪市北区梅田"_s << u"3500"_s;
    // 府 also occurs in 府中市, so the split must come after 東京都 and not after the later 府.
    QTest::newRow("20") << EditionCode::Miroha << int(SlipSlots::AmountCod) << u"東京都府中市宮町"_s
                        << u"東京都"_s << u"府中市宮町"_s << QString();
    // The second character is already 都, yet the prefecture is 京都府. Cutting at the first 都 would
    // give 京都 and leave 府京都市中京区.
    QTest::newRow("30") << EditionCode::Dokari << int(SlipSlots::AmountCod) << u"京都府京都市中京区"_s
                        << u"京都府"_s << u"京都市中京区"_s << u"3500"_s;
    // Without a leading prefecture the area stays empty and the whole text goes into city, so
    // nothing of the address is lost.
    QTest::newRow("40") << EditionCode::Tegiru << int(SlipSlots::AmountCod) << u"港区芝公園4-2-8"_s
                        << QString() << u"港区芝公園4-2-8"_s << QString();
    // A prefecture name in the middle of the text, here as part of a building name, must not be
    // taken for the area.
    QTest::newRow("50") << EditionCode::Wanoke << int(SlipSlots::AmountCod) << u"中央区銀座 京都府ビル"_s
                        << QString() << u"中央区銀座 京都府ビル"_s << QString();
    QTest::newRow("60") << EditionCode::Izumaro << int(SlipSlots::AmountCod) << u"北海道札幌市"_s
                        << u"北海道"_s << u"札幌市"_s << QString();
}

// Builds the recipient form from a record without a recipient id. With no stored recipient to draw
// on, the fields come from the history record and the mode is 追加.
void TestHistoryReuse::entry()
{
    QFETCH(EditionCode, edition);
    QFETCH(int, amountSlot);
    QFETCH(QString, address1);
    SlipValues slip = printedSlip(amountSlot);
    // printedSlip sets id 1. Emptying it covers the case without any id;
    // entryForAVanishedRecipient covers an id that no longer matches a recipient.
    slip.setValue(SlipSlots::RecipientId, QString());
    slip.setValue(SlipSlots::RecipientAddress1, address1);
    const QString id = writeRecord(slip, edition);
    HistoryRecord record;
    QVERIFY(DataStore(QString(), m_members).history().load(record, id, edition));
    const HistoryReuse::Entry entry = HistoryReuse::entry(record, DataStore(m_address, m_members), edition);

    QCOMPARE(entry.mode, u"追加"_s);
    QVERIFY(entry.recipientId.isEmpty());
    const RecipientRecord &f = entry.fields;
    QCOMPARE(f.name1, u"山田 花子"_s);
    QVERIFY(f.name2.isEmpty());
    // The seven digits are divided after the third: 5300001 becomes 530 and 0001.
    QCOMPARE(f.zip1, u"530"_s);
    QCOMPARE(f.zip2, u"0001"_s);
    QTEST(f.area, "area");
    QTEST(f.city, "city");
    QCOMPARE(f.location, u"1-1-1"_s);
    QCOMPARE(f.building, u"梅田ビル5F"_s);
    // Joining the parts with a bar checks all three in one comparison and shows where each one
    // ends.
    QCOMPARE(f.tel[0] + u'|' + f.tel[1] + u'|' + f.tel[2], u"06|1234|5678"_s);
    QVERIFY(f.notes.isEmpty());
    QTEST(f.amount, "amount");
    for (int i = 0; i < 4; ++i)
        QCOMPARE(f.goods[i], u"品名%1"_s.arg(i + 1));
    // The slip did have 品名5, but the form takes only the first four goods lines from the history.
    // The fifth belongs to the stored recipient, as entryKeepsNotesAndFifthLine shows.
    QVERIFY(f.goods[4].isEmpty());
    // Unlike a reprint, the form does take over the delivery date, the time band and the weight.
    QCOMPARE(f.year + u'|' + f.month + u'|' + f.day, u"2026|12|24"_s);
    QCOMPARE(f.timeBand, u"午前中"_s);
    QCOMPARE(f.pieces, u"2"_s);
    QCOMPARE(f.weight, u"5"_s);
    QCOMPARE(f.insured, u"10000"_s);
}

// Checks how a stored recipient and a history record are merged: notes and the fifth goods line
// come from the store, the rest from the record. The stored city 大阪市 therefore gives way to
// 大阪市北区梅田 from the slip.
void TestHistoryReuse::entryKeepsNotesAndFifthLine()
{
    {
        // The inner block destroys both database objects before DataStore is pointed at the same
        // files.
        SqliteDatabase address(m_address);
        address.exec(u"INSERT INTO address (ID, NAMAE1, zipcode, area, city, notes) VALUES "
                     u"(7, '山田 花子', '5300001', '大阪府', '大阪市', '不在時は宅配ボックスへ')"_s);
        SqliteDatabase members(m_members);
        // userid 7 ties this row to the address row with ID 7, and kind 10 is the number the data
        // rows here use for Senbaru, the edition of this test.
        members.exec(u"INSERT INTO memberitem (userid, kind, companyID, itemname5, notes) VALUES "
                     u"(7, 10, 1, '前からの通信欄5', '不在時は宅配ボックスへ')"_s);
    }
    SlipValues slip = printedSlip(SlipSlots::AmountPayment);
    slip.setValue(SlipSlots::RecipientId, u"7"_s);
    const QString id = writeRecord(slip, EditionCode::Senbaru);
    HistoryRecord record;
    QVERIFY(DataStore(QString(), m_members).history().load(record, id, EditionCode::Senbaru));
    const HistoryReuse::Entry entry =
        HistoryReuse::entry(record, DataStore(m_address, m_members), EditionCode::Senbaru);
    // Recipient 7 exists in the address file, so the form corrects that entry instead of adding
    // another.
    QCOMPARE(entry.mode, u"修正"_s);
    QCOMPARE(entry.recipientId, u"7"_s);
    QCOMPARE(entry.fields.id, u"7"_s);
    QCOMPARE(entry.fields.notes, u"不在時は宅配ボックスへ"_s);
    // The record holds 品名5 for this line; the stored text has to win over it.
    QCOMPARE(entry.fields.goods[4], u"前からの通信欄5"_s);
    // Everything else comes from the history record.
    QCOMPARE(entry.fields.city, u"大阪市北区梅田"_s);
    QCOMPARE(entry.fields.goods[0], u"品名1"_s);

    // Saving the entry keeps the memo.
    RecipientRecord saved = entry.fields;
    QCOMPARE(DataStore(m_address, m_members).recipients().save(saved, EditionCode::Senbaru),
             RecipientRecord::Outcome::Saved);
    // Loading into a new record through a new DataStore compares what was really stored, not what
    // is still in memory.
    RecipientRecord again;
    QVERIFY(DataStore(m_address, m_members).recipients().load(again, u"7"_s, EditionCode::Senbaru));
    QCOMPARE(again.notes, u"不在時は宅配ボックスへ"_s);
    QCOMPARE(again.goods[4], u"前からの通信欄5"_s);
}

// The slip names recipient 99, but init left the address table empty. The form must fall back to
// 追加 and drop the id in both places, or it would point to a recipient that does not exist.
void TestHistoryReuse::entryForAVanishedRecipient()
{
    SlipValues slip = printedSlip(SlipSlots::AmountCod);
    slip.setValue(SlipSlots::RecipientId, u"99"_s);
    const QString id = writeRecord(slip, EditionCode::Miroha);
    HistoryRecord record;
    QVERIFY(DataStore(QString(), m_members).history().load(record, id, EditionCode::Miroha));
    const HistoryReuse::Entry entry =
        HistoryReuse::entry(record, DataStore(m_address, m_members), EditionCode::Miroha);
    QCOMPARE(entry.mode, u"追加"_s);
    QVERIFY(entry.recipientId.isEmpty());
    QVERIFY(entry.fields.id.isEmpty());
}

void TestHistoryReuse::entryKeepsTheNameLines_data()
{
    QTest::addColumn<QString>("storedName1");
    QTest::addColumn<QString>("storedName2");
    QTest::addColumn<QString>("printed"); // the name the history recorded
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    QTest::newRow("two lines joined")
        << u"株式会社山田商店"_s << u"山田 花子"_s << u"株式会社山田商店山田 花子"_s << u"株式会社山田商店"_s
        << u"山田 花子"_s;
    // 山田 and 花子 match the recorded name only when a blank is put between them; joined directly
    // they would give 山田花子.
    QTest::newRow("joined with a blank")
        << u"山田"_s << u"花子"_s << u"山田 花子"_s << u"山田"_s << u"花子"_s;
    QTest::newRow("one line") << u"山田 花子"_s << QString() << u"山田 花子"_s << u"山田 花子"_s << QString();
    QTest::newRow("another name: line 1")
        << u"山田"_s << u"花子"_s << u"佐藤 一郎"_s << u"佐藤 一郎"_s << QString();
}

void TestHistoryReuse::entryKeepsTheNameLines()
{
    QFETCH(QString, storedName1);
    QFETCH(QString, storedName2);
    QFETCH(QString, printed);
    // Only the id and the two name lines are filled, which is enough for the recipient to be
    // found. The temporary database object is gone once this statement ends, before the file is
    // read again.
    SqliteDatabase(m_address).exec(u"INSERT INTO address (ID, NAMAE1, namae2) VALUES (7, ?, ?)"_s,
                                   {storedName1, storedName2});
    SlipValues slip = printedSlip(SlipSlots::AmountCod);
    slip.setValue(SlipSlots::RecipientId, u"7"_s);
    slip.setValue(SlipSlots::RecipientName, printed);
    const QString id = writeRecord(slip, EditionCode::Miroha);
    HistoryRecord record;
    QVERIFY(DataStore(QString(), m_members).history().load(record, id, EditionCode::Miroha));
    const HistoryReuse::Entry entry =
        HistoryReuse::entry(record, DataStore(m_address, m_members), EditionCode::Miroha);
    QCOMPARE(entry.mode, u"修正"_s);
    QTEST(entry.fields.name1, "name1");
    QTEST(entry.fields.name2, "name2");
}

// Compares a stored with an edited recipient and expects one line per changed field, with its
// label, the old value and the new one. Equal records give an empty list.
void TestHistoryReuse::changesListWhatSavingChanges()
{
    RecipientRecord stored;
    stored.name1 = u"山田"_s;
    stored.name2 = u"花子"_s;
    stored.zip1 = u"530"_s;
    stored.zip2 = u"0001"_s;
    stored.city = u"大阪市"_s;
    stored.building = u"本館"_s;
    stored.tel[0] = u"06"_s;
    stored.tel[1] = u"1234"_s;
    stored.tel[2] = u"5678"_s;
    stored.senderId = u"1"_s;
    RecipientRecord edited = stored;
    QVERIFY(HistoryReuse::changes(stored, edited).isEmpty());
    edited.senderId = u"2"_s; // the sender list shows its own choice
    QVERIFY(HistoryReuse::changes(stored, edited).isEmpty());
    edited.city = u"大阪市北区"_s;
    edited.building.clear();
    edited.tel[2] = u"0000"_s;
    edited.goods[0] = u"りんご"_s;
    // The changed senderId is still in place and must not be listed. The telephone number appears
    // as one whole although just its last part changed, and an empty value is shown as (空欄). The
    // extra parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(HistoryReuse::changes(stored, edited),
             (QStringList{u"市区町村: 大阪市 → 大阪市北区"_s, u"建物等: 本館 → (空欄)"_s,
                          u"電話番号: 06-1234-5678 → 06-1234-0000"_s, u"品名1: (空欄) → りんご"_s}));
}

// Names are compared without the blanks around them, on either side, and the first match counts.
// 山田商店 fits positions 1 and 2 once trimmed, so the result is 1.
void TestHistoryReuse::senderMatch()
{
    const QStringList names = {u"会社名1"_s, u" 山田商店 "_s, u"山田商店"_s};
    QCOMPARE(HistoryReuse::senderPosition(names, u"山田商店"_s), 1);
    QCOMPARE(HistoryReuse::senderPosition(names, u"会社名1 "_s), 0);
    // -1 means that no name matches; it cannot be mistaken for a position, as those start at 0.
    QCOMPARE(HistoryReuse::senderPosition(names, u"閉店した店"_s), -1);
    QCOMPARE(HistoryReuse::senderMissingMessage(u"ご依頼主"_s, u"閉店した店"_s),
             u"ご依頼主[閉店した店]が見つかりません。"_s);
}

// band is the text in the slip; chosen is what the editor must hold after loading and also what it
// writes back. An empty chosen means that the edition shows no band or does not offer this text.
void TestHistoryReuse::editorFields_data()
{
    QTest::addColumn<EditionCode>("edition");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("amountSlot");
    QTest::newRow("10 hides the band")
        << EditionCode::Senbaru << u"午前中"_s << QString() << int(SlipSlots::AmountPayment);
    QTest::newRow("20 all seven") << EditionCode::Miroha << u"希望しない"_s << u"希望しない"_s
                                  << int(SlipSlots::AmountCod);
    QTest::newRow("30 印刷しない selects nothing")
        << EditionCode::Dokari << u"印刷しない"_s << QString() << int(SlipSlots::AmountCod);
    QTest::newRow("30 first six") << EditionCode::Dokari << u"19時～21時"_s << u"19時～21時"_s
                                  << int(SlipSlots::AmountCod);
    QTest::newRow("40 hides the band")
        << EditionCode::Tegiru << u"午前中"_s << QString() << int(SlipSlots::AmountCod);
    QTest::newRow("50 first five") << EditionCode::Wanoke << u"18時～20時"_s << u"18時～20時"_s
                                   << int(SlipSlots::AmountCod);
    QTest::newRow("50 希望なし selects nothing")
        << EditionCode::Wanoke << u"希望なし"_s << QString() << int(SlipSlots::AmountCod);
    QTest::newRow("60 hides the band (no form of its own marks one)")
        << EditionCode::Izumaro << u"指定なし"_s << QString() << int(SlipSlots::AmountCod);
}

// Loads a slip into the editor fields and stores them into a second slip, checking the split into
// boxes on the way in and the joining on the way out.
void TestHistoryReuse::editorFields()
{
    QFETCH(EditionCode, edition);
    QFETCH(QString, band);
    QFETCH(int, amountSlot);
    SlipValues slip = printedSlip(amountSlot);
    slip.setValue(SlipSlots::RecipientZip, u"1000005"_s);
    slip.setValue(SlipSlots::RecipientTel, u"03-1234-5678"_s);
    slip.setValue(SlipSlots::TimeBand, band);
    slip.setValue(SlipSlots::Weight, u"5"_s);
    SlipEditFields fields;
    // A text that the slip does not contain shows that loadFrom leaves the weight alone; otherwise
    // the 5 from the slip would replace it.
    fields.weight = u"重いまま"_s;
    fields.loadFrom(slip, edition);
    QCOMPARE(fields.zip1, u"100"_s);
    QCOMPARE(fields.zip2, u"0005"_s);
    QCOMPARE(fields.tel[0] + u'|' + fields.tel[1] + u'|' + fields.tel[2], u"03|1234|5678"_s);
    // The editor reads the amount from the slot of the edition, so 3500 is expected for every row,
    // including editions whose history records no amount.
    QCOMPARE(fields.amount, u"3500"_s);
    QCOMPARE(fields.year + u'|' + fields.month + u'|' + fields.day, u"2026|12|24"_s);
    QTEST(fields.timeBand, "chosen");
    QCOMPARE(fields.weight, u"重いまま"_s);
    QCOMPARE(fields.recipientId, u"1"_s);

    SlipValues back;
    back.reset();
    // The counterpart for storing: the field still holds 重いまま, so a 5 afterwards proves that
    // storeInto does not write the weight.
    back.setValue(SlipSlots::Weight, u"5"_s);
    fields.storeInto(back, edition);
    QCOMPARE(back.value(SlipSlots::RecipientZip), u"1000005"_s);
    QCOMPARE(back.value(SlipSlots::RecipientTel), u"03-1234-5678"_s);
    QCOMPARE(back.value(SlipSlots::DeliveryDate), u"2026/12/24"_s);
    QCOMPARE(back.value(amountSlot), u"3500"_s);
    QTEST(back.value(SlipSlots::TimeBand), "chosen");
    QCOMPARE(back.value(SlipSlots::Weight), u"5"_s);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(back.value(SlipSlots::Goods1 + i), slip.value(SlipSlots::Goods1 + i));

    // Empty telephone boxes are stored as two dashes.
    fields.tel[0].clear();
    fields.tel[1].clear();
    fields.tel[2].clear();
    // This stores into the same slip again, so -- must replace the 03-1234-5678 from the first
    // call.
    fields.storeInto(back, edition);
    QCOMPARE(back.value(SlipSlots::RecipientTel), u"--"_s);
}

// clear empties the boxes of the form but keeps the fifth goods line and the weight. The recipient
// id must go too, or a newly typed recipient would still carry the id of the old one.
void TestHistoryReuse::clearingEmptiesTheRecipientId()
{
    SlipEditFields fields;
    fields.loadFrom(printedSlip(SlipSlots::AmountCod), EditionCode::Miroha);
    // loadFrom does not fill the weight, so it is set by hand to give the later check something
    // that must survive.
    fields.weight = u"5"_s;
    fields.timeBand = u"午前中"_s;
    fields.clear();
    QVERIFY(fields.recipientId.isEmpty());
    QVERIFY(fields.name.isEmpty() && fields.zip().isEmpty() && fields.address1.isEmpty() &&
            fields.address2.isEmpty() && fields.address3.isEmpty());
    QVERIFY(fields.goods[0].isEmpty() && fields.goods[3].isEmpty());
    QVERIFY(fields.amount.isEmpty() && fields.pieces.isEmpty() && fields.insured.isEmpty());
    QVERIFY(fields.year.isEmpty() && fields.timeBand.isEmpty());
    QCOMPARE(fields.goods[4], u"品名5"_s);
    QCOMPARE(fields.weight, u"5"_s);
    // This new slip has id 1 again, so the check also shows that an empty id overwrites the one
    // already in the slip.
    SlipValues slip = printedSlip(SlipSlots::AmountCod);
    fields.storeInto(slip, EditionCode::Miroha);
    QVERIFY(slip.value(SlipSlots::RecipientId).isEmpty());
}

// A postal code search may replace address line one when it finds a row, but it must not erase
// typed text when it finds none, and it leaves line two as it is.
void TestHistoryReuse::lookUpsNeverWipeInput()
{
    SlipEditFields fields;
    fields.zip1 = u"100"_s;
    fields.zip2 = u"9999"_s;
    fields.address1 = u"千代田区丸の内"_s;
    fields.address2 = u"1-1-1 丸ビル"_s;
    // Both postal code boxes are filled, yet leaving them starts no search because address line
    // one already has text.
    QVERIFY(!fields.lookUpOnLeave());
    // An empty result list is reported as false, and the address lines stay as typed.
    QVERIFY(!fields.takeLookup({}, true));
    QCOMPARE(fields.address1, u"千代田区丸の内"_s);
    QCOMPARE(fields.address2, u"1-1-1 丸ビル"_s);

    const PostalRow row{u"1000005"_s, u"東京都"_s, u"千代田区"_s, u"丸の内"_s};
    // The flag decides whether the prefecture is put in front: true gives 東京都千代田区丸の内, false gives
    // 千代田区丸の内.
    QVERIFY(fields.takeLookup({row}, true));
    QCOMPARE(fields.address1, u"東京都千代田区丸の内"_s);
    QCOMPARE(fields.address2, u"1-1-1 丸ビル"_s);
    QVERIFY(fields.takeLookup({row}, false));
    QCOMPARE(fields.address1, u"千代田区丸の内"_s);

    fields.address1.clear();
    // With line one empty and both boxes filled the search is wanted. Emptying the second box
    // makes the code incomplete and turns it off again.
    QVERIFY(fields.lookUpOnLeave());
    fields.zip2.clear();
    QVERIFY(!fields.lookUpOnLeave());
}

// The same row is taken with and without the prefecture, and only the start of address line one
// may differ.
void TestHistoryReuse::guideReplacesAddressLineOne_data()
{
    QTest::addColumn<bool>("withPrefecture");
    QTest::addColumn<QString>("address1");
    QTest::newRow("都道府県名を入れる") << true << u"東京都千代田区千代田"_s;
    QTest::newRow("入れない") << false << u"千代田区千代田"_s;
}

// Follows a search in the postal guide: the typed address serves as search text, the chosen row
// fills the postal code and replaces line one, and line two keeps its 1-1.
void TestHistoryReuse::guideReplacesAddressLineOne()
{
    QFETCH(bool, withPrefecture);
    SlipEditFields fields;
    fields.address1 = u"千代田"_s;
    fields.address2 = u"1-1"_s;
    QCOMPARE(fields.guideSearchText(), u"千代田"_s);
    fields.takeGuideRow(PostalRow{u"1000001"_s, u"東京都"_s, u"千代田区"_s, u"千代田"_s}, withPrefecture);
    QCOMPARE(fields.zip1, u"100"_s);
    QCOMPARE(fields.zip2, u"0001"_s);
    QTEST(fields.address1, "address1");
    QCOMPARE(fields.address2, u"1-1"_s);
    // The postal code wins as the search text once the first box holds one.
    QCOMPARE(fields.guideSearchText(), u"1000001"_s);
    // A row without a postal code (an empty grid) changes nothing.
    fields.takeGuideRow(PostalRow{}, withPrefecture);
    QCOMPARE(fields.zip(), u"1000001"_s);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestHistoryReuse)
#include "TestHistoryReuse.moc"
