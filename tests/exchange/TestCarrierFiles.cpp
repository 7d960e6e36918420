/*
 * Checks the export of parcels to carrier import files against stored samples and expectations
 * written into the tests. The helpers build the input: file() reads a sample, rakutenParcels()
 * passes the order sample through OrderFile::read and numbers the shipments, shopSettings() fixes
 * the settings, and carrier() finds a format by its id. The tests call CarrierExport::write where
 * the bytes on disk matter and CarrierExport::check where counts, refusals and notices are enough,
 * while the packing and part of the substitution checks call CarrierText directly. No state is
 * kept between tests, so their order does not matter.
 */
#include "exchange/carriers/CarrierExport.h"
#include "exchange/carriers/CarrierFormat.h"
#include "exchange/carriers/CarrierText.h"
#include "exchange/orders/OrderFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The carriers' import files: the three samples are the export of rakuten-rms.csv with the
// shop's settings, byte for byte; the address packing, the refusals and the file split follow
// the carriers' rules.
class TestCarrierFiles : public QObject
{
    Q_OBJECT

private slots:
    void samples_data();
    void samples();
    void packing_data();
    void packing();
    void refusals();
    void substitutions();
    void clickPostSplitsAtForty();

private:
    static QByteArray file(const QString &name);
    static QList<CarrierParcel> rakutenParcels();
    static CarrierSettings shopSettings();
    static const CarrierFormat &carrier(const QString &id);
};

QByteArray TestCarrierFiles::file(const QString &name)
{
    // The samples folder is a macro that must expand to a string literal, because QStringLiteral
    // accepts nothing else.
    QFile f(QStringLiteral(OMBARO_ORDER_SAMPLES) + u'/' + name);
    // The helpers stop the run with qFatal because QVERIFY ends in a bare return, which does not
    // compile in a function that returns a value.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing sample");
    return f.readAll();
}

// The shop of the samples: 雑貨店こもれび, its history numbering the six parcels 1001 to 1006.
QList<CarrierParcel> TestCarrierFiles::rakutenParcels()
{
    const OrderFile::Result read = OrderFile::read({file(u"rakuten-rms.csv"_s)}, {u"rakuten-rms.csv"_s});
    if (!read.ok)
        qFatal("sample unreadable");
    QList<CarrierParcel> parcels;
    qint64 number = 1001;
    for (const Shipment &shipment : read.shipments) {
        CarrierParcel p;
        p.shipment = shipment;
        p.recordNumber = number++;
        p.sender = {u"雑貨店こもれび"_s, u"4200031"_s, u"静岡県静岡市葵区呉服町2-1-5"_s, u"こもれびビル1F"_s,
                    u"054-200-1234"_s};
        parcels.append(p);
    }
    return parcels;
}

CarrierSettings TestCarrierFiles::shopSettings()
{
    CarrierSettings settings;
    // A fixed ship date keeps the exported bytes the same on whatever day the test runs.
    settings.shipDate = QDate(2025, 3, 12);
    settings.customerCode = u"054200123401"_s;
    settings.freightNumber = u"01"_s;
    return settings;
}

const CarrierFormat &TestCarrierFiles::carrier(const QString &id)
{
    // The caller gets a reference to the format itself, so the formats must outlive this call.
    for (const auto &format : carrierFormats()) {
        if (format->id() == id)
            return *format;
    }
    // qFatal does not return, which is why no return statement follows for an unknown id.
    qFatal("no such carrier");
}

void TestCarrierFiles::samples_data()
{
    QTest::addColumn<QString>("carrierId");
    QTest::addColumn<QString>("sampleFile");
    // The number of parcels the carrier turns down. The file must hold the rest: for clickpost 6 -
    // 1 = 5 records.
    QTest::addColumn<int>("refused");
    QTest::newRow("b2") << u"b2"_s << u"b2cloud-basic.csv"_s << 0;
    QTest::newRow("ehiden3") << u"ehiden3"_s << u"ehiden3.csv"_s << 0;
    QTest::newRow("clickpost") << u"clickpost"_s << u"clickpost.csv"_s << 1;
}

