/*
 * Follows a CSV file from raw bytes to the files handed over to another program. CsvReader turns
 * bytes into a CsvTable of header cells and records, CsvGrid lays the table out in rows with one
 * assignment for each column, and CsvHandOver uses the assignments to build lines of fixed form
 * and writes them as code page 932. Most tests take their cases from a _data function and get
 * their table through parsed(). The folder m_dir is shared by several tests, so files of a fixed
 * name in it are written again for each case.
 */
#include "base/SettingsFileReader.h"
#include "exchange/CsvGrid.h"
#include "exchange/CsvHandOver.h"
#include "exchange/CsvReader.h"
#include "fixtures/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using Rows = QList<QStringList>;

class TestCsvReader : public QObject
{
    Q_OBJECT

private slots:
    void encodings_data();
    void encodings();
    void records_data();
    void records();
    void unreadable_data();
    void unreadable();
    void missingFileIsNamed();
    void oneWideLineCostsOnlyItself();
    void filesPastTheCapRefused();
    void gridRows_data();
    void gridRows();
    void handOverLines_data();
    void handOverLines();
    void rememberedAssignment_data();
    void rememberedAssignment();
    void assignmentFileRoundTrip();
    void toolArgument_data();
    void toolArgument();
    void folderChecks();

private:
    // Lives as long as the test object. Tests that need a folder without earlier files, such as
    // assignmentFileRoundTrip(), make their own.
    QTemporaryDir m_dir;
};

static QByteArray cp932(const QString &text)
{
    // Code page 932 is not among the encodings built into Qt, so this name has to be known to the
    // converter library behind it, such as ICU.
    QStringEncoder encoder("windows-31j");
    // encode() returns an object that does its work when converted. The return type forces the
    // conversion here, while the encoder still exists.
    return encoder.encode(text);
}

static CsvTable parsed(const QByteArray &bytes)
{
    CsvTable table;
    QString error;
    // A failure is only logged and the table stays empty, so the caller's comparison fails with
    // the reason printed above it.
    if (!CsvReader::parse(bytes, u"t.csv"_s, &table, &error))
        qWarning() << error;
    return table;
}

void TestCsvReader::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // One text in four encodings must give one and the same table. Two of the cases carry no byte
    // order mark, so the reader has to tell them apart by their content.
    const QString text = u"名前,電話\r\n山田 太郎,0120-000-111\r\n"_s;
    QTest::newRow("code page 932") << cp932(text);
    QTest::newRow("UTF-8") << text.toUtf8();
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // The explicit QByteArray converts the encoder's result, since the column type has to match
    // exactly.
    QTest::newRow("UTF-16 with BOM") << QByteArray(utf16.encode(text));
}

void TestCsvReader::encodings()
{
    QFETCH(QByteArray, bytes);
    const CsvTable table = parsed(bytes);
    // Also shows that the byte order mark is gone; otherwise it would be stuck to the first header
    // cell.
    QCOMPARE(table.headerCells, (QStringList{u"名前"_s, u"電話"_s}));
    QCOMPARE(table.records, (Rows{{u"山田 太郎"_s, u"0120-000-111"_s}}));
}

