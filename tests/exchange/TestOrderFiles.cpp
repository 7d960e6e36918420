/*
 * Tests the way from marketplace order files to entries in the recipient book. OrderFile::read
 * takes file contents with their names, finds the format and returns shipments or a refusal
 * message. OrderImport then checks the shipments against an edition, turns them into records and
 * adds them to a DataStore. The sample files are compared with one table of expected shipments,
 * and the small readers for time bands, dates and telephone numbers have tables of their own.
 * Tests that need shipments read the samples afresh, so none depends on an earlier one.
 */
#include "exchange/orders/OrderFile.h"
#include "exchange/orders/OrderFormat.h"
#include "exchange/orders/OrderImport.h"
#include "exchange/orders/OrderText.h"
#include "store/DataStore.h"
#include "store/Database.h"
#include "store/RecipientRepository.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The marketplaces' order files: every sample reads to the same six shipments, each in its own
// spelling; broken files are refused with a message that says why.
class TestOrderFiles : public QObject
{
    Q_OBJECT

private slots:
    void samples_data();
    void samples();
    void formatComesFromTheHeader();
    void refusals_data();
    void refusals();
    void yahooNeedsBothFiles();
    void bands_data();
    void bands();
    void dates_data();
    void dates();
    void phones_data();
    void phones();
    void problemsPerEdition();
    void addIsAllOrNone();

private:
    // Static because it needs nothing from the test object; it returns the raw bytes, leaving the
    // decoding to the code under test.
    static QByteArray sample(const QString &name);
};

namespace {

// The build has to define this macro as a quoted string with the samples folder, since
// QStringLiteral accepts nothing but a literal.
const QString kOrders = QStringLiteral(OMBARO_ORDER_SAMPLES);

// Holds the address and name in their smallest pieces, so that samples() can join them into
// whichever form a file uses.
struct Expected
{
    // Postal code and telephone are digits only, whatever separators the sample has.
    QString family, given, zip, prefecture, city, street, building, phone;
    // As GoodsLine::text() writes them: the count follows as "×2" when it is above one and is left
    // out for a single piece.
    QStringList goods;
    // An invalid QDate stands for an order without a delivery date.
    QDate date;
    TimeBand band;
    // Zero means no cash on delivery.
    qint64 cod;
};

// The six shipments every sample describes, as the reference table lists them.
QList<Expected> expectedShipments()
{
    // The order is part of the test: samples() compares by index, and problemsPerEdition() relies
    // on index 1 being the cash-on-delivery order of 3450 and index 4 the one with the 19 to 21
    // band. Add new shipments at the end, and to the samples and order numbers as well.
    return {
        {u"髙橋"_s,
         u"美咲"_s,
         u"1500001"_s,
         u"東京都"_s,
         u"渋谷区"_s,
         u"神宮前4-12-8"_s,
         u"メゾン神宮前302"_s,
         u"09011112201"_s,
         {u"注染手ぬぐい 桜 ×2"_s, u"箸置き 5個セット"_s},
         QDate(2025, 3, 14),
         TimeBand::From14To16,
         0},
        {u"山﨑"_s,
         u"健太"_s,
         u"5300001"_s,
         u"大阪府"_s,
         u"大阪市北区"_s,
         u"梅田1-3-1"_s,
         u"梅田スカイハイツ1205"_s,
         u"08022223302"_s,
         {u"波佐見焼 マグカップ"_s},
         QDate(2025, 3, 13),
         TimeBand::Morning,
         3450},
        {u"佐々木"_s,
         u"由美"_s,
         u"0600001"_s,
         u"北海道"_s,
         u"札幌市中央区"_s,
         u"北一条西3-2"_s,
         QString(),
         u"0115550103"_s,
         {u"綿風呂敷 中 ×3"_s},
         QDate(),
         TimeBand::None,
         0},
        {u"中村"_s,
         u"大輔"_s,
         u"8100001"_s,
         u"福岡県"_s,
         u"福岡市中央区"_s,
         u"天神2-8-34"_s,
         u"天神ビジネスセンター7F"_s,
         u"0927000104"_s,
         {u"豆皿 3枚組"_s, u"波佐見焼 マグカップ ×2"_s, u"注染手ぬぐい 青海波"_s},
         QDate(2025, 3, 15),
         TimeBand::From18To20,
         0},
        {u"小林"_s,
         u"さくら"_s,
         u"9800811"_s,
         u"宮城県"_s,
         u"仙台市青葉区"_s,
         u"一番町3-7-1"_s,
         QString(),
         u"09033330105"_s,
         {u"注染手ぬぐい 青海波"_s},
         QDate(2025, 3, 14),
         TimeBand::From19To21,
         0},
        {u"渡辺"_s,
         u"翔"_s,
         u"9000015"_s,
         u"沖縄県"_s,
         u"那覇市"_s,
         u"久茂地1-1-1"_s,
         QString(),
         u"0988000106"_s,
         {u"注染手ぬぐい 桜"_s},
         QDate(),
         TimeBand::None,
         0},
    };
}

// Where a file has no field for the city or the building, they are part of the street.
enum class AddressForm { Apart, BuildingInStreet, CityInStreet };
// How the file spells the name: family and given apart, or one field with a space.
enum class NameForm { Apart, OneField };

} // namespace

