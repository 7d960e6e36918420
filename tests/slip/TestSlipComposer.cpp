/*
 * Runs SlipComposer against SQLite fixture databases and a layout sheet, and checks what it
 * produces. A test gets a composer from composer(), adjusts its controls, calls compose() or one
 * of the apply methods, then reads the result in two places: the numbered slots of values() and
 * the item texts of m_sheet, which the composer fills. Controls have to be set before the call
 * that should use them. Because composing alters the sheet, init() restores the databases, the
 * sheet and the absent single-slip file before each test and each data row.
 */
#include "base/CodePage932File.h"
#include "base/TextSplit.h"
#include "base/WaveDash.h"
#include "fixtures/SlipBuilder.h"
#include "layout/StyleSheet.h"
#include "slip/SlipComposer.h"
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/SqliteDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// OMBARO_TEST_DATA has to be a string literal supplied by the build, since QStringLiteral accepts
// nothing else.
QString fixture(const QString &name)
{
    return QStringLiteral(OMBARO_TEST_DATA) + u'/' + name;
}

// The whole script goes to exec() as one text. It is decoded as UTF-8, so the script has to be
// saved that way for its Japanese text to reach the tables intact.
void runSqlFile(const QString &dbPath, const QString &sqlFile)
{
    QFile file(sqlFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    SqliteDatabase db(dbPath);
    db.exec(QString::fromUtf8(file.readAll()));
}

} // namespace

class TestSlipComposer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void timeBandMarkers_data();
    void timeBandMarkers();
    void recipientValues_data();
    void recipientValues();
    void missingDetailsUseSenderOne();
    void fixedSenderAndItems();
    void sequenceOverFixedFourthLine();
    void rememberedItemsComeBack();
    void yenMarkWithEmptyAmount();
    void senderHidden();
    void printDateSwitch();
    void dateItemsApplyKeepsOtherFields();
    void japaneseEra_data();
    void japaneseEra();
    void singleSlipMode();
    void singleSlipFile_data();
    void singleSlipFile();
    void singleSlipFileWriteDropsLineBreaks();
    void valuesNeverBreakLayoutRecords();
    void clearingKeepsFixedLettering();

private:
    // Uses the paths and the sheet that init() prepares, so it can only be called from a test and
    // not from initTestCase() or a _data() function.
    std::unique_ptr<SlipComposer> composer(EditionCode edition);

    // One directory serves the whole run and is deleted with the test object. The file names in it
    // are the same for each test, so init() has to clear the earlier files.
    QTemporaryDir m_dir;
    // The two templates are filled in initTestCase() and from then on only copied. Tests change
    // the copies in m_address and m_members.
    QString m_addressTemplate;
    QString m_membersTemplate;
    // Shared between the test and its composers: they write the item texts here and the test reads
    // them back. Two composers in one test therefore overwrite each other's texts.
    StyleSheet m_sheet;
    QString m_address;
    QString m_members;
    QString m_single;
};

// The fixture databases are built once; each test (and each data row) starts from a copy, since
// building them waits on the disk for every transaction.
void TestSlipComposer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_addressTemplate = m_dir.filePath(u"address.template"_s);
    m_membersTemplate = m_dir.filePath(u"members.template"_s);
    CreateAddressTables(m_addressTemplate);
    CreateMemberTables(m_membersTemplate);
    runSqlFile(m_addressTemplate, fixture(u"address.sql"_s));
    runSqlFile(m_membersTemplate, fixture(u"members.sql"_s));
}

// Qt Test calls this before each test function and again before each data row, so no row sees what
// an earlier one composed.
void TestSlipComposer::init()
{
    m_address = m_dir.filePath(u"address.db3"_s);
    m_members = m_dir.filePath(u"members.db3"_s);
    m_single = m_dir.filePath(u"singledata.txt"_s);
    // QFile::copy refuses to overwrite an existing file, so without these removals the copies
    // below would fail from the second test on.
    QFile::remove(m_address);
    QFile::remove(m_members);
    // Single-slip tests write this file themselves. Removing it keeps one test's slip from showing
    // up in the next.
    QFile::remove(m_single);
    QVERIFY(QFile::copy(m_addressTemplate, m_address));
    QVERIFY(QFile::copy(m_membersTemplate, m_members));
    // The sheet is loaded afresh because compositions replace item texts in it. The layout file is
    // in code page 932, unlike the UTF-8 SQL scripts.
    QStringList lines;
    QVERIFY(CodePage932File::readLines(fixture(u"slip.sle"_s), &lines));
    m_sheet.setLines(lines);
}

