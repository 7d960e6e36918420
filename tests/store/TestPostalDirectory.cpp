/*
 * Checks the postal-code search against the directory file that comes with the program, and
 * against a plain copy of its table as a reference. A search text is normalised first, then
 * matched against code, prefecture, city and town joined together; the result carries the total of
 * matches and the rows up to a limit. Indexed and plain searches must agree in number and order,
 * and the total must equal a count made directly in SQL. initTestCase prepares both files once,
 * and the tests after it only read them.
 */
#include "store/PostalDirectory.h"
#include "store/SqliteDatabase.h"

#include <QDir>
#include <QLocale>

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

// The postal-code guide's search over the built directory, and the same search over a copy
// without its trigram index: both must find the same rows.
class TestPostalDirectory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void normalise_data();
    void normalise();
    void searchMatchesTheScan_data();
    void searchMatchesTheScan();
    void emptySearchFindsNothing();
    void capKeepsTheCount();
    void exactPrefectureAndCityFirst_data();
    void exactPrefectureAndCityFirst();
    void patternIsBoundNotSql();
    void lookupByCode();
    void missingDirectory();

private:
    QTemporaryDir m_dir;
    // The program's own directory file, with its index.
    QString m_built;
    // The copy without an index, where a search has to go through the table.
    QString m_plain;
};

void TestPostalDirectory::initTestCase()
{
    // The program's directory is compiled in through a macro, so the test finds the file whatever
    // its working directory is.
    m_built = QDir(QStringLiteral(OMBARO_PROGRAM_DIR)).filePath(u"databaseXe2/zipcode.db3"_s);
    // If the file is absent, Qt Test runs none of the test functions, so this one message stands
    // for them all.
    QVERIFY2(PostalDirectory(m_built).exists(), qPrintable(m_built));
    m_plain = m_dir.filePath(u"plain.db3"_s);
    SqliteDatabase plain(m_plain);
    // The path is bound as a parameter, so a quote character in it cannot break the statement.
    plain.exec(u"ATTACH DATABASE ? AS built"_s, {m_built});
    // CREATE TABLE AS SELECT copies columns and rows but no indexes, which is what makes this copy
    // the slow reference.
    plain.exec(u"CREATE TABLE ZIPCODE AS SELECT * FROM built.ZIPCODE"_s);
}

// Pairs of typed text and the form that is searched for. Full-width digits become plain ones, and
// the postal mark and blanks are dropped.
void TestPostalDirectory::normalise_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("wanted");
    QTest::newRow("digits") << u"1000005"_s << u"1000005"_s;
    QTest::newRow("full width with mark") << u"〒１００－０００５"_s << u"1000005"_s;
    QTest::newRow("blanks and dash") << u" 100 - 0005 "_s << u"1000005"_s;
    QTest::newRow("ideographic blank") << u"100\u30000005"_s << u"1000005"_s;
    QTest::newRow("three digits") << u"〒100"_s << u"100"_s;
    QTest::newRow("town") << u" 丸の内 "_s << u"丸の内"_s;
    // The digit does not turn the text into a postal code; it is searched as it stands.
    QTest::newRow("town with digits") << u"丸の内1"_s << u"丸の内1"_s;
    QTest::newRow("only the mark") << u"〒"_s << QString();
    // A dash goes away between the digits of a code, as in "100 - 0005", but stays when there is
    // no code around it. So this is a search for a dash, whereas the mark alone leaves an empty
    // text.
    QTest::newRow("only a dash") << u"-"_s << u"-"_s;
}

void TestPostalDirectory::normalise()
{
    QFETCH(QString, text);
    QFETCH(QString, wanted);
    QCOMPARE(PostalDirectory::normalise(text), wanted);
}