// Returns a value, so QVERIFY, which leaves with a plain return, cannot be used here. qFatal ends
// the whole run instead, which keeps a missing sample from looking like a reading error.
QByteArray TestOrderFiles::sample(const QString &name)
{
    QFile file(kOrders + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing sample");
    return file.readAll();
}

// Rows differ in the files, the expected format, the spelling of address and name, and the order
// numbers. The two enums travel as int and are cast back in samples().
void TestOrderFiles::samples_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("formatId");
    QTest::addColumn<int>("addressForm");
    QTest::addColumn<int>("nameForm");
    QTest::addColumn<QStringList>("orderNumbers");
    const QStringList rakuten = {u"321987-20250310-0000010101"_s, u"321987-20250310-0000010102"_s,
                                 u"321987-20250310-0000010103"_s, u"321987-20250310-0000010104"_s,
                                 u"321987-20250310-0000010105"_s, u"321987-20250310-0000010106"_s};
    QTest::newRow("rakuten rms") << QStringList{u"rakuten-rms.csv"_s} << u"rakuten-rms"_s
                                 << int(AddressForm::BuildingInStreet) << int(NameForm::Apart) << rakuten;
    QTest::newRow("rakuten pay") << QStringList{u"rakuten-pay.csv"_s} << u"rakuten-pay"_s
                                 << int(AddressForm::BuildingInStreet) << int(NameForm::Apart) << rakuten;
    QTest::newRow("amazon") << QStringList{u"amazon-jp-orders.txt"_s} << u"amazon-jp"_s
                            << int(AddressForm::Apart) << int(NameForm::OneField)
                            << QStringList{u"503-1234561-7654307"_s, u"503-1234562-7654314"_s,
                                           u"503-1234563-7654321"_s, u"503-1234564-7654328"_s,
                                           u"503-1234565-7654335"_s, u"503-1234566-7654342"_s};
    const QStringList yahoo = {u"10000101"_s, u"10000102"_s, u"10000103"_s,
                               u"10000104"_s, u"10000105"_s, u"10000106"_s};
    // The one format that needs two files: orders and their items come apart and are joined while
    // reading.
    QTest::newRow("yahoo") << QStringList{u"yahoo-order.csv"_s, u"yahoo-item.csv"_s} << u"yahoo"_s
                           << int(AddressForm::Apart) << int(NameForm::Apart) << yahoo;
    // The user may pick the files in any order, so their roles must come from the content and not
    // from the position.
    QTest::newRow("yahoo, item file first")
        << QStringList{u"yahoo-item.csv"_s, u"yahoo-order.csv"_s} << u"yahoo"_s << int(AddressForm::Apart)
        << int(NameForm::Apart) << yahoo;
    // The city is expected inside the street: 渋谷区 and 神宮前4-12-8 become 渋谷区神宮前4-12-8, with the city
    // field empty.
    QTest::newRow("base") << QStringList{u"base-orders.csv"_s} << u"base"_s << int(AddressForm::CityInStreet)
                          << int(NameForm::Apart)
                          << QStringList{u"9A3F2C71E0B84D16"_s, u"4C0E8B2A91F7D355"_s, u"E17B6D0C5A2F9843"_s,
                                         u"2D94A1F08C6E7B5A"_s, u"B6C2E9047D1A8F30"_s, u"71F5D3A2C8B0E964"_s};
    QTest::newRow("shopify") << QStringList{u"shopify-orders.csv"_s} << u"shopify"_s
                             << int(AddressForm::Apart) << int(NameForm::OneField)
                             << QStringList{u"#1001"_s, u"#1002"_s, u"#1003"_s,
                                            u"#1004"_s, u"#1005"_s, u"#1006"_s};
}