void TestCsvReader::records_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<Rows>("records");
    QTest::newRow("quoted comma") << QByteArray("a,b\n\"x,y\",z\n") << QStringList{u"a"_s, u"b"_s}
                                  << Rows{{u"x,y"_s, u"z"_s}};
    // The three quotes at the end are one doubled quote, which gives a quote character, and the
    // one that closes the value.
    QTest::newRow("doubled quote") << QByteArray("a\n\"say \"\"hi\"\"\"\n") << QStringList{u"a"_s}
                                   << Rows{{u"say \"hi\""_s}};
    // Inside quotes CR LF belongs to the value and is kept as it is, not turned into LF.
    QTest::newRow("line break inside quotes")
        << QByteArray("a,b\r\n\"line1\r\nline2\",z\r\n") << QStringList{u"a"_s, u"b"_s}
        << Rows{{u"line1\r\nline2"_s, u"z"_s}};
    // The last record counts even though no line break follows it.
    QTest::newRow("LF only") << QByteArray("a,b\nc,d") << QStringList{u"a"_s, u"b"_s}
                             << Rows{{u"c"_s, u"d"_s}};
    QTest::newRow("CR only") << QByteArray("a,b\rc,d\r") << QStringList{u"a"_s, u"b"_s}
                             << Rows{{u"c"_s, u"d"_s}};
    // A line with nothing on it is no record, unlike the line holding a single comma further down,
    // which gives two empty values.
    QTest::newRow("blank lines skipped")
        << QByteArray("a\n\n\nb\r\n\r\nc\n") << QStringList{u"a"_s} << Rows{{u"b"_s}, {u"c"_s}};
    // Leading zeros and outer blanks survive, because no value is read as a number or trimmed.
    QTest::newRow("values stay text")
        << QByteArray("tel,zip\n0120123456, 0010001 \n") << QStringList{u"tel"_s, u"zip"_s}
        << Rows{{u"0120123456"_s, u" 0010001 "_s}};
    // The longest record sets the width: the header is filled up to four cells, while the short
    // record keeps its single value and is not padded.
    QTest::newRow("ragged rows widen the table")
        << QByteArray("a,b\n1\n1,2,3,4\n") << QStringList{u"a"_s, u"b"_s, QString(), QString()}
        << Rows{{u"1"_s}, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}};
    QTest::newRow("empty header cells")
        << QByteArray(",b,\n1,2,3\n") << QStringList{QString(), u"b"_s, QString()}
        << Rows{{u"1"_s, u"2"_s, u"3"_s}};
    QTest::newRow("header only") << QByteArray("a,b\r\n") << QStringList{u"a"_s, u"b"_s} << Rows{};
    // A quote opens a quoted value only at the start of that value; later on it is an ordinary
    // character.
    QTest::newRow("quote inside an unquoted value is text")
        << QByteArray("a\n12\"3\n") << QStringList{u"a"_s} << Rows{{u"12\"3"_s}};
    // Once the quote is closed, further text up to the comma is added to the value: x and y give
    // xy.
    QTest::newRow("text after a closing quote is kept")
        << QByteArray("a,b\n\"x\"y,z\n") << QStringList{u"a"_s, u"b"_s} << Rows{{u"xy"_s, u"z"_s}};
    QTest::newRow("empty quoted values")
        << QByteArray("a,b\n\"\",\"\"\n") << QStringList{u"a"_s, u"b"_s} << Rows{{QString(), QString()}};
    QTest::newRow("a line of commas is a record")
        << QByteArray("a,b\n,\n") << QStringList{u"a"_s, u"b"_s} << Rows{{QString(), QString()}};
}

void TestCsvReader::records()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, header);
    QFETCH(Rows, records);
    const CsvTable table = parsed(bytes);
    QCOMPARE(table.headerCells, header);
    QCOMPARE(table.records, records);
}

void TestCsvReader::unreadable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << u"CSVファイル「t.csv」は空です。"_s;
    // Blank lines are skipped, so nothing is left and the message is the same as for a file of no
    // bytes.
    QTest::newRow("only line breaks") << QByteArray("\r\n\n\r") << u"CSVファイル「t.csv」は空です。"_s;
    QTest::newRow("binary")
        << QByteArray("PK\x03\x04\x00\x00\x08\x00", 8)
        << u"「t.csv」は CSV ファイルとして読めません(文字データではないか、UTF-8 でも Shift_JIS でもありません)。"_s;
    // 0x81 cannot begin a character in UTF-8, and in code page 932 it needs a second byte, which
    // 0x20 cannot be.
    QTest::newRow("neither UTF-8 nor code page 932")
        << QByteArray("a,\x81\x20\xFD\n")
        << u"「t.csv」は CSV ファイルとして読めません(文字データではないか、UTF-8 でも Shift_JIS でもありません)。"_s;
    QTest::newRow("open quote") << QByteArray("a,b\n1,2\n\"3,4\n5,6\n")
                                << u"CSVファイル「t.csv」の 3 行目で始まる引用符(\")が閉じられていません。"_s;
}

void TestCsvReader::unreadable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    CsvTable table;
    // Filled beforehand to show that a failed parse leaves the caller's table alone.
    table.headerCells = {u"kept"_s};
    QString error;
    QVERIFY(!CsvReader::parse(bytes, u"t.csv"_s, &table, &error));
    QCOMPARE(error, message);
    // What the caller held stays.
    QCOMPARE(table.headerCells, QStringList{u"kept"_s});
}

void TestCsvReader::missingFileIsNamed()
{
    CsvTable table;
    QString error;
    QVERIFY(!CsvReader::readFile(m_dir.filePath(u"顧客.csv"_s), &table, &error));
    // The message begins with the bare file name, without the folder.
    QVERIFY2(error.startsWith(u"CSVファイル「顧客.csv」を開けません。"_s), qPrintable(error));
}

