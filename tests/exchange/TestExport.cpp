/*
 * Exports rows of test databases and reads the files back independently of the exporting code. The
 * address book and the senders go from the address database to CSV in code page 932, which
 * parseCsv() reads; the history goes from the member database to an xlsx workbook, which
 * sheetCells() reads by unpacking the first sheet. The databases are made once in initTestCase(),
 * and init() copies them before each test and each data row, so every case starts with empty
 * recipient and history tables and record numbers from 1. A test adds its rows first, then opens a
 * DataStore on the one database it needs, with an empty path for the other.
 */
#include "base/CodePage932File.h"
#include "exchange/CsvExport.h"
#include "exchange/HistoryWorkbook.h"
#include "fixtures/RequiredTool.h"
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// A plain RFC 4180 reader for checking what other programs read from our files: quoted fields
// with doubled quotes, commas and line breaks inside quotes. Every line of ours ends with a comma,
// which a reader sees as one more, empty field: it is dropped here.
QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // Tells an empty field written as "" from the nothing that follows the last comma of a line.
    bool fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Two quotes in a row inside a quoted field stand for one, so the second is skipped.
            // This has to be tested before the closing quote, or the field would end at the first
            // of them.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                // Commas and line breaks inside quotes arrive here too and become part of the
                // field.
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
            // Set by the quote itself, so that a quoted field counts even when it holds nothing.
            fieldStarted = true;
        } else if (c == u',') {
            row.append(field);
            field.clear();
            fieldStarted = false;
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            // A line of eight fields, each ended by a comma, leaves nothing started here and so
            // gives eight fields, not nine.
            if (fieldStarted)
                row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            fieldStarted = false;
            ++i;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // A last line without CR LF is not returned, so a file that lacks its final line break shows
    // up as one row too few.
    return rows;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which then fails the caller's comparison with
    // the expected text.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The cells of the first sheet by reference ("A1" -> text), read from the file's XML.
QHash<QString, QString> sheetCells(const QString &xlsx, QString *columnsXml)
{
    QProcess unzip;
    // With -p the content goes to standard output and no file is unpacked. The tests that use this
    // helper ask for the tool first.
    unzip.start(u"unzip"_s, {u"-p"_s, xlsx, u"xl/worksheets/sheet1.xml"_s});
    unzip.waitForFinished();
    const QByteArray xml = unzip.readAllStandardOutput();
    const qsizetype cols = xml.indexOf("<cols>");
    // Cut out as raw text up to the closing tag. The caller may pass nullptr when the widths do
    // not matter, and without a <cols> element the string stays as it was.
    if (columnsXml && cols >= 0)
        *columnsXml = QString::fromUtf8(xml.mid(cols, xml.indexOf("</cols>") - cols));
    QHash<QString, QString> cells;
    QXmlStreamReader reader(xml);
    // The reference and the type stand on the <c> element, but the text comes in an element inside
    // it, so both are kept until that one is reached.
    QString reference;
    QString type;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"c"_s) {
            reference = reader.attributes().value(u"r"_s).toString();
            type = reader.attributes().value(u"t"_s).toString();
        } else if (reader.isStartElement() && reader.name() == u"t"_s && type == u"inlineStr"_s) {
            // Only text stored within the sheet itself is taken. Empty and missing cells look
            // alike to a caller that uses value().
            cells.insert(reference, reader.readElementText());
        } else if (reader.isStartElement() && reader.name() == u"v"_s) {
            // A number cell: marked so a test sees that a text did not stay a text.
            cells.insert(reference, u"#number:"_s + reader.readElementText());
        }
    }
    return cells;
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void addressBookLines_data();
    void addressBookLines();
    void codePage932AndFallback();
    void codePage932Stays_data();
    void codePage932Stays();
    void emptyTableGivesHeaderOnly();
    void roundTrip();
    void senders();
    void unwritableTarget();
    void displayWidth_data();
    void displayWidth();
    void workbookHeaders_data();
    void workbookHeaders();
    void workbookRowsInListOrder();
    void workbookKeepsTextAndWidths();
    void workbookCancelledWritesNothing();
    void workbookDropsWhatXmlForbids();
    void workbookUnwritableTarget();