void TestOrderFiles::samples()
{
    QFETCH(QStringList, files);
    QFETCH(QString, formatId);
    QFETCH(int, addressForm);
    QFETCH(int, nameForm);
    QFETCH(QStringList, orderNumbers);
    // Contents and names are parallel lists: entry i of one belongs to entry i of the other.
    QList<QByteArray> contents;
    for (const QString &file : files)
        contents.append(sample(file));
    const OrderFile::Result result = OrderFile::read(contents, files);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(result.format->id(), formatId);
    const QList<Expected> expected = expectedShipments();
    // Has to come before the loop, because at() must not be called past the end of a shorter list.
    QCOMPARE(result.shipments.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const Shipment &s = result.shipments.at(i);
        const Expected &e = expected.at(i);
        QCOMPARE(s.orderNumber, orderNumbers.at(i));
        // Family and given name from separate fields are joined with a full-width space (U+3000);
        // a name that comes in one field keeps its ordinary space. So 髙橋 and 美咲 differ between the
        // Rakuten and Amazon rows by that one character.
        QCOMPARE(s.name, e.family + (nameForm == int(NameForm::Apart) ? u"\u3000"_s : u" "_s) + e.given);
        QCOMPARE(s.zip, e.zip);
        QCOMPARE(s.prefecture, e.prefecture);
        switch (AddressForm(addressForm)) {
        case AddressForm::Apart:
            QCOMPARE(s.city, e.city);
            QCOMPARE(s.street, e.street);
            QCOMPARE(s.building, e.building);
            break;
        case AddressForm::BuildingInStreet:
            QCOMPARE(s.city, e.city);
            // Checks both ends and leaves open what stands between street and building. For a
            // shipment without a building endsWith() gets an empty string and is true, so there
            // only the start is tested.
            QVERIFY2(s.street.startsWith(e.street) && s.street.endsWith(e.building), qPrintable(s.street));
            QVERIFY(s.building.isEmpty());
            break;
        case AddressForm::CityInStreet:
            QVERIFY(s.city.isEmpty());
            QCOMPARE(s.street, e.city + e.street);
            QCOMPARE(s.building, e.building);
            break;
        }
        QCOMPARE(s.phone, e.phone);
        QStringList goods;
        for (const GoodsLine &line : s.goods)
            goods.append(line.text());
        QCOMPARE(goods, e.goods);
        QCOMPARE(s.deliveryDate, e.date);
        QCOMPARE(int(s.band.band), int(e.band));
        QCOMPARE(s.cashOnDelivery, e.cod);
        // A zero amount must be a known zero: the flag has to stay false for the five shipments
        // without cash on delivery too.
        QVERIFY(!s.cashOnDeliveryUnknown);
        QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(u'/')));
    }
}