// Hands out a composer in recipient mode, where compose(id) reads the address book. Tests for the
// single-slip page switch recipientPage off afterwards.
std::unique_ptr<SlipComposer> TestSlipComposer::composer(EditionCode edition)
{
    auto result = std::make_unique<SlipComposer>(edition, DataStore(m_address, m_members), m_single, m_sheet);
    result->controls().recipientPage = true;
    // A fixed date keeps items 121 to 123 independent of the day the tests run.
    result->controls().printDate = QDate(2026, 12, 15);
    return result;
}

// Each row composes one address for one edition and names the text expected in one sheet item. In
// the row names 10 stands for Senbaru, 20 for Miroha, 30 for Dokari, 40 for Tegiru and 50 for
// Wanoke.
void TestSlipComposer::recipientValues_data()
{
    QTest::addColumn<EditionCode>("edition");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");

    auto row = [](const char *name, EditionCode edition, const char *id, int number,
                  const QString &expected) {
        QTest::newRow(name) << edition << QString::fromLatin1(id) << number << expected;
    };
    // The postal code is split after its third digit: 123 goes to item 1 and 4567 to item 2.
    row("zip first part", EditionCode::Miroha, "1", 1, u"123"_s);
    row("zip second part", EditionCode::Miroha, "1", 2, u"4567"_s);
    row("address line 1", EditionCode::Miroha, "1", 3, u"東京都新宿区"_s);
    row("address line 2", EditionCode::Miroha, "1", 4, u"西新宿2-8-1"_s);
    row("address line 3", EditionCode::Miroha, "1", 5, u"都庁ハイツ101"_s);
    row("name", EditionCode::Miroha, "1", 6, u"山田太郎"_s);
    row("tel part 1", EditionCode::Miroha, "1", 8, u"03"_s);
    row("tel part 2", EditionCode::Miroha, "1", 9, u"1234"_s);
    row("tel part 3", EditionCode::Miroha, "1", 10, u"5678"_s);
    // Dokari puts the whole telephone number, without hyphens, into item 8 and leaves 9 and 10
    // empty. Its second position, 108 to 110, still gets the three separate parts.
    row("tel joined in 30", EditionCode::Dokari, "1", 8, u"0312345678"_s);
    row("tel 9 empty in 30", EditionCode::Dokari, "1", 9, QString());
    row("tel 10 empty in 30", EditionCode::Dokari, "1", 10, QString());
    row("second tel part 1 in 30", EditionCode::Dokari, "1", 108, u"03"_s);
    row("second tel part 2 in 30", EditionCode::Dokari, "1", 109, u"1234"_s);
    row("second tel part 3 in 30", EditionCode::Dokari, "1", 110, u"5678"_s);
    // A number without separators stays whole in the first part, and the later parts are empty
    // instead of failing.
    row("tel of one part", EditionCode::Miroha, "3", 8, u"0988"_s);
    row("missing tel part", EditionCode::Miroha, "3", 9, QString());
    // Address 1 has slip details in edition 20 that name the second sender, while its edition 30
    // details hold 0, which falls back to sender 1. The same address thus prints different senders
    // depending on the edition.
    row("stored sender name", EditionCode::Miroha, "1", 16, u"第二発送所"_s);
    row("stored sender second name", EditionCode::Miroha, "1", 116, u"第二発送所"_s);
    row("sender zip", EditionCode::Miroha, "2", 11, u"100"_s);
    row("sender zip rest", EditionCode::Miroha, "2", 12, u"0001"_s);
    row("sender address", EditionCode::Miroha, "2", 13, u"東京都千代田区丸の内1-1"_s);
    row("sender building", EditionCode::Miroha, "2", 14, u"テストビル5F"_s);
    row("sender tel 1", EditionCode::Miroha, "2", 18, u"03"_s);
    row("sender tel 3", EditionCode::Miroha, "2", 20, u"6666"_s);
    row("sender account", EditionCode::Miroha, "2", 51, u"00120"_s);
    row("sender account second", EditionCode::Miroha, "2", 153, u"456789"_s);
    row("companyID 0 means sender 1", EditionCode::Dokari, "1", 16, u"株式会社テスト商会"_s);
    row("delivery year", EditionCode::Miroha, "1", 21, u"2026"_s);
    row("delivery day", EditionCode::Miroha, "1", 23, u"24"_s);
    row("delivery date with dashes", EditionCode::Dokari, "1", 22, u"12"_s);
    // A delivery date consisting of bare separators has no parts to print, so year and month come
    // out empty.
    row("delivery date // year", EditionCode::Senbaru, "1", 21, QString());
    row("delivery date // month", EditionCode::Senbaru, "1", 22, QString());
    row("goods 1", EditionCode::Miroha, "1", 31, u"緑茶"_s);
    row("goods 5", EditionCode::Miroha, "1", 35, u"抹茶"_s);
    // A zero amount depends on the edition: Senbaru prints the 0, Miroha leaves the item empty.
    row("amount of 10 keeps 0", EditionCode::Senbaru, "1", 41, u"0"_s);
    row("amount of 30", EditionCode::Dokari, "1", 41, u"5000"_s);
    row("amount 0 in 20 is empty", EditionCode::Miroha, "1", 41, QString());
    row("amount second position", EditionCode::Dokari, "1", 141, u"5000"_s);
    row("parcels", EditionCode::Dokari, "1", 70, u"2"_s);
    row("parcels 0 is empty", EditionCode::Miroha, "1", 70, QString());
    row("insured", EditionCode::Dokari, "1", 71, u"30000"_s);
    row("insured 0 is empty", EditionCode::Miroha, "1", 71, QString());
    row("second name", EditionCode::Miroha, "1", 106, u"山田太郎"_s);
    row("second zip", EditionCode::Miroha, "1", 101, u"123"_s);
    // The same stored band is marked in one edition and not in another, because each edition has
    // its own set of bands. Only the matching item gets the circle, its neighbours stay empty.
    row("marker 20:00 in 20", EditionCode::Miroha, "1", 66, u"〇"_s);
    row("other band empty in 20", EditionCode::Miroha, "1", 61, QString());
    row("same band unknown in 30", EditionCode::Dokari, "1", 66, QString());
    row("morning in 20", EditionCode::Miroha, "2", 61, u"〇"_s);
    row("morning in 40 has no marker", EditionCode::Tegiru, "2", 61, QString());
    row("band in 50", EditionCode::Wanoke, "1", 61, u"〇"_s);
    row("print date year", EditionCode::Miroha, "1", 121, u"2026"_s);
    row("print date month", EditionCode::Miroha, "1", 122, u"12"_s);
    row("print date day", EditionCode::Miroha, "1", 123, u"15"_s);
}