private:
    void addRecipient(const QStringList &values);
    void addHistory(EditionCode edition, const QStringList &values);

    // Holds the empty databases, their working copies and the exported files, and is removed with
    // the test object.
    QTemporaryDir m_dir;
    // Path of the working copy with the recipients and the senders.
    QString m_address;
    // Path of the working copy with the history.
    QString m_members;
};

void TestExport::initTestCase()
{
    // Empty databases made once; every test starts from a copy.
    CreateAddressTables(m_dir.filePath(u"empty-address.db3"_s));
    CreateMemberTables(m_dir.filePath(u"empty-members.db3"_s));
}

void TestExport::init()
{
    m_address = m_dir.filePath(u"addressXe2.db3"_s);
    m_members = m_dir.filePath(u"membersXe2.db3"_s);
    // QFile::copy does not overwrite, so the copies of the case before have to go first.
    QFile::remove(m_address);
    QFile::remove(m_members);
    QVERIFY(QFile::copy(m_dir.filePath(u"empty-address.db3"_s), m_address));
    QVERIFY(QFile::copy(m_dir.filePath(u"empty-members.db3"_s), m_members));
}

// Takes exactly eight values in the order of the columns below. They are bound as strings, so a
// postal code such as 0001234 is handed over with its zeros.
void TestExport::addRecipient(const QStringList &values)
{
    SqliteDatabase db(m_address);
    QVariantList params;
    for (const QString &value : values)
        params.append(value);
    db.exec(u"INSERT INTO address (namae1, namae2, zipcode, area, city, location, building, tel) "
            u"VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
            params);
}

// values: senderdate, namae1, address1, address2, address3, tel, uriage, number, itemname1,
// arrivedate, daibiki
void TestExport::addHistory(EditionCode edition, const QStringList &values)
{
    SqliteDatabase db(m_members);
    // The edition's number fills the first of the twelve placeholders, so values must hold exactly
    // eleven entries.
    QVariantList params = {toInt(edition)};
    for (const QString &value : values)
        params.append(value);
    db.exec(
        u"INSERT INTO sender (kind, senderdate, namae1, address1, address2, address3, tel, uriage, number, "
        u"itemname1, arrivedate, daibiki) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        params);
}

void TestExport::addressBookLines_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("line");
    // Every field is quoted, empty ones included, and a comma follows the last one too.
    QTest::newRow("plain") << QStringList{u"山田"_s,   u"太郎"_s,        u"1234567"_s, u"東京都"_s,
                                          u"新宿区"_s, u"西新宿2-8-1"_s, u""_s,        u"03-1234-5678"_s}
                           << u"\"山田\",\"太郎\",\"1234567\",\"東京都\",\"新宿区\",\"西新宿2-8-1\",\"\","
                              u"\"03-1234-5678\","_s;
    QTest::newRow("comma") << QStringList{u"山田,商店"_s, u""_s, u""_s, u""_s, u""_s, u"1,2"_s, u""_s, u""_s}
                           << u"\"山田,商店\",\"\",\"\",\"\",\"\",\"1,2\",\"\",\"\","_s;
    // A value of one quote becomes four: the outer pair and the doubled quote between them. A
    // value of two quotes becomes six.
    QTest::newRow("quotes doubled")
        << QStringList{u"\"有限会社\" 山田"_s, u"\""_s, u""_s, u""_s, u""_s, u""_s, u"\"\""_s, u""_s}
        << u"\"\"\"有限会社\"\" 山田\",\"\"\"\",\"\",\"\",\"\",\"\",\"\"\"\"\"\",\"\","_s;
    QTest::newRow("line break") << QStringList{u"山田"_s,         u""_s, u""_s, u""_s, u""_s,
                                               u"1丁目\r\n2番"_s, u""_s, u""_s}
                                << u"\"山田\",\"\",\"\",\"\",\"\",\"1丁目\r\n2番\",\"\",\"\","_s;
}