void TestCarrierFiles::samples()
{
    QFETCH(QString, carrierId);
    QFETCH(QString, sampleFile);
    QFETCH(int, refused);
    QTemporaryDir dir;
    const QString out = dir.filePath(u"out.csv"_s);
    const CarrierExport::Result result =
        CarrierExport::write(carrier(carrierId), rakutenParcels(), shopSettings(), out);
    QVERIFY2(result.written.ok, qPrintable(result.written.message));
    QCOMPARE(result.refused.size(), refused);
    QCOMPARE(result.written.records, 6 - refused);
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    const QByteArray expected = file(sampleFile);
    // Prints the differing lines in readable form before the comparison below fails. Splitting at
    // the byte 0x0A cannot cut a character, since no second byte in code page 932 has that value.
    // Lines beyond the shorter file are not printed, but the comparison still catches them.
    if (bytes != expected) {
        const QList<QByteArray> a = bytes.split('\n');
        const QList<QByteArray> b = expected.split('\n');
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (a.at(i) != b.at(i))
                qWarning().noquote() << "line" << i + 1
                                     << "\n got: " << QStringDecoder("windows-31j").decode(a.at(i))
                                     << "\nwant: " << QStringDecoder("windows-31j").decode(b.at(i));
        }
    }
    QCOMPARE(bytes, expected);
    // Only the clickpost row gets here: its one refusal is the second order, which is cash on
    // delivery.
    if (refused) {
        QCOMPARE(result.refused.first().orderNumber, u"321987-20250310-0000010102"_s);
        QCOMPARE(result.refused.first().reason, u"クリックポストは代金引換を扱えません"_s);
    }
}

void TestCarrierFiles::packing_data()
{
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QStringList>("columns");
    // Sizes in characters. In "space inside" the second segment has 19 characters, so it is cut at
    // the space after 9, inside the first 16. In "after a unit" the 19 characters split into 9 and
    // 10, behind 区. In "before digits" the name fills its column of 12 exactly and the 3 digits
    // move on.
    const QList<int> three = {16, 16, 16};
    // A space right after the longest part that fits, else the last space in it.
    QTest::newRow("space inside") << QStringList{u"東京都渋谷区"_s, u"神宮前4-12-8 メゾン神宮前302"_s}
                                  << three
                                  << QStringList{u"東京都渋谷区"_s, u"神宮前4-12-8"_s, u"メゾン神宮前302"_s};
    // The ideographic space works as a cut point too and is dropped: 20 characters become 7 and
    // 12.
    QTest::newRow("ideographic space")
        << QStringList{u"大阪府大阪市北区"_s, u"梅田1-3-1　梅田スカイハイツ1205"_s} << three
        << QStringList{u"大阪府大阪市北区"_s, u"梅田1-3-1"_s, u"梅田スカイハイツ1205"_s};
    // No space: after the last 市 (a unit of the address).
    QTest::newRow("after a unit") << QStringList{u"北海道札幌市中央区北一条西三丁目二番地"_s} << three
                                  << QStringList{u"北海道札幌市中央区"_s, u"北一条西三丁目二番地"_s,
                                                 QString()};
    // No space, no unit: before the digits that follow the last non-digit.
    QTest::newRow("before digits") << QStringList{u"ヴィラアルカディアパーク123"_s} << QList<int>{12, 12}
                                   << QStringList{u"ヴィラアルカディアパーク"_s, u"123"_s};
    // Segments that need more columns than there are: the address packed as one text.
    QTest::newRow("packed whole") << QStringList{u"東京都港区"_s, u"六本木1-2"_s, u"ヒルズ"_s}
                                  << QList<int>{11, 11} << QStringList{u"東京都港区六本木1-2"_s, u"ヒルズ"_s};
}