void TestPostalDirectory::searchMatchesTheScan_data()
{
    QTest::addColumn<QString>("text");
    // A lower bound for the matches. Without it two searches that both find nothing would agree
    // and pass.
    QTest::addColumn<int>("atLeast");
    QTest::newRow("town") << u"丸の内"_s << 10;
    // City and town are separate columns, so this matches only because they are joined before
    // searching.
    QTest::newRow("across columns") << u"千代田区丸の内"_s << 1;
    // Shorter than the three characters a trigram index works with, so the result must come out
    // right without its help.
    QTest::newRow("two characters") << u"銀座"_s << 10;
    QTest::newRow("postal code") << u"〒100-0005"_s << 1;
    QTest::newRow("code start") << u"1000"_s << 10;
    QTest::newRow("prefecture and city") << u"北海道札幌市"_s << 100;
}

void TestPostalDirectory::searchMatchesTheScan()
{
    QFETCH(QString, text);
    QFETCH(int, atLeast);
    // The limit is far above the default cap, so that whole result lists are compared and not just
    // their first page.
    const PostalDirectory::Result indexed = PostalDirectory(m_built).search(text, 100000);
    const PostalDirectory::Result scanned = PostalDirectory(m_plain).search(text, 100000);
    QVERIFY2(indexed.total >= atLeast, qPrintable(QString::number(indexed.total)));
    QCOMPARE(indexed.total, scanned.total);
    QCOMPARE(indexed.rows.size(), scanned.rows.size());
    // Compared index by index, so both searches must return the same order too. The size check
    // above keeps scanned.rows.at(i) in range.
    for (qsizetype i = 0; i < indexed.rows.size(); ++i) {
        QCOMPARE(indexed.rows.at(i).zip, scanned.rows.at(i).zip);
        QCOMPARE(indexed.rows.at(i).town, scanned.rows.at(i).town);
    }
    const QString wanted = PostalDirectory::normalise(text);
    // Every row whose joined text holds the text is counted, as the file itself counts them.
    const QString counted = SqliteDatabase(m_plain).scalar(
        u"SELECT count(*) FROM ZIPCODE WHERE length(ZIP_CODE) = 7 AND"
        " instr(ifnull(ZIP_CODE, '') || ifnull(AREA, '') || ifnull(CITY, '') ||"
        " ifnull(LOCATION, ''), ?) > 0"_s,
        {wanted});
    QCOMPARE(QString::number(indexed.total), counted);
    for (const PostalRow &row : indexed.rows) {
        QCOMPARE(row.zip.size(), 7);
        // Joined in the same order as in the statement above; another order would miss matches
        // that cross a column boundary.
        QVERIFY((row.zip + row.prefecture + row.city + row.town).contains(wanted));
    }
}

// All three texts normalise to nothing. An empty text is contained in any row, so the search has
// to stop short of matching instead of returning the whole directory.
void TestPostalDirectory::emptySearchFindsNothing()
{
    for (const QString &text : {QString(), u"  "_s, u"〒"_s}) {
        const PostalDirectory::Result result = PostalDirectory(m_built).search(text);
        QCOMPARE(result.total, 0);
        QVERIFY(result.rows.isEmpty());
    }
}

// The cap limits the rows returned, not the total. countText therefore has two forms: total and
// shown number when rows were cut off, or just the total when all are there.
void TestPostalDirectory::capKeepsTheCount()
{
    const PostalDirectory::Result result = PostalDirectory(m_built).search(u"北海道"_s);
    QCOMPARE(result.rows.size(), PostalDirectory::kRowCap);
    QVERIFY(result.total > 5000);
    QCOMPARE(PostalDirectory::countText(result),
             u"%1 件中 500 件を表示"_s.arg(QLocale(QLocale::Japanese).toString(result.total)));
    // The total is above 5000, so Japanese number formatting must put in a comma, as in 5,001.
    QVERIFY(PostalDirectory::countText(result).contains(u','));
    const PostalDirectory::Result few = PostalDirectory(m_built).search(u"1000005"_s);
    QCOMPARE(PostalDirectory::countText(few), u"%1 件"_s.arg(few.total));
}