// A header of 3,000 names over 3,000 one-value lines: the table holds the values the file has,
// not 3,000 x 3,000 cells; the missing ones still read as empty.
void TestCsvReader::oneWideLineCostsOnlyItself()
{
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += "c" + QByteArray::number(i) + (i + 1 < 3000 ? "," : "\n");
    for (int i = 0; i < 3000; ++i)
        bytes += QByteArray::number(i) + "\n";
    const CsvTable table = parsed(bytes);
    QCOMPARE(table.columnCount(), 3000);
    QCOMPARE(table.records.size(), 3000);
    qsizetype cells = 0;
    for (const QStringList &record : table.records)
        cells += record.size();
    // One value for each record: 3,000 in total, where padding to the header's width would give
    // 9,000,000.
    QCOMPARE(cells, 3000);
    QCOMPARE(table.value(2999, 0), u"2999"_s);
    QCOMPARE(table.value(2999, 2999), QString());
    const CsvGrid grid(table, true);
    // The grid has one row above the data, so record 2999 of the table is row 3000 here.
    QCOMPARE(grid.value(3000, 0), u"2999"_s);
    QCOMPARE(grid.value(3000, 1500), QString());
}

// A file past the cap is refused before it is read, with its size and the cap named.
void TestCsvReader::filesPastTheCapRefused()
{
    const QString path = m_dir.filePath(u"大きい.csv"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte over the cap is the smallest size that must be refused. resize() sets the size
    // without the test having to write the content.
    QVERIFY(file.resize(SettingsFileReader::kCsvCap + 1));
    file.close();
    CsvTable table;
    QString error;
    QVERIFY(!CsvReader::readFile(path, &table, &error));
    QVERIFY2(error.contains(u"大きい.csv"_s) && error.contains(u"上限 32 MB"_s), qPrintable(error));
}

void TestCsvReader::gridRows_data()
{
    QTest::addColumn<bool>("header");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("labels");
    // A first line of names, one of them empty, and three records.
    QTest::newRow("first line is a header")
        << true << Rows{{u"1"_s, u"a"_s}, {u"2"_s, u"b"_s}, {u"3"_s, u"c"_s}, {QString(), QString()}}
        << QStringList{u"1"_s, u"2"_s, u"3"_s, QString()};
    // The first data row has no label here, and the labels after it start at 2.
    QTest::newRow("first line is data")
        << false << Rows{{u"no"_s, QString()}, {u"1"_s, u"a"_s}, {u"2"_s, u"b"_s}, {u"3"_s, u"c"_s}}
        << QStringList{QString(), u"2"_s, u"3"_s, u"4"_s};
}

void TestCsvReader::gridRows()
{
    QFETCH(bool, header);
    QFETCH(Rows, rows);
    QFETCH(QStringList, labels);
    const CsvGrid grid(parsed("no,\n1,a\n2,b\n3,c\n"), header);
    QCOMPARE(grid.rowCount(), 5);
    QCOMPARE(grid.assignment(), (QStringList{u"取り込まない"_s, u"取り込まない"_s}));
    // Data begins at grid row 1, while the expected lists begin at 0, hence row - 1.
    for (int row = 1; row < grid.rowCount(); ++row) {
        QCOMPARE(QStringList({grid.value(row, 0), grid.value(row, 1)}), rows.at(row - 1));
        QCOMPARE(grid.rowLabel(row), labels.at(row - 1));
    }
}

void TestCsvReader::handOverLines_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QStringList>("assignment");
    QTest::addColumn<QStringList>("lines");
    // Fourteen items, each ended by a comma, and all of them empty. With a header the grid's empty
    // last row produces such a line too.
    const QString commas = u",,,,,,,,,,,,,,"_s;
    QTest::newRow("header: last line is empty")
        << QByteArray("name,zip\nA,100\nB,200\nC,300\n") << true << QStringList{u"名前1"_s, u"郵便番号"_s}
        << QStringList{u"A,,100,,,,,,,,,,,,"_s, u"B,,200,,,,,,,,,,,,"_s, u"C,,300,,,,,,,,,,,,"_s, commas};
    QTest::newRow("no header: first line is data")
        << QByteArray("name,zip\nA,100\nB,200\nC,300\n") << false << QStringList{u"名前1"_s, u"郵便番号"_s}
        << QStringList{u"name,,zip,,,,,,,,,,,,"_s, u"A,,100,,,,,,,,,,,,"_s, u"B,,200,,,,,,,,,,,,"_s,
                       u"C,,300,,,,,,,,,,,,"_s};
    // The lines have no quoting, so a comma within a value has to go: 1,234 becomes 1234. CR LF
    // counts as one break and gives one blank, as does the single LF.
    QTest::newRow("commas removed, line breaks become blanks")
        << QByteArray("n,memo\nA,\"1,234\r\n2F\nx\"\n") << true << QStringList{u"名前1"_s, u"備考"_s}
        << QStringList{u"A,,,,,,,,1234 2F x,,,,,,"_s, commas};
    // Only the control character itself is dropped, so the rest of an escape sequence stays as
    // [31m. The bytes EF BF BE are U+FFFE, which is dropped as well.
    QTest::newRow("control characters dropped, a tab becomes a blank")
        << QByteArray("n,memo\n\x1b[31mA\x7f,\"x\ty\x01\xef\xbf\xbe\"\n") << true
        << QStringList{u"名前1"_s, u"備考"_s} << QStringList{u"[31mA,,,,,,,,x y,,,,,,"_s, commas};
    // Two columns share one item. The value of the later column is kept and the two are not
    // joined.
    QTest::newRow("the rightmost column wins")
        << QByteArray("t1,t2\n03-1,090-2\n") << true << QStringList{u"電話番号"_s, u"電話番号"_s}
        << QStringList{u",,,,,,,090-2,,,,,,,"_s, commas};
    QTest::newRow("nothing assigned")
        << QByteArray("a,b\n1,2\n3,4\n") << true << QStringList{u"取り込まない"_s, u"取り込まない"_s}
        << QStringList{commas, commas, commas};
    // Fixes the order of the fourteen items in a line. Without a header there is one line and no
    // empty one after it.
    QTest::newRow("every item in order")
        << QByteArray("1,2,3,4,5,6,7,8,9,10,11,12,13,14\n") << false << QStringList{u"名前1"_s,
                                                                                    u"名前2"_s,
                                                                                    u"郵便番号"_s,
                                                                                    u"都道府県"_s,
                                                                                    u"市区町村"_s,
                                                                                    u"番地"_s,
                                                                                    u"ビル・マンション"_s,
                                                                                    u"電話番号"_s,
                                                                                    u"備考"_s,
                                                                                    u"金額"_s,
                                                                                    u"品名1"_s,
                                                                                    u"品名2"_s,
                                                                                    u"品名3"_s,
                                                                                    u"品名4"_s}
        << QStringList{u"1,2,3,4,5,6,7,8,9,10,11,12,13,14,"_s};
}

