/*
 * Tests the plain helper functions for SQL text and postal codes, and the table definitions.
 * ExecSql() creates and fills small databases, and QueryRows() and LookupZip() read them back as
 * lines in which a semicolon follows each field. Errors take two ways that the tests keep apart: a
 * statement that fails makes ExecSql() return false, while a file that cannot be opened, or a
 * failing query, throws DatabaseError. The last test compares the created tables with a written
 * list of columns.
 */
#include "base/TextSplit.h"
#include "store/CreateTables.h"
#include "store/DatabaseHelpers.h"
#include "store/SqliteDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// There is no init() here, so the tests share one folder and stay apart by using different file
// names. The rows of the schema test share their two files on purpose.
class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void queryRowsBuildsLines();
    void boundParametersAreNeverSql();
    void execSqlReportsFailureAsFalse();
    void lookupZip();
    void lookupZipInTheBuiltDirectory();
    void schemaMatchesTheFilesInUse_data();
    void schemaMatchesTheFilesInUse();

private:
    QTemporaryDir m_dir;
};

void TestDatabase::queryRowsBuildsLines()
{
    const QString db = m_dir.filePath(u"q.db3"_s);
    // ExecSql() creates the file when it is not there yet, so no set-up is needed.
    QVERIFY(ExecSql(db, u"CREATE TABLE t (a TEXT, b TEXT, n INTEGER)"_s));
    QVERIFY(ExecSql(db, u"INSERT INTO t VALUES ('x', 'y', 1), ('z', '', 2), (NULL, 'w', 3)"_s));
    // Each value is followed by a semicolon, the last one too. NULL and an empty text look the
    // same in a line: ('z', '') gives "z;;" and (NULL, 'w') gives ";w;". Column n exists to fix
    // the order, which SQL leaves open without ORDER BY.
    QCOMPARE(QueryRows(db, u"SELECT a, b FROM t ORDER BY n"_s), (QStringList{u"x;y;"_s, u"z;;"_s, u";w;"_s}));
    // The integer arrives as text, and a single column still ends in its semicolon.
    QCOMPARE(QueryRows(db, u"SELECT n FROM t WHERE a = ?"_s, {u"z"_s}), QStringList{u"2;"_s});
    // Errors reach the caller.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, QueryRows(db, u"SELECT * FROM missing"_s));
}

void TestDatabase::boundParametersAreNeverSql()
{
    const QString db = m_dir.filePath(u"b.db3"_s);
    QVERIFY(ExecSql(db, u"CREATE TABLE t (a TEXT)"_s));
    // Pasted between quotes, this text would end the literal and drop the table.
    const QString hostile = u"x'); DROP TABLE t; --"_s;
    QVERIFY(ExecSql(db, u"INSERT INTO t VALUES (?)"_s, {hostile}));
    // Proves two things at once: the table still exists, and the text was stored without any
    // change.
    QCOMPARE(QueryRows(db, u"SELECT a FROM t"_s), QStringList{hostile + u';'});
}

void TestDatabase::execSqlReportsFailureAsFalse()
{
    const QString db = m_dir.filePath(u"e.db3"_s);
    // The file itself can be opened, so an unknown table, like the syntax error below, counts as a
    // failed statement.
    QVERIFY(!ExecSql(db, u"INSERT INTO nothing VALUES (1)"_s));
    QVERIFY(!ExecSql(db, u"THIS IS NOT SQL"_s));
    // A file that cannot be opened is not a statement failure.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             ExecSql(m_dir.filePath(u"no/such/folder/x.db3"_s), u"SELECT 1"_s));
}

// Two places share one postal code, so a lookup returns a list with one line per place.
void TestDatabase::lookupZip()
{
    const QString zip = m_dir.filePath(u"zip.db3"_s);
    QVERIFY(ExecSql(zip, u"CREATE TABLE ZIPCODE (ZIP_CODE TEXT, AREA TEXT, CITY TEXT, LOCATION TEXT)"_s));
    QVERIFY(ExecSql(zip, u"INSERT INTO ZIPCODE VALUES ('4520961', '愛知県', '清須市', '春日'),"
                         " ('4520961', '愛知県', '清須市', '春日夢の森')"_s));
    const QueryResult lines = LookupZip(zip, u"4520961"_s);
    // A line has four fields: area, city, location and an empty fourth one, which explains the two
    // semicolons at the end.
    QCOMPARE(lines, (QStringList{u"愛知県;清須市;春日;;"_s, u"愛知県;清須市;春日夢の森;;"_s}));
    // Fields count from 1: field 3 is the location, and field 5 lies behind the last semicolon and
    // gives an empty text, not an error.
    QCOMPARE(SplitField(lines.at(1), 5), QString());
    QCOMPARE(SplitField(lines.at(1), 3), u"春日夢の森"_s);
    // An unknown code is a normal answer with no lines, unlike a missing directory file.
    QVERIFY(LookupZip(zip, u"0000000"_s).isEmpty());
    // A missing directory is an error and leaves no empty file behind.
    const QString missing = m_dir.filePath(u"missing.db3"_s);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, LookupZip(missing, u"1000001"_s));
    QVERIFY(!QFile::exists(missing));
}