// Also checks that the slot count is still SlotCount after composing, whichever edition and
// address the row uses.
void TestSlipComposer::recipientValues()
{
    QFETCH(EditionCode, edition);
    QFETCH(QString, id);
    QFETCH(int, number);
    QFETCH(QString, expected);
    auto c = composer(edition);
    c->compose(id);
    QCOMPARE(m_sheet.dataText(number), expected);
    QCOMPARE(c->values().size(), SlipValues::SlotCount);
}

void TestSlipComposer::missingDetailsUseSenderOne()
{
    auto c = composer(EditionCode::Dokari);
    // Sender 2 is selected on purpose: with fixing off and no slip details, the composer has to
    // fall back to sender 1 and ignore the selection.
    c->controls().selectedSenderId = u"2"_s;
    c->compose(u"2"_s); // no slip details in edition 30
    const SlipValues &v = c->values();
    QCOMPARE(v.value(7), u"2"_s);
    QCOMPARE(v.value(8), u"佐藤花子"_s);
    QCOMPARE(v.value(1), u"兵庫県神戸市中央区加納町6-5-1"_s);
    // These slots are filled from the slip details, so without details the whole range has to be
    // empty and not keep defaults such as 0.
    for (int slot = 16; slot <= 29; ++slot)
        QVERIFY2(v.value(slot).isEmpty(), qPrintable(QString::number(slot)));
    QCOMPARE(v.value(SlipValues::SenderName), u"株式会社テスト商会"_s);
    QCOMPARE(v.value(SlipValues::SenderAddress), u"東京都千代田区丸の内1-1"_s);
    // The account parts lie in consecutive slots, so adding 2 reaches the third part.
    QCOMPARE(v.value(SlipValues::SenderAccount1 + 2), u"456789"_s);

    // Slots 25 to 29 print nothing for "0", slot 16 keeps it.
    auto c20 = composer(EditionCode::Miroha);
    c20->compose(u"1"_s);
    // The slot keeps the raw 0 although edition 20 shows an empty amount on the sheet. Suppressing
    // the zero happens between slot and item.
    QCOMPARE(c20->values().value(16), u"0"_s);
    for (int slot = 25; slot <= 29; ++slot)
        QVERIFY(c20->values().value(slot).isEmpty());

    // An id that is not in the address book composes an empty recipient block.
    c20->compose(u"999"_s);
    // The same composer has just composed address 1, so empty texts here also show that the
    // previous recipient was cleared. The sender block still falls back to sender 1.
    QVERIFY(c20->values().value(8).isEmpty());
    QVERIFY(m_sheet.dataText(6).isEmpty());
    QCOMPARE(m_sheet.dataText(16), u"株式会社テスト商会"_s);
}