void TestOrderFiles::formatComesFromTheHeader()
{
    // The same bytes under a misleading name read as what they are.
    const OrderFile::Result result = OrderFile::read({sample(u"base-orders.csv"_s)}, {u"amazon.txt"_s});
    QVERIFY(result.ok);
    QCOMPARE(result.format->id(), u"base"_s);
}

// The expected texts are fragments searched for in the message, so the rows fix the telling part
// and leave the rest of the wording free.
void TestOrderFiles::refusals_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown header")
        << QByteArray("a,b,c\r\n1,2,3\r\n")
        << u"「in.csv」は読める形式の注文ファイルではありません。読める形式: 楽天 RMS 受注データ、"_s;
    // STORES shares BASE's recipient columns but numbers orders in its own column.
    QTest::newRow("stores") << QByteArray("オーダー番号,氏(配送先),郵便番号(配送先)\r\n1,a,1\r\n")
                            << u"読める形式の注文ファイルではありません"_s;
    // The header is enough to recognise the Amazon report but not to read it. The message must
    // name the file, the format and the four missing columns, in this order.
    QTest::newRow("column missing")
        << QByteArray("order-id\torder-item-id\trecipient-name\n1\t2\t3\n")
        << u"「in.csv」はAmazon 注文レポートですが、必要な列がありません: ship-postal-code、ship-state、ship-address-1、product-name"_s;
    // The length is given because the data begins with a NUL; without it QByteArray would stop
    // there and the row would test an empty file.
    QTest::newRow("not text") << QByteArray("\x00\x01\x02", 3) << u"注文ファイルとして読めません"_s;
    // The quote before the 1 is never closed, so the field would swallow the line end and the rest
    // of the file.
    QTest::newRow("open quote") << QByteArray("注文ID,氏(配送先),郵便番号(配送先)\r\n\"1,a\r\n")
                                << u"引用符"_s;
}

// A refusal must also hand out no shipments, so a caller cannot import part of a broken file by
// accident.
void TestOrderFiles::refusals()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const OrderFile::Result result = OrderFile::read({content}, {u"in.csv"_s});
    QVERIFY(!result.ok);
    QVERIFY(result.shipments.isEmpty());
    QVERIFY2(result.message.contains(message), qPrintable(result.message));
}

void TestOrderFiles::yahooNeedsBothFiles()
{
    // Each file alone is refused with a message that asks for the other one.
    OrderFile::Result result = OrderFile::read({sample(u"yahoo-item.csv"_s)}, {u"item.csv"_s});
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(u"注文ファイルも一緒に指定してください"_s), qPrintable(result.message));
    result = OrderFile::read({sample(u"yahoo-order.csv"_s)}, {u"order.csv"_s});
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(u"商品ファイル"_s), qPrintable(result.message));
    // An order without its items refuses the pair: nothing is half read.
    QByteArray items = sample(u"yahoo-item.csv"_s);
    // Cutting the item file at the last quoted 10000106 takes the item away from the sixth order
    // while the order file still lists it. The message must name that order so that the user can
    // find it.
    const qsizetype last = items.lastIndexOf("\"10000106\"");
    items.truncate(last);
    result = OrderFile::read({sample(u"yahoo-order.csv"_s), items}, {u"order.csv"_s, u"item.csv"_s});
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(u"10000106"_s), qPrintable(result.message));
}