void TestCsvReader::handOverLines()
{
    QFETCH(QByteArray, csv);
    QFETCH(bool, header);
    QFETCH(QStringList, assignment);
    QFETCH(QStringList, lines);
    CsvGrid grid(parsed(csv), header);
    for (int column = 0; column < assignment.size(); ++column)
        grid.setAssignment(column, assignment.at(column));
    const QStringList result = CsvHandOver::lines(grid);
    QCOMPARE(result, lines);
    // The item is known by its position alone, so one comma more or less would shift the values
    // behind it.
    for (const QString &line : result)
        QCOMPARE(line.count(u','), 14);

    // Written as code page 932 with CR LF.
    QString error;
    // The target has a fixed name inside the folder and is replaced for each case.
    QVERIFY(CsvHandOver::writeImportFile(m_dir.path(), result, &error));
    QFile file(QDir(m_dir.path()).filePath(u"csvImport.tmp"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), cp932(lines.join(u"\r\n"_s) + u"\r\n"_s));
}

void TestCsvReader::rememberedAssignment_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("expected");
    const QString skip = u"取り込まない"_s;
    // Remembered entries are applied by position, and those beyond the last column are ignored.
    QTest::newRow("three columns take three of five")
        << QByteArray("a,b,c\n") << QStringList{u"名前1"_s, u"名前2"_s, u"郵便番号"_s};
    // The fourth column gets an unknown entry, and columns six and seven have none. All three end
    // up as not imported, the state in which a new grid starts.
    QTest::newRow("seven columns keep the last two")
        << QByteArray("a,b,c,d,e,f,g\n")
        << QStringList{u"名前1"_s, u"名前2"_s, u"郵便番号"_s, skip, u"電話番号"_s, skip, skip};
}