// With fixing on, the goods lines, the amount and the sender come from the controls and override
// what the slip details hold.
void TestSlipComposer::fixedSenderAndItems()
{
    auto c = composer(EditionCode::Dokari);
    c->controls().fixing = true;
    c->controls().selectedSenderId = u"2"_s;
    // Entries 0 to 4 go to items 31 to 35, so index 3 is the text expected in item 34.
    c->controls().fixItems = {u"固定1"_s, u"固定2"_s, u"固定3"_s, u"固定4"_s, u"固定5"_s};
    c->controls().fixAmount = u"980"_s;
    c->compose(u"1"_s); // its details name sender 0 = 1; fixing uses the selected sender
    QCOMPARE(m_sheet.dataText(16), u"第二発送所"_s);
    QCOMPARE(m_sheet.dataText(31), u"固定1"_s);
    QCOMPARE(m_sheet.dataText(34), u"固定4"_s);
    QCOMPARE(m_sheet.dataText(41), u"980"_s);
    // Dokari keeps the amount in slot 25. Code that reads the amount from the slots has to know
    // the edition, whereas item 41 is the same for both.
    QCOMPARE(c->values().value(25), u"980"_s);
    // Edition 10 carries the amount in slot 16.
    auto c10 = composer(EditionCode::Senbaru);
    c10->controls() = c->controls();
    c10->compose(u"1"_s);
    QCOMPARE(c10->values().value(16), u"980"_s);
    QCOMPARE(m_sheet.dataText(41), u"980"_s);
}

void TestSlipComposer::sequenceOverFixedFourthLine()
{
    auto c = composer(EditionCode::Miroha);
    c->controls().fixing = true;
    c->controls().fixItems[3] = u"固定4"_s;
    c->controls().sequenceOn = true;
    c->setSequenceNumber(12);
    c->compose(u"1"_s);
    QCOMPARE(c->values().value(SlipValues::Goods4), u"SEQ.12"_s);
    QCOMPARE(m_sheet.dataText(34), u"SEQ.12"_s);
}

// The composer remembers the goods before fixed texts and the sequence are laid over them. That is
// what allows fixing to be switched off again without another compose().
void TestSlipComposer::rememberedItemsComeBack()
{
    auto c = composer(EditionCode::Miroha);
    c->controls().sequenceOn = true;
    c->setSequenceNumber(3);
    c->compose(u"1"_s);
    QCOMPARE(c->rememberedItems().goods[3], u"麦茶"_s); // never the sequence
    QCOMPARE(m_sheet.dataText(34), u"SEQ.3"_s);

    c->controls().fixing = true;
    c->controls().fixItems[0] = u"固定"_s;
    c->compose(u"2"_s);
    QCOMPARE(m_sheet.dataText(31), u"固定"_s);
    // The sheet now shows the fixed text, yet the remembered line is untouched. If the overlay
    // were remembered instead, the original could not be restored below.
    QCOMPARE(c->rememberedItems().goods[0], u"緑茶"_s);

    c->controls().fixing = false;
    c->applyFixedItems();
    QCOMPARE(m_sheet.dataText(31), u"緑茶"_s);
    QCOMPARE(m_sheet.dataText(35), u"抹茶"_s);
    QCOMPARE(m_sheet.dataText(34), u"SEQ.3"_s);
}