void TestExport::addressBookLines()
{
    QFETCH(QStringList, values);
    QFETCH(QString, line);
    addRecipient(values);
    const QString file = m_dir.filePath(u"address.csv"_s);
    const ExportResult result = CsvExport::exportAddressBook(DataStore(m_address, QString()), file);
    QVERIFY2(result.ok, qPrintable(result.message));
    // Counts the recipients without the header line.
    QCOMPARE(result.records, 1);
    // Header and record both end with CR LF, and nothing stands before or after them.
    const QString expected =
        u"\"名前1\",\"名前2\",\"郵便番号\",\"都道府県\",\"市区\",\"番地\",\"建物\",\"電話番号\",\r\n"_s +
        line + u"\r\n"_s;
    QCOMPARE(CodePage932File::decode(fileBytes(file)), expected);
    // The same text straight from the line function, which adds no line break of its own.
    QCOMPARE(CsvExport::line(values), line);
}

void TestExport::codePage932AndFallback()
{
    addRecipient({u"山田～①㈱"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s});
    const QString file = m_dir.filePath(u"cp932.csv"_s);
    QVERIFY(CsvExport::exportAddressBook(DataStore(m_address, QString()), file).ok);
    const QByteArray bytes = fileBytes(file);
    // A byte order mark would announce UTF-8, while the file has to be plain code page 932.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    // "～" is 0x8160 in code page 932, "①" 0x8740, "㈱" 0x878A.
    QVERIFY(bytes.contains("\x81\x60\x87\x40\x87\x8A"));
    // The name matters: windows-31j reads 0x8160 as the full-width tilde U+FF5E, whereas other
    // Shift_JIS tables give the wave dash U+301C.
    QStringDecoder cp932("windows-31j");
    QVERIFY(QString(cp932.decode(bytes)).contains(u"山田～①㈱"_s));
}

void TestExport::codePage932Stays_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("replaced"); // the summary's characters, empty when none
    // The wave dash U+301C has no place in code page 932, so its look-alike U+FF5E is written.
    // Such an exchange is not reported, here or in the next three rows.
    QTest::newRow("wave dash") << u"10時〜12時"_s << u"10時～12時"_s << QString();
    QTest::newRow("minus sign") << u"1−2−3"_s << u"1－2－3"_s << QString();
    QTest::newRow("em dash") << u"A—B"_s << u"A―B"_s << QString();
    QTest::newRow("double line, cent, pound, not") << u"‖¢£¬"_s << u"∥￠￡￢"_s << QString();
    // 𠮷 takes two UTF-16 units but is one character, so it gives one question mark and one entry.
    // The wave dash in the same value is still exchanged silently.
    QTest::newRow("beyond U+FFFF") << u"𠮷野〜"_s << u"?野～"_s << u"𠮷(U+20BB7)"_s;
    // Each occurrence becomes a question mark, but the list names a character once, in the order
    // of first appearance.
    QTest::newRow("two unknown, one twice") << u"☺x☺ÿ"_s << u"?x??"_s << u"☺(U+263A) ÿ(U+00FF)"_s;
}

void TestExport::codePage932Stays()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    QFETCH(QString, replaced);
    // The value goes into the seventh column, the building, which is field 6 of the row read back
    // and the name used in the summary.
    addRecipient({u"山田"_s, u""_s, u""_s, u""_s, u""_s, u""_s, value, u""_s});
    // A second recipient shows that a replacement in one record leaves the next one as it is.
    addRecipient({u"佐藤"_s, u"花子"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s});
    const QString file = m_dir.filePath(u"cp932.csv"_s);
    const ExportResult result = CsvExport::exportAddressBook(DataStore(m_address, QString()), file);
    QVERIFY2(result.ok, qPrintable(result.message));
    const QByteArray bytes = fileBytes(file);
    // Code page 932 throughout: no mark, and every byte decodes without error.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    // Stateless makes an incomplete character at the end an error instead of keeping it for a
    // later call.
    QStringDecoder cp932("windows-31j", QStringConverter::Flag::Stateless);
    // The decoding takes place in this conversion to QString, so hasError() means something only
    // after it.
    const QString text = cp932.decode(bytes);
    QVERIFY(!cp932.hasError());
    const QList<QStringList> rows = parseCsv(text);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(1).value(6), written);
    QCOMPARE(rows.at(2), (QStringList{u"佐藤"_s, u"花子"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}));
    if (replaced.isEmpty()) {
        QVERIFY(result.replacedValues.isEmpty());
        QVERIFY(CsvExport::replacementSummary(result).isEmpty());
    } else {
        // Records are counted from 1 without the header, so the first recipient is 1件目.
        QCOMPARE(result.replacedValues, QStringList{u"1件目 建物: "_s + replaced});
        QVERIFY(CsvExport::replacementSummary(result).contains(u"1件目 建物: "_s + replaced));
    }
}