void TestCarrierFiles::packing()
{
    QFETCH(QStringList, segments);
    QFETCH(QList<int>, sizes);
    QFETCH(QStringList, columns);
    QStringList packed;
    // The single text as the carriers build it: prefecture, city and street, then the building.
    const QString single = segments.size() > 2
                               ? segments.at(0) + segments.at(1) + u' ' + segments.mid(2).join(u' ')
                               : segments.join(u' ');
    // The result must have one entry for each column, with an empty string for a column left over,
    // because comparing the lists also compares their lengths. In "packed whole" three segments
    // meet two columns, so the single text of 15 characters is cut at the space behind its first
    // 11.
    QVERIFY(CarrierText::pack(segments, single, sizes, CarrierText::Counting::Characters, &packed));
    QCOMPARE(packed, columns);
}

void TestCarrierFiles::refusals()
{
    // A fresh list, so the three spoiled parcels stay within this test. The others still go
    // through, which leaves 6 - 3 = 3 records, and the refusals come in parcel order.
    QList<CarrierParcel> parcels = rakutenParcels();
    parcels[0].shipment.band = TimeBands::read(u"12:00-14:00"_s); // B2 has no code for it
    parcels[2].shipment.street = u"北一条西"_s.repeated(20);      // fits no columns
    parcels[3].shipment.name = u"中村　☃"_s;                      // outside the carriers' code page
    const CarrierExport::Result result = CarrierExport::check(carrier(u"b2"_s), parcels, shopSettings());
    QCOMPARE(result.written.records, 3);
    QCOMPARE(CarrierExport::refusalLines(result),
             (QStringList{u"321987-20250310-0000010101: B2クラウドに時間帯「12～14時」の区分がありません"_s,
                          u"321987-20250310-0000010103: 住所が長すぎます"_s,
                          u"321987-20250310-0000010104: 文字「☃」は送り状データに使えません"_s}));
    // e飛伝 has that band.
    QCOMPARE(CarrierExport::check(carrier(u"ehiden3"_s), {parcels[0]}, shopSettings()).written.records, 1);
}

void TestCarrierFiles::substitutions()
{
    // The first two parcels hold characters that are exchanged rather than refused, so they end up
    // in the notices.
    const CarrierExport::Result result =
        CarrierExport::check(carrier(u"b2"_s), rakutenParcels().mid(0, 2), shopSettings());
    QCOMPARE(result.notices, (QStringList{u"321987-20250310-0000010101: 文字を置き換えました 髙→高"_s,
                                          u"321987-20250310-0000010102: 文字を置き換えました 﨑→崎"_s}));
    QStringList notices;
    // The output shows four changes (𠮷, the wave dash, the no-break space and the CR LF that
    // becomes one blank) but three notices are expected, so notices are not one for each change.
    QCOMPARE(CarrierText::substitute(u"𠮷田\u301C\u00A0a\r\nb"_s, &notices), u"吉田～ a b"_s);
    QCOMPARE(notices.size(), 3);
}

void TestCarrierFiles::clickPostSplitsAtForty()
{
    QList<CarrierParcel> parcels;
    // The first parcel is one that Click Post accepts; copies of the second would all be refused.
    const CarrierParcel one = rakutenParcels().at(0);
    for (int i = 0; i < 85; ++i)
        parcels.append(one);
    QTemporaryDir dir;
    const CarrierExport::Result result =
        CarrierExport::write(carrier(u"clickpost"_s), parcels, shopSettings(), dir.filePath(u"post.csv"_s));
    QVERIFY(result.written.ok);
    QCOMPARE(result.files.size(), 3);
    // The first file keeps the requested name, and the later ones get their number before the
    // extension.
    const QStringList names = {u"post.csv"_s, u"post-2.csv"_s, u"post-3.csv"_s};
    const QList<int> rows = {40, 40, 5};
    for (int i = 0; i < 3; ++i) {
        QFile f(dir.filePath(names.at(i)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Counts line ends, one for the header and one for each parcel: 41, 41 and 6 for 85
        // parcels.
        QCOMPARE(f.readAll().count("\r\n"), rows.at(i) + 1);
    }
}

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included below it or
// the program does not link.
QTEST_GUILESS_MAIN(TestCarrierFiles)
#include "TestCarrierFiles.moc"