void TestDatabase::lookupZipInTheBuiltDirectory()
{
    // The build must define OMBARO_PROGRAM_DIR as a string literal, which the compiler joins with
    // the rest of the path. The test needs the finished directory file at that place.
    const QString zip = QStringLiteral(OMBARO_PROGRAM_DIR "/databaseXe2/zipcode.db3");
    QCOMPARE(LookupZip(zip, u"1000001"_s), QStringList{u"東京都;千代田区;千代田;;"_s});
    SqliteDatabase db(zip, SqliteDatabase::Mode::ReadOnly);
    // A lower bound and not an exact number, so the directory may grow without a change here.
    QVERIFY(db.scalar(u"SELECT count(*) FROM ZIPCODE"_s).toInt() > 140000);
}

// Lists the columns of a table as name:type, separated by one space, in the order in which they
// are declared. A column that is added, moved or given another type must be changed here too.
void TestDatabase::schemaMatchesTheFilesInUse_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");
    // The compiler joins the adjacent pieces into one literal, and each piece but the last ends
    // with the space that separates two columns. Leaving it out would glue two entries together.
    QTest::newRow("address")
        << u"address"_s
        << u"ID:INTEGER KIND:INTEGER NAMAE1:VARCHAR (40) furigana1:varchar(40) namae2:varchar(40) "
           "furigana2:varchar(40) birth:date zipcode:varchar(7) area:varchar(20) city:varchar(60) "
           "location:varchar(60) building:varchar(60) tel:varchar(15) fax:varchar(15) keitai:varchar(15) "
           "email:varchar(60) imail:varchar(60) url:varchar(60) works:varchar(40) schoo:varchar(40) "
           "keisho:varchar(10) sex:integer club:varchar(40) class:varchar(20) admission:date lastuse:date "
           "userid:varchar(10) passwd:varchar(12) companyid:integer tagchr1:varchar(30) tagchr2:varchar(30) "
           "tagchr3:varchar(60) tagchr4:varchar(60) tagint1:integer tagint2:integer tagint3:integer "
           "tagint4:integer point1:integer point2:integer notes:varchar(200)"_s;
    // This table lies in the address file too. Its tagchr3 and tagchr4 are 30 wide, where those of
    // address have 60.
    QTest::newRow("company")
        << u"company"_s
        << u"ID:INTEGER NAMAE1:VARCHAR (60) NAMAE2:VARCHAR (60) ZIPCODE:VARCHAR(7) area:varchar(20) "
           "city:varchar(60) location:varchar(60) building:varchar(60) tel:varchar(15) fax:varchar(15) "
           "keitai:varchar(15) email:varchar(60) imail:varchar(60) url:varchar(60) works:varchar(40) "
           "tagchr1:varchar(30) tagchr2:varchar(30) tagchr3:varchar(30) tagchr4:varchar(30)"_s;
    // From this row on the tables belong to the members file. userid has no ID column beside it
    // here.
    QTest::newRow("memberitem")
        << u"memberitem"_s
        << u"userid:integer kind:integer companyID:integer uriage:integer itemname1:varchar(80) "
           "itemname2:varchar(80) itemname3:varchar(80) itemname4:varchar(80) itemname5:varchar(80) "
           "arrivedate:varchar(20) timeselect:varchar(20) daibiki:integer num:integer kg:integer "
           "charge:integer hoken:integer notes:varchar(80)"_s;
    QTest::newRow("sender")
        << u"sender"_s
        << u"ID:INTEGER orderid:varchar(15) senderdate:date kind:integer userid:varchar(20) "
           "namae1:varchar(20) furigana1:varchar(20) namae2:varchar(20) furigana2:varchar(20) "
           "zipcode:varchar(7) address1:varchar(80) address2:varchar(80) address3:varchar(80) "
           "tel:varchar(15) uriage:integer itemname1:varchar(80) itemname2:varchar(80) "
           "itemname3:varchar(80) itemname4:varchar(80) itemname5:varchar(80) arrivedate:varchar(20) "
           "timeselect:varchar(20) number:varchar(20) daibiki:integer num:integer kg:integer "
           "charge:integer hoken:integer notes:varchar(80) snamae1:varchar(20) szipcode:varchar(7) "
           "saddress1:varchar(80) saddress2:varchar(80) stel:varchar(15) sfax:varchar(15) "
           "snumber1:varchar(10) snumber2:varchar(10) snumber3:varchar(10) paynotes:varchar(100)"_s;
    QTest::newRow("items") << u"items"_s
                           << u"ID:INTEGER code:varchar(20) kind:varchar(60) namae:varchar(60) ci:varchar(6) "
                              "much1:integer much2:integer much3:integer notes:varchar(80)"_s;
    QTest::newRow("orderitem")
        << u"orderitem"_s
        << u"ID:INTEGER orderid:varchar(15) orderdate:date orderkind:integer userid:varchar(20) "
           "itemcode:varchar(20) itemkind:varchar(20) itemname:varchar(80) itemmany:integer "
           "itemmuch:integer itemci:varchar(6) senderkind:integer sendernumber:varchar(20) "
           "sendernotes:varchar(80) tagchr1:varchar(30) tagchr2:varchar(30) tagint1:integer "
           "tagint2:integer"_s;
    // The key is order_id with 10 characters, while sender and orderitem have orderid with 15; the
    // names are not interchangeable in statements.
    QTest::newRow("ordersheet")
        << u"ordersheet"_s
        << u"order_id:VARCHAR(10) orderdate:date kind:integer userid:varchar(20) namae1:varchar(20) "
           "furigana1:varchar(20) namae2:varchar(20) furigana2:varchar(20) zipcode:varchar(7) "
           "area:varchar(20) city:varchar(60) location:varchar(60) building:varchar(60) tel:varchar(15) "
           "email:varchar(60) snamae1:varchar(20) sfurigana1:varchar(20) snamae2:varchar(20) "
           "sfurigana2:varchar(20) szipcode:varchar(7) sarea:varchar(20) scity:varchar(60) "
           "slocation:varchar(60) sbuilding:varchar(60) stel:varchar(15) semail:varchar(60) "
           "uriage:integer pay:integer paydate:date paykind:integer paynotes:varchar(100) "
           "itemname1:varchar(80) itemname2:varchar(80) itemname3:varchar(80) itemname4:varchar(80) "
           "itemname5:varchar(80) arrivedate:varchar(20) timeselect:varchar(20) daibiki:integer "
           "charge:integer hoken:integer tagchr1:varchar(30) tagchr2:varchar(30) tagchr3:varchar(60) "
           "tagchr4:varchar(60) tagint1:integer tagint2:integer tagint3:integer tagint4:integer "
           "lastdate:date notes:varchar(100)"_s;
}