void TestExport::emptyTableGivesHeaderOnly()
{
    const QString file = m_dir.filePath(u"empty.csv"_s);
    const ExportResult result = CsvExport::exportAddressBook(DataStore(m_address, QString()), file);
    QVERIFY(result.ok);
    QCOMPARE(result.records, 0);
    // The header line is written even when there is nothing below it, with its CR LF.
    QCOMPARE(CodePage932File::decode(fileBytes(file)),
             CsvExport::line(CsvExport::addressHeader()) + u"\r\n"_s);
}

void TestExport::roundTrip()
{
    // The values hold what could break the format: quotes within text, commas, a line break, a
    // lone quote and leading zeros. They must come back unchanged and in the order they were
    // added.
    const QList<QStringList> rows = {
        {u"山田"_s, u"太郎"_s, u"0001234"_s, u"東京都"_s, u"新宿区"_s, u"西新宿2-8-1"_s,
         u"都庁\"ハイツ\"101"_s, u"03-1234-5678"_s},
        {u"佐藤, 花子"_s, u""_s, u"6500001"_s, u"兵庫県"_s, u"神戸市"_s, u"加納町\r\n6-5-1"_s, u""_s,
         u"078"_s},
        {u"\""_s, u","_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
    };
    for (const QStringList &row : rows)
        addRecipient(row);
    const QString file = m_dir.filePath(u"roundtrip.csv"_s);
    QVERIFY(CsvExport::exportAddressBook(DataStore(m_address, QString()), file).ok);
    const QList<QStringList> read = parseCsv(CodePage932File::decode(fileBytes(file)));
    // One row more than was added, for the header. A line break taken for the end of a record
    // would change this count.
    QCOMPARE(read.size(), rows.size() + 1);
    QCOMPARE(read.first(), CsvExport::addressHeader());
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(read.at(i + 1), rows.at(i));
}

void TestExport::senders()
{
    {
        // The block ends the life of this database object before the export reads the same file.
        SqliteDatabase db(m_address);
        // The four senders come with the newly created tables. Only the first is changed, and its
        // name is left alone, so 会社名1 is still expected below.
        db.exec(u"UPDATE company SET ZIPCODE = '1000001', area = '東京都', tel = '03-5555-6666', "
                u"tagchr1 = '00120', tagchr2 = '3', tagchr3 = '456789' WHERE ID = 1"_s);
    }
    const QString file = m_dir.filePath(u"senders.csv"_s);
    const ExportResult result = CsvExport::exportSenders(DataStore(m_address, QString()), file);
    QVERIFY(result.ok);
    QCOMPARE(result.records, 4);
    const QList<QStringList> read = parseCsv(CodePage932File::decode(fileBytes(file)));
    QCOMPARE(read.size(), 5);
    // The account number is kept in three columns, which all carry the same heading.
    QCOMPARE(read.at(0),
             (QStringList{u"名前"_s, u"郵便番号"_s, u"都道府県"_s, u"市区"_s, u"番地"_s, u"建物"_s,
                          u"電話番号"_s, u"口座番号"_s, u"口座番号"_s, u"口座番号"_s}));
    QCOMPARE(read.at(1), (QStringList{u"会社名1"_s, u"1000001"_s, u"東京都"_s, u""_s, u""_s, u""_s,
                                      u"03-5555-6666"_s, u"00120"_s, u"3"_s, u"456789"_s}));
    QCOMPARE(read.at(4).first(), u"会社名4"_s);
}

void TestExport::unwritableTarget()
{
    addRecipient({u"山田"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s});
    const QString missing = m_dir.filePath(u"no-such-folder/address.csv"_s);
    ExportResult result = CsvExport::exportAddressBook(DataStore(m_address, QString()), missing);
    QVERIFY(!result.ok);
    // The message shows the path in the platform's own notation, so the expected path is converted
    // as well.
    QVERIFY2(result.message.contains(QDir::toNativeSeparators(missing)), qPrintable(result.message));
    QVERIFY(!QFile::exists(missing));

    // A folder in the way is named; an earlier file of a failed export is never touched.
    result = CsvExport::exportAddressBook(DataStore(m_address, QString()), m_dir.path());
    QVERIFY(!result.ok);
    QVERIFY(result.message.contains(u"フォルダー"_s));

    // A database without its table: the message comes from the database, nothing is written.
    const QString other = m_dir.filePath(u"other.db3"_s);
    // Makes a valid database that only lacks the address table, so the failure comes from the
    // query and not from opening the file.
    SqliteDatabase(other).exec(u"CREATE TABLE x(y)"_s);
    const QString file = m_dir.filePath(u"never.csv"_s);
    result = CsvExport::exportAddressBook(DataStore(other, QString()), file);
    QVERIFY(!result.ok);
    QVERIFY(result.message.contains(u"other.db3"_s));
    // Not even the header line may be left behind when reading the records fails.
    QVERIFY(!QFile::exists(file));
}

// Widths are in half-width units: ASCII and half-width katakana count 1, full-width characters 2.
// So 西新宿2-8-1 is 3 x 2 + 5 = 11.
void TestExport::displayWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("ascii") << u"0312345678"_s << 10;
    QTest::newRow("full width") << u"送付履歴"_s << 8;
    QTest::newRow("half-width katakana") << u"ｱｲｳ"_s << 3;
    QTest::newRow("mixed") << u"西新宿2-8-1"_s << 11;
    // The pair counts as one full-width character: 2 + 2 = 4, although the string has three UTF-16
    // units.
    QTest::newRow("surrogate pair") << u"𠮷野"_s << 4;
    // The lines are not added up. The wider one counts: 2 for ab against 10 for the five
    // characters below it.
    QTest::newRow("longest line") << u"ab\r\n東京都港区"_s << 10;
}