// None and Unknown are different results: None means the customer has no wish, Unknown means that
// something was asked for that matches no band. Treating the second as the first would lose the
// wish silently.
void TestOrderFiles::bands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("band");
    QTest::newRow("empty") << QString() << int(TimeBand::None);
    QTest::newRow("希望なし") << u"希望なし"_s << int(TimeBand::None);
    QTest::newRow("印刷しない") << u"印刷しない"_s << int(TimeBand::None);
    QTest::newRow("午前中") << u"午前中"_s << int(TimeBand::Morning);
    QTest::newRow("08:00-12:00") << u"08:00-12:00"_s << int(TimeBand::Morning);
    QTest::newRow("full-width colon") << u"14：00～16：00"_s << int(TimeBand::From14To16);
    QTest::newRow("wave dash") << u"14:00〜16:00"_s << int(TimeBand::From14To16);
    QTest::newRow("edition text") << u"19時～21時"_s << int(TimeBand::From19To21);
    // Four digits are the two hours run together: 1618 is 16 to 18.
    QTest::newRow("code") << u"1618"_s << int(TimeBand::From16To18);
    // A band of its own, not to be folded into 18 to 20 or 19 to 21, which it overlaps.
    QTest::newRow("18時-21時") << u"18時-21時"_s << int(TimeBand::From18To21);
    // Hours between the known bands are not moved to the nearest one.
    QTest::newRow("unknown hours") << u"13:00-15:00"_s << int(TimeBand::Unknown);
    QTest::newRow("words") << u"夕方"_s << int(TimeBand::Unknown);
}

void TestOrderFiles::bands()
{
    QFETCH(QString, text);
    QFETCH(int, band);
    QCOMPARE(int(TimeBands::read(text).band), band);
}

// Text that gives no date is expected as an invalid QDate. In the timestamp row 16:30 UTC plus
// nine hours is 01:30 in Japan, so the 13th becomes the 14th.
void TestOrderFiles::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("iso") << u"2025-03-14"_s << QDate(2025, 3, 14);
    QTest::newRow("slashes, weekday") << u"2025/3/4(火)"_s << QDate(2025, 3, 4);
    QTest::newRow("digits") << u"20250314"_s << QDate(2025, 3, 14);
    QTest::newRow("kanji") << u"2025年3月14日（金）"_s << QDate(2025, 3, 14);
    QTest::newRow("full width") << u"２０２５－０３－１４"_s << QDate(2025, 3, 14);
    // A timestamp's day is Japan's.
    QTest::newRow("utc evening") << u"2025-03-13T16:30:00+00:00"_s << QDate(2025, 3, 14);
    // A day that does not exist gives no date; it is not carried over into March.
    QTest::newRow("no day") << u"2025-02-30"_s << QDate();
    QTest::newRow("words") << u"なるべく早く"_s << QDate();
}

void TestOrderFiles::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(OrderText::date(text), date);
}

void TestOrderFiles::phones_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits");
    // The country code gives way to the leading zero: +81 80-2222-3302 becomes 08022223302.
    QTest::newRow("international") << u"+81 80-2222-3302"_s << u"08022223302"_s;
    // Spreadsheets use a leading apostrophe to keep a number as text; it is dropped while the zero
    // it protects stays.
    QTest::newRow("excel guard") << u"'0115550103"_s << u"0115550103"_s;
    QTest::newRow("full width") << u"０９０－１１１１－２２０１"_s << u"09011112201"_s;
}

void TestOrderFiles::phones()
{
    QFETCH(QString, text);
    QFETCH(QString, digits);
    QCOMPARE(OrderText::phoneDigits(text), digits);
}