void TestCsvReader::rememberedAssignment()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, expected);
    CsvGrid grid(parsed(csv), true);
    // The fourth entry is not one of the fifteen: it counts as "取り込まない".
    grid.applyRememberedAssignment({u"名前1"_s, u"名前2"_s, u"郵便番号"_s, u"住所"_s, u"電話番号"_s});
    QCOMPARE(grid.assignment(), expected);
}

void TestCsvReader::assignmentFileRoundTrip()
{
    QTemporaryDir dir;
    QStringList entries;
    // Nothing has been written to the new folder yet, and reading reports that by returning false.
    QVERIFY(!CsvHandOver::readAssignment(dir.path(), &entries));
    const QStringList written = {u"名前1"_s, u"取り込まない"_s, u"ビル・マンション"_s};
    QString error;
    QVERIFY(CsvHandOver::writeAssignment(dir.path(), written, &error));
    QFile file(QDir(dir.path()).filePath(u"csvHeader.tmp"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A comma follows the last entry as well. Reading must not turn it into a fourth, empty entry.
    QCOMPARE(file.readAll(), cp932(u"名前1,取り込まない,ビル・マンション,\r\n"_s));
    QVERIFY(CsvHandOver::readAssignment(dir.path(), &entries));
    QCOMPARE(entries, written);
}

// The argument has the form "folder,code," and a part counts only when its own comma follows.
// Hence "/x/conf,30" gives the folder but code 0, and "/x/conf" alone gives neither.
void TestCsvReader::toolArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("code");
    QTest::newRow("both") << u"/data/ombaro/miroha/conf,20,"_s << u"/data/ombaro/miroha/conf"_s << 20;
    QTest::newRow("no code") << u"/x/conf,"_s << u"/x/conf"_s << 0;
    QTest::newRow("code not ended by a comma") << u"/x/conf,30"_s << u"/x/conf"_s << 0;
    QTest::newRow("code not a number") << u"/x/conf,ab,"_s << u"/x/conf"_s << 0;
    QTest::newRow("nothing") << QString() << QString() << 0;
    QTest::newRow("folder without its comma") << u"/x/conf"_s << QString() << 0;
}

void TestCsvReader::toolArgument()
{
    QFETCH(QString, argument);
    QFETCH(QString, folder);
    QFETCH(int, code);
    const CsvHandOver::ToolArgument parsedArgument = CsvHandOver::parseToolArgument(argument);
    QCOMPARE(parsedArgument.folder, folder);
    QCOMPARE(parsedArgument.editionCode, code);
    // The way back: the folder is put in as it is, with its blank and without quotes.
    QCOMPARE(CsvHandOver::toolArgument(u"/a b/conf"_s, 40), u"/a b/conf,40,"_s);
}

void TestCsvReader::folderChecks()
{
    QString error;
    QVERIFY(CsvHandOver::checkFolder(m_dir.path(), &error));
    QVERIFY(!CsvHandOver::checkFolder(QString(), &error));
    QVERIFY(error.contains(u"指定されていません"_s));
    QVERIFY(!CsvHandOver::checkFolder(m_dir.filePath(u"missing"_s), &error));
    QVERIFY(error.contains(u"ありません"_s));
    // A comma ends the folder in the tool argument, so a folder with one in its name could not be
    // handed over.
    const QString comma = m_dir.filePath(u"a,b"_s);
    QVERIFY(QDir().mkpath(comma));
    QVERIFY(!CsvHandOver::checkFolder(comma, &error));
    QVERIFY(error.contains(u"「,」"_s));
    const QString readOnly = m_dir.filePath(u"ro"_s);
    QVERIFY(QDir().mkpath(readOnly));
    // Read and search rights without the right to write, so the folder exists and can be entered
    // but takes no new file.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    // Refused to its owner, an ordinary user (the superuser may write anywhere).
    const bool refused =
        Unprivileged::run({QFile::encodeName(m_dir.path()), QFile::encodeName(readOnly)}, [&] {
            // The lambda returns a bool and the check stands outside, because QVERIFY cannot be
            // used in a function that returns a value.
            QString message;
            return !CsvHandOver::checkFolder(readOnly, &message) && message.contains(u"書き込めません"_s);
        });
    QVERIFY(refused);
}

QTEST_GUILESS_MAIN(TestCsvReader)
#include "TestCsvReader.moc"