void TestExport::displayWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QCOMPARE(HistoryWorkbook::displayWidth(text), width);
}

void TestExport::workbookHeaders_data()
{
    // The eighth column depends on the edition: it shows the amount, the cash on delivery sum or
    // the delivery date. The same stored record serves every row, so a value from the wrong field
    // would be seen. A date kept as "/12/24" is shown without its leading slash.
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("eighthHeader");
    QTest::addColumn<QString>("ninthHeader");
    QTest::addColumn<QString>("tenthHeader");
    QTest::addColumn<QString>("eighthValue");
    // History rows hold uriage 1200, daibiki 5000 and arrivedate "/12/24".
    QTest::newRow("10") << int(EditionCode::Senbaru) << u"金額"_s << u"伝票番号"_s << u"通信欄"_s
                        << u"1200"_s;
    QTest::newRow("20") << int(EditionCode::Miroha) << u"配達希望日"_s << u"伝票番号"_s << u"品名"_s
                        << u"12/24"_s;
    QTest::newRow("30") << int(EditionCode::Dokari) << u"代金引換額"_s << u"伝票番号"_s << u"品名"_s
                        << u"5000"_s;
    QTest::newRow("40") << int(EditionCode::Tegiru) << u"お届け日"_s << u"伝票番号"_s << u"品名"_s
                        << u"12/24"_s;
    QTest::newRow("50") << int(EditionCode::Wanoke) << u"希望お届け日"_s << u"伝票番号"_s << u"品名"_s
                        << u"12/24"_s;
    // This edition leaves the headings of the eighth and ninth columns empty, and the eighth value
    // too.
    QTest::newRow("60") << int(EditionCode::Izumaro) << u""_s << u""_s << u"品名"_s << u""_s;
}