// The same shipment can be fine for one edition and not for another, so the problems are asked for
// per edition. An empty list means that nothing stands in the way.
void TestOrderFiles::problemsPerEdition()
{
    const OrderFile::Result result = OrderFile::read({sample(u"rakuten-rms.csv"_s)}, {u"rakuten-rms.csv"_s});
    QVERIFY(result.ok);
    // Edition 30 (cash on delivery) has every band of the sample.
    for (const Shipment &s : result.shipments)
        QVERIFY2(OrderImport::problems(s, EditionCode::Dokari).isEmpty(),
                 qPrintable(OrderImport::problems(s, EditionCode::Dokari).join(u'/')));
    // Edition 20 has no 19～21 band and no cash-on-delivery box.
    QCOMPARE(OrderImport::problems(result.shipments.at(4), EditionCode::Miroha),
             QStringList{u"この伝票には時間帯「19～21時」がありません"_s});
    // Comparing the whole list also proves that the edition has no objection to this shipment's
    // morning band.
    QCOMPARE(OrderImport::problems(result.shipments.at(1), EditionCode::Miroha),
             QStringList{u"この伝票には代金引換額の欄がありません"_s});
    // A copy with two fields spoiled, so that several problems have to be reported together and
    // not just the first one found.
    Shipment broken = result.shipments.at(0);
    broken.zip = u"15000"_s;
    // This character lies beyond U+FFFF, so 41 of them take 82 UTF-16 units. It sets off two
    // problems at once, the length and the missing glyph, and the message must show it whole.
    broken.name = u"𠀋"_s.repeated(41);
    const QStringList problems = OrderImport::problems(broken, EditionCode::Dokari);
    QVERIFY2(problems.contains(u"郵便番号が7桁ではありません"_s), qPrintable(problems.join(u'/')));
    QVERIFY2(problems.contains(u"名前1が長すぎます。"_s), qPrintable(problems.join(u'/')));
    QVERIFY2(problems.contains(u"文字「𠀋」を印刷できません"_s), qPrintable(problems.join(u'/')));
    // The record keeps the edition's own band text.
    QCOMPARE(OrderImport::recordOf(result.shipments.at(0), EditionCode::Dokari).timeBand, u"14時～16時"_s);
    // The amount goes into the record as plain digits, without separators or a currency sign.
    QCOMPARE(OrderImport::recordOf(result.shipments.at(1), EditionCode::Dokari).amount, u"3450"_s);
}

// The shipments go into the book together: a second order to a recipient added by the same
// file updates that entry, and a write that fails leaves the book as it was.
void TestOrderFiles::addIsAllOrNone()
{
    const OrderFile::Result read = OrderFile::read({sample(u"rakuten-rms.csv"_s)}, {u"rakuten-rms.csv"_s});
    QVERIFY(read.ok);
    QList<Shipment> shipments = read.shipments;
    // Seven shipments now go in, the last to the same recipient as the first, which should give
    // six new entries and one update.
    shipments.append(shipments.at(0)); // the same person orders again
    // Declared before the stores, so it is destroyed after them and the folder is removed last.
    QTemporaryDir dir;
    const DataStore store(dir.path());
    store.createTables(DataFile::Address);
    store.createTables(DataFile::Members);

    const OrderImport::Result added = OrderImport::add(shipments, store, EditionCode::Dokari, QString());
    QVERIFY2(added.message.isEmpty(), qPrintable(added.message));
    QCOMPARE(added.newCount, read.shipments.size());
    QCOMPARE(added.updatedCount, 1);
    // Both orders must point to one entry. Matching only against recipients that were in the book
    // beforehand would create a second one.
    QCOMPARE(added.added.last().recipientId, added.added.first().recipientId);
    QCOMPARE(store.rowCount(DataStore::Table::Recipients), qint64(read.shipments.size()));

    // The slip details cannot be written: no recipient of the second import stays behind.
    const DataStore other(dir.filePath(u"other"_s));
    // The subfolder does not exist yet, so it has to be made before the tables are created in it.
    QVERIFY(QDir().mkpath(other.folder()));
    other.createTables(DataFile::Address);
    other.createTables(DataFile::Members);
    // Dropping the table makes the write fail partway through the import, not at the opening of
    // the store.
    other.open(DataFile::Members)->exec(u"DROP TABLE memberitem"_s);
    const OrderImport::Result refused =
        OrderImport::add(read.shipments, other, EditionCode::Dokari, QString());
    QVERIFY(!refused.message.isEmpty());
    QVERIFY(refused.added.isEmpty());
    QCOMPARE(refused.newCount, 0);
    // Counted in the store itself, since an empty result list alone would not show rows left
    // behind.
    QCOMPARE(other.rowCount(DataStore::Table::Recipients), qint64(0));
}

QTEST_GUILESS_MAIN(TestOrderFiles)
#include "TestOrderFiles.moc"