// The mark is a single backslash, the character that Japanese code page 932 fonts draw as a yen
// sign. It is put before the amount even if that is empty, so an empty amount gives the mark alone
// and 3200 gives the mark followed by 3200.
void TestSlipComposer::yenMarkWithEmptyAmount()
{
    auto c = composer(EditionCode::Miroha);
    c->controls().yenMark = true;
    c->compose(u"1"_s); // daibiki 0 composes an empty amount
    QCOMPARE(m_sheet.dataText(41), u"\\"_s);
    QCOMPARE(m_sheet.dataText(141), u"\\"_s);
    c->compose(u"2"_s);
    QCOMPARE(m_sheet.dataText(41), u"\\3200"_s);
}

void TestSlipComposer::senderHidden()
{
    auto c = composer(EditionCode::Miroha);
    c->compose(u"2"_s);
    QCOMPARE(m_sheet.dataText(16), u"株式会社テスト商会"_s);
    c->controls().senderHidden = true;
    // Selecting a sender while the sender is hidden must not bring the block back, so the call has
    // to leave both the slots and the items empty.
    c->selectSender(u"1"_s);
    for (int slot : {32, 33, 34, 35, 36, 38, 39, 40})
        QVERIFY2(c->values().value(slot).isEmpty(), qPrintable(QString::number(slot)));
    // Numbers above 100 are second positions of the same values: 116 repeats 16, and 151 to 153
    // repeat 51 to 53. Hiding has to clear both positions.
    for (int number : {11, 12, 13, 14, 16, 18, 19, 20, 51, 52, 53, 116, 151, 152, 153})
        QVERIFY2(m_sheet.dataText(number).isEmpty(), qPrintable(QString::number(number)));
    // Recipient values stay.
    QCOMPARE(m_sheet.dataText(6), u"佐藤花子"_s);
}

// applyDatePrinting() rewrites the print date items by itself, so switching the date off and on
// again needs no new composition.
void TestSlipComposer::printDateSwitch()
{
    auto c = composer(EditionCode::Miroha);
    c->compose(u"1"_s);
    QCOMPARE(m_sheet.dataText(122), u"12"_s);
    c->controls().datePrintingOff = true;
    c->applyDatePrinting();
    QVERIFY(m_sheet.dataText(121).isEmpty());
    QVERIFY(m_sheet.dataText(123).isEmpty());
    c->controls().datePrintingOff = false;
    c->controls().printDate = QDate(2027, 3, 4);
    c->applyDatePrinting();
    QCOMPARE(m_sheet.dataText(121), u"2027"_s);
    // Month and day of the print date are padded to two digits, so March 4 gives 03 and 04.
    // Delivery dates keep the digits as stored.
    QCOMPARE(m_sheet.dataText(122), u"03"_s);
    QCOMPARE(m_sheet.dataText(123), u"04"_s);
}

void TestSlipComposer::dateItemsApplyKeepsOtherFields()
{
    QStringList lines = m_sheet.lines();
    // A layout record is a list of fields separated by semicolons. The second field is the item
    // number, here 29, and the twentieth is the text, here x. The other fields carry distinct
    // values so that any damage to them shows.
    lines.append(u"0;29;0;0;data;1;2;3;4;0;0;0;0;F;9;;0;0;0;x;0;0;extra23;"_s);
    m_sheet.setLines(lines);
    auto c = composer(EditionCode::Miroha);
    c->controls().printDate = QDate(2026, 2, 3);
    c->controls().printDateChecked = true;
    c->controls().dateFormat = 1;
    c->applyDateItems();
    // Format 1 writes the year in the Japanese era: 2026 is 2026 - 2018 = 8, padded to 令和08.
    // Format 0 further down writes 2026.
    QCOMPARE(m_sheet.dataText(28), u"令和08"_s);
    QCOMPARE(m_sheet.dataText(30), u"03"_s);
    // Only x has turned into the month 02. Comparing the whole record proves that the fields
    // before and after it survived the rewrite.
    QCOMPARE(m_sheet.lines().last(), u"0;29;0;0;data;1;2;3;4;0;0;0;0;F;9;;0;0;0;02;0;0;extra23;"_s);
    c->controls().dateFormat = 0;
    c->applyDateItems();
    QCOMPARE(m_sheet.dataText(28), u"2026"_s);
    c->controls().printDateChecked = false;
    c->applyDateItems();
    QVERIFY(m_sheet.dataText(28).isEmpty());
    QVERIFY(m_sheet.dataText(29).isEmpty());
}