void TestExport::workbookHeaders()
{
    OMBARO_REQUIRE_TOOL("unzip");
    QFETCH(int, edition);
    QFETCH(QString, eighthHeader);
    QFETCH(QString, ninthHeader);
    QFETCH(QString, tenthHeader);
    QFETCH(QString, eighthValue);
    addHistory(EditionCode(edition),
               {u"2026/12/15"_s, u"山田太郎"_s, u"東京都新宿区"_s, u"西新宿2-8-1"_s, u"ハイツ101"_s,
                u"0312345678"_s, u"1200"_s, u"123456789012"_s, u"緑茶"_s, u"/12/24"_s, u"5000"_s});
    const QString file = m_dir.filePath(u"history.xlsx"_s);
    const ExportResult result =
        HistoryWorkbook::write(DataStore(QString(), m_members), EditionCode(edition), {1}, file);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(result.records, 1);
    const QHash<QString, QString> cells = sheetCells(file, nullptr);
    // Row 1 holds the title and row 2 the headings, so the first record is in row 3.
    QCOMPARE(cells.value(u"A1"_s), u"送付履歴"_s);
    const QStringList first = {
        u"No"_s, u"送付日"_s, u"お名前"_s, u"市区町村"_s, u"番地"_s, u"マンション・ビル等"_s, u"電話番号"_s};
    // Builds the references A2 to G2 from the index; these seven headings are the same for each
    // edition.
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(cells.value(QString(QChar(u'A' + i)) + u"2"_s), first.at(i));
    QCOMPARE(cells.value(u"H2"_s), eighthHeader);
    QCOMPARE(cells.value(u"I2"_s), ninthHeader);
    QCOMPARE(cells.value(u"J2"_s), tenthHeader);
    QCOMPARE(cells.value(u"A3"_s), u"1"_s);
    QCOMPARE(cells.value(u"C3"_s), u"山田太郎"_s);
    QCOMPARE(cells.value(u"H3"_s), eighthValue);
    // Expected for each edition, so the slip number is written even where its heading is empty.
    QCOMPARE(cells.value(u"I3"_s), u"123456789012"_s);
    QCOMPARE(cells.value(u"J3"_s), u"緑茶"_s);
}

void TestExport::workbookRowsInListOrder()
{
    OMBARO_REQUIRE_TOOL("unzip");
    // In a fresh copy these four rows get the record numbers 1 to 4, which the list below refers
    // to.
    for (int i = 1; i <= 4; ++i)
        addHistory(EditionCode::Miroha, {u"2026/12/1%1"_s.arg(i), u"宛先%1"_s.arg(i), u""_s, u""_s, u""_s,
                                         u""_s, u""_s, u""_s, u""_s, u""_s, u""_s});
    // The list's order, with a record deleted since the list was read (7 never existed).
    const QString file = m_dir.filePath(u"order.xlsx"_s);
    const ExportResult result =
        HistoryWorkbook::write(DataStore(QString(), m_members), EditionCode::Miroha, {3, 7, 1, 4, 2}, file);
    QVERIFY(result.ok);
    // The number 7 is passed over without an error, and without an empty row: the four records
    // fill rows 3 to 6.
    QCOMPARE(result.records, 4);
    const QHash<QString, QString> cells = sheetCells(file, nullptr);
    // The first column holds the record's own number and not a running one, so the order of the
    // list can be read from it.
    QCOMPARE(cells.value(u"A3"_s), u"3"_s);
    QCOMPARE(cells.value(u"C3"_s), u"宛先3"_s);
    QCOMPARE(cells.value(u"A4"_s), u"1"_s);
    QCOMPARE(cells.value(u"A5"_s), u"4"_s);
    QCOMPARE(cells.value(u"A6"_s), u"2"_s);
    QVERIFY(!cells.contains(u"A7"_s));
}

void TestExport::workbookKeepsTextAndWidths()
{
    OMBARO_REQUIRE_TOOL("unzip");
    addHistory(EditionCode::Tegiru, {u"2026/12/15"_s, u"山田"_s, u"東京都港区芝公園四丁目二番八号"_s, u""_s,
                                     u""_s, u"0312345678"_s, u"0"_s, u"000123"_s, u"品"_s, u""_s, u"0"_s});
    const QString file = m_dir.filePath(u"text.xlsx"_s);
    QVERIFY(HistoryWorkbook::write(DataStore(QString(), m_members), EditionCode::Tegiru, {1}, file).ok);
    QString columns;
    const QHash<QString, QString> cells = sheetCells(file, &columns);
    // A cell stored as a number would come back with the mark "#number:" and without its leading
    // zero.
    QCOMPARE(cells.value(u"G3"_s), u"0312345678"_s);
    QCOMPARE(cells.value(u"I3"_s), u"000123"_s);
    QCOMPARE(cells.value(u"A3"_s), u"1"_s);
    const auto width = [&columns](int column) {
        // Columns count from 1, so D is 4. The pattern needs a <col> element for that column
        // alone; with no match the width is 0 and fails the lower limits below.
        const QRegularExpression pattern(u"<col min=\"%1\" max=\"%1\" width=\"([0-9.]+)\""_s.arg(column));
        return pattern.match(columns).captured(1).toDouble();
    };
    // Column D fits its 15 full-width characters (30) and a little room; F fits its heading (9
    // full-width characters); E its heading "番地" only, A the title "送付履歴".
    QVERIFY2(width(4) > 30 && width(4) < 34, qPrintable(columns));
    QVERIFY2(width(6) > 18 && width(6) < 22, qPrintable(columns));
    // The heading 番地 has a width of 4 and the title in column A one of 8, and the limits leave up
    // to 4 units of room.
    QVERIFY2(width(5) > 4 && width(5) < 8, qPrintable(columns));
    QVERIFY2(width(1) > 8 && width(1) < 12, qPrintable(columns));
}