void TestPostalDirectory::exactPrefectureAndCityFirst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prefecture");      // of the rows that come first
    QTest::addColumn<QString>("cityStart");       // their city begins with it ("" any)
    QTest::addColumn<QString>("laterPrefecture"); // rows of it come only after those
    // The text also occurs inside 東京都, as its second and third characters. Those rows do match,
    // but must come after the ones whose prefecture begins with it.
    QTest::newRow("京都: 京都府 before 東京都") << u"京都"_s << u"京都府"_s << QString() << u"東京都"_s;
    QTest::newRow("京都府") << u"京都府"_s << u"京都府"_s << QString() << QString();
    QTest::newRow("札幌: the city") << u"札幌"_s << u"北海道"_s << u"札幌市"_s << QString();
    QTest::newRow("大阪市") << u"大阪市"_s << u"大阪府"_s << u"大阪市"_s << QString();
}

// Takes the full result, measures the block of best rows at its top, and checks that no such row
// turns up further down.
void TestPostalDirectory::exactPrefectureAndCityFirst()
{
    QFETCH(QString, text);
    QFETCH(QString, prefecture);
    QFETCH(QString, cityStart);
    QFETCH(QString, laterPrefecture);
    const PostalDirectory::Result all = PostalDirectory(m_built).search(text, 1000000);
    QVERIFY(!all.rows.isEmpty());
    QCOMPARE(all.rows.first().prefecture, prefecture);
    // An empty cityStart accepts any city, since startsWith is true for an empty text.
    QVERIFY(all.rows.first().city.startsWith(cityStart));
    // The best rows form one block at the top, in directory order.
    qsizetype best = 0;
    // Afterwards best is the length of the leading block and also the index of the first row
    // behind it. With 3 matching rows on top it is 3.
    while (best < all.rows.size() && all.rows.at(best).prefecture == prefecture &&
           all.rows.at(best).city.startsWith(cityStart))
        ++best;
    for (qsizetype i = best; i < all.rows.size(); ++i) {
        const PostalRow &row = all.rows.at(i);
        QVERIFY2(!(row.prefecture == prefecture && row.city.startsWith(cityStart)),
                 qPrintable(row.zip + row.prefecture + row.city));
    }
    if (!laterPrefecture.isEmpty()) {
        // Rows must remain behind the block; the next check then looks for the later prefecture
        // among those alone.
        QVERIFY(best < all.rows.size());
        QVERIFY(std::any_of(all.rows.begin() + best, all.rows.end(),
                            [&](const PostalRow &row) { return row.prefecture == laterPrefecture; }));
    }
    // The first page shows them: a broad search is not a list of another prefecture.
    const PostalDirectory::Result page = PostalDirectory(m_built).search(text);
    // The same search with the default cap: the total is unaffected by the limit, and ordering
    // comes before cutting, so the first row is the same.
    QCOMPARE(page.total, all.total);
    QCOMPARE(page.rows.first().zip, all.rows.first().zip);
}

void TestPostalDirectory::patternIsBoundNotSql()
{
    // Run on both files, so that the indexed and the plain search are covered alike. Taken as SQL,
    // the text would hold for all rows; as a bound value it is an odd place name that nothing
    // contains.
    for (const QString &path : {m_built, m_plain}) {
        const PostalDirectory::Result result = PostalDirectory(path).search(u"丸の内' OR '1'='1"_s);
        QCOMPARE(result.total, 0);
    }
}

// Looks up a complete seven-digit code. An unknown code gives an empty list, not an error.
void TestPostalDirectory::lookupByCode()
{
    const QList<PostalRow> rows = PostalDirectory(m_built).lookup(u"1000005"_s);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().prefecture, u"東京都"_s);
    QCOMPARE(rows.first().city, u"千代田区"_s);
    QCOMPARE(rows.first().town, u"丸の内"_s);
    QVERIFY(PostalDirectory(m_built).lookup(u"0000000"_s).isEmpty());
}

void TestPostalDirectory::missingDirectory()
{
    // Constructing it for an absent file does not throw. exists reports the absence, and search
    // raises a DatabaseError that the caller has to catch.
    const PostalDirectory missing(m_dir.filePath(u"none.db3"_s));
    QVERIFY(!missing.exists());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, missing.search(u"丸の内"_s));
    // Read-only: the failed search leaves no empty file behind.
    QVERIFY(!missing.exists());
}

QTEST_GUILESS_MAIN(TestPostalDirectory)
#include "TestPostalDirectory.moc"