void TestDatabase::schemaMatchesTheFilesInUse()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    const QString address = m_dir.filePath(u"addressXe2.db3"_s);
    const QString members = m_dir.filePath(u"membersXe2.db3"_s);
    // The first row creates both files and the later rows reuse them, as the folder lasts for the
    // whole run. Checking one file is enough because the two are made together.
    if (!QFile::exists(address)) {
        CreateAddressTables(address);
        CreateMemberTables(members);
    }
    // Chooses the file by table name. A table added to the address file must be named here, or it
    // is looked for in the members file.
    const bool inAddress = table == u"address"_s || table == u"company"_s;
    SqliteDatabase db(inAddress ? address : members);
    QStringList actual;
    for (const QStringList &column : db.rows(u"SELECT name, type FROM pragma_table_info(?)"_s, {table}))
        actual.append(column.at(0) + u':' + column.at(1));
    // SQLite reports "integer" as "INTEGER"; everything else as declared.
    QCOMPARE(actual.join(u' ').toLower(), columns.toLower());
    // The comparison above ignores case, so the exact spelling of this column is checked in
    // sqlite_master, which keeps the text of the CREATE statement.
    if (table == u"address"_s)
        QVERIFY(db.scalar(u"SELECT sql FROM sqlite_master WHERE name = 'address'"_s)
                    .contains(u"NAMAE1 VARCHAR (40)"_s));
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "TestDatabase.moc"