// Values that reached the history with characters XML cannot hold (U+FFFE, control
// characters) still give a sheet that reads as XML: the characters are left out.
void TestExport::workbookDropsWhatXmlForbids()
{
    OMBARO_REQUIRE_TOOL("unzip");
    addHistory(EditionCode::Tegiru,
               {u"2026/12/15"_s, u"山\uFFFE田\u0001"_s, u"\u001B[31m東京都\u0000"_s, u""_s, u""_s,
                u"03\uFFFF12345678"_s, u"0"_s, u"1"_s, u"品"_s, u""_s, u"0"_s});
    const QString file = m_dir.filePath(u"forbidden.xlsx"_s);
    QVERIFY(HistoryWorkbook::write(DataStore(QString(), m_members), EditionCode::Tegiru, {1}, file).ok);
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, file, u"xl/worksheets/sheet1.xml"_s});
    QVERIFY(unzip.waitForFinished());
    // The sheet is read once more here because sheetCells() stops at an XML error without
    // reporting it.
    QXmlStreamReader reader(unzip.readAllStandardOutput());
    // atEnd() is also true after an error, so the loop ends in either case and hasError() tells
    // which it was.
    while (!reader.atEnd())
        reader.readNext();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    // Only the contents matter here, so the cells are searched by value and not by reference.
    const QList<QString> values = sheetCells(file, nullptr).values();
    QVERIFY(values.contains(u"山田"_s));
    QVERIFY(values.contains(u"[31m東京都"_s));
    QVERIFY(values.contains(u"0312345678"_s));
}

void TestExport::workbookCancelledWritesNothing()
{
    {
        SqliteDatabase db(m_members);
        // One transaction around the inserts spares SQLite a commit for each of the 5,000 rows.
        db.exec(u"BEGIN"_s);
        for (int i = 0; i < 5000; ++i)
            db.exec(u"INSERT INTO sender (kind, namae1) VALUES (20, ?)"_s, {u"宛先%1"_s.arg(i)});
        db.exec(u"COMMIT"_s);
    }
    QVector<qint64> ids;
    for (qint64 id = 1; id <= 5000; ++id)
        ids.append(id);
    const QString file = m_dir.filePath(u"cancelled.xlsx"_s);
    int calls = 0;
    const ExportResult result = HistoryWorkbook::write(DataStore(QString(), m_members), EditionCode::Miroha,
                                                       ids, file, [&](qint64 done, qint64 total) {
                                                           ++calls;
                                                           // Returning false asks the export to stop, here once
                                                           // done reaches half the total plus 2000. That limit
                                                           // is below the total only while the total is above
                                                           // 4000, so the number of records cannot be cut down
                                                           // freely.
                                                           return done < total / 2 + 2000;
                                                       });
    QVERIFY(!result.ok);
    // Cancelling is reported apart from other failures: ok is false in both cases, and this flag
    // tells them apart.
    QVERIFY(result.cancelled);
    // Several reports must have come in, so the export was stopped on its way and not at the
    // start.
    QVERIFY(calls >= 3);
    QVERIFY(!QFile::exists(file));
}

void TestExport::workbookUnwritableTarget()
{
    const QString missing = m_dir.filePath(u"no-such-folder/history.xlsx"_s);
    const ExportResult result =
        HistoryWorkbook::write(DataStore(QString(), m_members), EditionCode::Miroha, {}, missing);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QDir::toNativeSeparators(missing)), qPrintable(result.message));
}

QTEST_GUILESS_MAIN(TestExport)
#include "TestExport.moc"