// The rows sit on both sides of an era change. Reiwa starts on 2019-05-01, so the day before is
// still Heisei, year 2019 - 1988 = 31, and the first year is written as 01.
void TestSlipComposer::japaneseEra_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("reiwa first day") << QDate(2019, 5, 1) << u"令和01"_s;
    QTest::newRow("heisei last day") << QDate(2019, 4, 30) << u"平成31"_s;
    QTest::newRow("showa") << QDate(1988, 12, 31) << u"昭和63"_s;
}

void TestSlipComposer::japaneseEra()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(SlipComposer::japaneseEraYear(date), expected);
}

void TestSlipComposer::singleSlipMode()
{
    const QStringList lines = SlipBuilder()
                                  .set(SlipSlots::RecipientName, u"直接 入力"_s)
                                  .set(SlipSlots::RecipientZip, u"9800001"_s)
                                  .set(SlipSlots::RecipientTel, u"022-111-2222"_s)
                                  .set(SlipSlots::DeliveryDate, u"2026-1-9"_s)
                                  .set(SlipSlots::TimeBand, u"午前中"_s)
                                  .set(SlipSlots::AmountCod, u"0"_s); // from the file: printed as it stands
    // Has to be written before compose(), which reads the slip from this file when recipientPage
    // is off.
    QVERIFY(SlipValues(lines).writeFile(m_single));
    auto c = composer(EditionCode::Miroha);
    c->controls().recipientPage = false;
    c->controls().selectedSenderId = u"2"_s;
    c->compose(u"1"_s); // the id plays no part in single-slip mode
    QCOMPARE(m_sheet.dataText(6), u"直接 入力"_s);
    QCOMPARE(m_sheet.dataText(1), u"980"_s);
    QCOMPARE(m_sheet.dataText(10), u"2222"_s);
    QCOMPARE(m_sheet.dataText(23), u"9"_s);
    QCOMPARE(m_sheet.dataText(61), u"〇"_s);
    QCOMPARE(m_sheet.dataText(41), u"0"_s);
    QCOMPARE(m_sheet.dataText(16), u"第二発送所"_s);

    // The continuous run composes from the database whatever page is shown.
    c->compose(u"1"_s, SlipComposer::Source::Recipient);
    QCOMPARE(m_sheet.dataText(6), u"山田太郎"_s);

    // Without a file: 42 empty slots, the first sender of the list.
    QFile::remove(m_single);
    // With no sender selected, the first one in the list is used.
    c->controls().selectedSenderId.clear();
    c->compose(QString());
    QCOMPARE(c->values().size(), 42);
    QVERIFY(m_sheet.dataText(6).isEmpty());
    QCOMPARE(m_sheet.dataText(16), u"株式会社テスト商会"_s);
}

// Reading always yields 42 slots. A file of 30 lines is padded with empty slots, and of 50 lines
// the last eight are dropped, so slot 41 is M41.
void TestSlipComposer::singleSlipFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("expected");
    QByteArray thirty;
    for (int i = 0; i < 30; ++i)
        thirty += "L" + QByteArray::number(i) + "\r\n";
    QTest::newRow("30 lines, last") << thirty << 29 << u"L29"_s;
    QTest::newRow("30 lines, padded") << thirty << 41 << QString();
    QByteArray many;
    for (int i = 0; i < 50; ++i)
        many += "M" + QByteArray::number(i) + "\r\n";
    QTest::newRow("50 lines keep 42") << many << 41 << u"M41"_s;
    QTest::newRow("code page 932") << QByteArray("\x8e\x52\x93\x63\r\n") << 0 << u"山田"_s;
    // The byte order mark selects UTF-8; without it the file is read as code page 932. The
    // character in this row does not exist in code page 932, so it only survives if the mark is
    // honoured and removed.
    QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbf\xf0\xa0\xae\xb7\r\nB\r\n") << 0 << u"𠮷"_s;
}

void TestSlipComposer::singleSlipFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, slot);
    QFETCH(QString, expected);
    QFile file(m_single);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out the buffered bytes, which readFile() would otherwise miss when it opens
    // the same path.
    file.close();
    SlipValues values;
    QVERIFY(values.readFile(m_single));
    QCOMPARE(values.size(), 42);
    QCOMPARE(values.value(slot), expected);
}

void TestSlipComposer::singleSlipFileWriteDropsLineBreaks()
{
    SlipValues values;
    values.reset();
    values.setValue(17, u"一行目\r\n二行目"_s);
    values.setValue(41, u"最後"_s);
    QVERIFY(values.writeFile(m_single));
    QStringList lines;
    QVERIFY(CodePage932File::readLines(m_single, &lines));
    QCOMPARE(lines.size(), 42);
    QCOMPARE(lines.at(17), u"一行目二行目"_s);
    QCOMPARE(lines.at(41), u"最後"_s);
}

void TestSlipComposer::valuesNeverBreakLayoutRecords()
{
    SqliteDatabase db(m_address);
    // Puts the two separators that matter into the data: a semicolon, which divides the fields of
    // a record, and a line break, which divides records. Only this test's copy of the database is
    // changed.
    db.exec(u"UPDATE address SET NAMAE1 = ?, location = ? WHERE ID = 1"_s, {u"山;田"_s, u"一\r\n二"_s});
    auto c = composer(EditionCode::Miroha);
    c->compose(u"1"_s);
    QCOMPARE(m_sheet.dataText(6), u"山；田太郎"_s);
    QCOMPARE(m_sheet.dataText(4), u"一二"_s);
    // A semicolon left in the name would cut the text after 山 and push 田太郎 into field 21. That
    // field still holding 0 shows the record kept its shape.
    QCOMPARE(SplitField(m_sheet.line(m_sheet.findItem(6)), 21), u"0"_s);
}

void TestSlipComposer::clearingKeepsFixedLettering()
{
    auto c = composer(EditionCode::Miroha);
    QCOMPARE(m_sheet.dataText(6), u"old6"_s);
    c->clearValueItems();
    QVERIFY(m_sheet.dataText(6).isEmpty());
    QVERIFY(m_sheet.dataText(120).isEmpty());
    QCOMPARE(m_sheet.dataText(121), u"old121"_s); // rewritten by the first composition only
    QCOMPARE(SplitField(m_sheet.line(1), 20), u"テスト用レイアウト"_s);
}

// An expected item of 0 means that no marker is printed. The wave dash U+301C and the fullwidth
// tilde count as the same character, while the other tilde makes the band an unknown text.
void TestSlipComposer::timeBandMarkers_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("band");
    QTest::addColumn<int>("item");
    QTest::newRow("20 fullwidth tilde") << 20 << u"14時～16時"_s << 63;
    QTest::newRow("20 wave dash") << 20 << u"14時\u301C16時"_s << 63;
    QTest::newRow("30 wave dash") << 30 << u"19時\u301C21時"_s << 66;
    QTest::newRow("50 wave dash") << 50 << u"10時\u301C12時"_s << 61;
    QTest::newRow("other tilde is another text") << 20 << u"14時~16時"_s << 0;
    QTest::newRow("no band") << 20 << QString() << 0;
}

void TestSlipComposer::timeBandMarkers()
{
    QFETCH(int, edition);
    QFETCH(QString, band);
    QFETCH(int, item);
    QCOMPARE(SlipComposer::timeBandItem(EditionCode(edition), band), item);
    QCOMPARE(WaveDash::normalized(band).contains(QChar(WaveDash::kWaveDash)), false);
}

// Nothing here paints or uses fonts, so an application without a GUI is enough. The moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSlipComposer)
#include "TestSlipComposer.moc"
