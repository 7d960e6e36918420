/*
 * Builds the tables of the two SQLite files, the address file and the members file. Each path
 * overload opens a connection for that one call and hands it to the overload taking a
 * SqliteDatabase, which looks up each table by name and runs its CREATE text only if it is absent.
 * The calls can therefore be repeated on a file in use. No table declares a foreign key, so the
 * order of creation is free and the database does not check links between tables.
 */
#include "store/CreateTables.h"

#include "store/SqliteDatabase.h"

using namespace Qt::StringLiterals;

namespace {

// Declared types are kept exactly as files already in use have them: readers rely on the
// column order, and other tools show these texts.
const QString kAddressTable = uR"(CREATE TABLE address (
ID INTEGER PRIMARY KEY AUTOINCREMENT, KIND INTEGER, NAMAE1 VARCHAR (40), furigana1 varchar(40),
namae2 varchar(40), furigana2 varchar(40), birth date, zipcode varchar(7), area varchar(20),
city varchar(60), location varchar(60), building varchar(60), tel varchar(15), fax varchar(15),
keitai varchar(15), email varchar(60), imail varchar(60), url varchar(60), works varchar(40),
schoo varchar(40), keisho varchar(10), sex integer, club varchar(40), class varchar(20),
admission date, lastuse date, userid varchar(10), passwd varchar(12), companyid integer,
tagchr1 varchar(30), tagchr2 varchar(30), tagchr3 varchar(60), tagchr4 varchar(60),
tagint1 integer, tagint2 integer, tagint3 integer, tagint4 integer, point1 integer,
point2 integer, notes varchar(200)))"_s;

// AUTOINCREMENT keeps SQLite from giving a deleted row's ID to a later row. SQLite does not
// enforce the VARCHAR lengths, but the text type matters: ZIPCODE keeps the leading zeros of
// 0012345, which an integer column would store as 12345.
const QString kCompanyTable = uR"(CREATE TABLE company (
ID INTEGER PRIMARY KEY AUTOINCREMENT, NAMAE1 VARCHAR (60), NAMAE2 VARCHAR (60), ZIPCODE VARCHAR(7),
area varchar(20), city varchar(60), location varchar(60), building varchar(60), tel varchar(15),
fax varchar(15), keitai varchar(15), email varchar(60), imail varchar(60), url varchar(60),
works varchar(40), tagchr1 varchar(30), tagchr2 varchar(30), tagchr3 varchar(30),
tagchr4 varchar(30)))"_s;

// The key is a text the caller supplies, and a second row with the same order_id is refused.
// Database::insert expects a key column named ID, so it does not fit this table.
const QString kOrdersheetTable = uR"(CREATE TABLE ordersheet (
order_id VARCHAR(10) PRIMARY KEY, orderdate date, kind integer, userid varchar(20),
namae1 varchar(20), furigana1 varchar(20), namae2 varchar(20), furigana2 varchar(20),
zipcode varchar(7), area varchar(20), city varchar(60), location varchar(60), building varchar(60),
tel varchar(15), email varchar(60), snamae1 varchar(20), sfurigana1 varchar(20), snamae2 varchar(20),
sfurigana2 varchar(20), szipcode varchar(7), sarea varchar(20), scity varchar(60),
slocation varchar(60), sbuilding varchar(60), stel varchar(15), semail varchar(60), uriage integer,
pay integer, paydate date, paykind integer, paynotes varchar(100), itemname1 varchar(80),
itemname2 varchar(80), itemname3 varchar(80), itemname4 varchar(80), itemname5 varchar(80),
arrivedate varchar(20), timeselect varchar(20), daibiki integer, charge integer, hoken integer,
tagchr1 varchar(30), tagchr2 varchar(30), tagchr3 varchar(60), tagchr4 varchar(60),
tagint1 integer, tagint2 integer, tagint3 integer, tagint4 integer, lastdate date,
notes varchar(100)))"_s;

// orderid has no unique rule here, so several rows may carry the same order; the key is ID.
const QString kSenderTable = uR"(CREATE TABLE sender (
ID INTEGER PRIMARY KEY AUTOINCREMENT, orderid varchar(15), senderdate date, kind integer,
userid varchar(20), namae1 varchar(20), furigana1 varchar(20), namae2 varchar(20),
furigana2 varchar(20), zipcode varchar(7), address1 varchar(80), address2 varchar(80),
address3 varchar(80), tel varchar(15), uriage integer, itemname1 varchar(80), itemname2 varchar(80),
itemname3 varchar(80), itemname4 varchar(80), itemname5 varchar(80), arrivedate varchar(20),
timeselect varchar(20), number varchar(20), daibiki integer, num integer, kg integer, charge integer,
hoken integer, notes varchar(80), snamae1 varchar(20), szipcode varchar(7), saddress1 varchar(80),
saddress2 varchar(80), stel varchar(15), sfax varchar(15), snumber1 varchar(10),
snumber2 varchar(10), snumber3 varchar(10), paynotes varchar(100)))"_s;

// orderid may not be NULL but may repeat: three items of one order are three rows with the same
// orderid and different IDs.
const QString kOrderitemTable = uR"(CREATE TABLE orderitem (
ID INTEGER PRIMARY KEY AUTOINCREMENT, orderid varchar(15) not null, orderdate date,
orderkind integer, userid varchar(20), itemcode varchar(20), itemkind varchar(20),
itemname varchar(80), itemmany integer, itemmuch integer, itemci varchar(6), senderkind integer,
sendernumber varchar(20), sendernotes varchar(80), tagchr1 varchar(30), tagchr2 varchar(30),
tagint1 integer, tagint2 integer))"_s;

const QString kItemsTable = uR"(CREATE TABLE items (
ID INTEGER PRIMARY KEY AUTOINCREMENT, code varchar(20), kind varchar(60), namae varchar(60),
ci varchar(6), much1 integer, much2 integer, much3 integer, notes varchar(80)))"_s;

// The key is the pair: (7, 1) and (7, 2) can stand side by side, while a second (7, 1) is refused.
// userid is an integer here but text in ordersheet, sender and orderitem, so 007 becomes 7 in this
// table and keeps its zeros in those.
const QString kMemberitemTable = uR"(CREATE TABLE memberitem (
userid integer, kind integer, companyID integer, uriage integer, itemname1 varchar(80),
itemname2 varchar(80), itemname3 varchar(80), itemname4 varchar(80), itemname5 varchar(80),
arrivedate varchar(20), timeselect varchar(20), daibiki integer, num integer, kg integer,
charge integer, hoken integer, notes varchar(80), PRIMARY KEY (userid, kind)))"_s;

void createIfMissing(SqliteDatabase &db, const QString &table, const QString &sql)
{
    if (!db.hasTable(table))
        db.exec(sql);
}

} // namespace

void CreateAddressTables(const QString &path)
{
    SqliteDatabase db(path);
    CreateAddressTables(db);
}

void CreateAddressTables(SqliteDatabase &db)
{
    createIfMissing(db, u"address"_s, kAddressTable);
    if (!db.hasTable(u"company"_s)) {
        // The seeding sits inside the check, so the four rows are added only along with a new
        // table, and a company deleted or renamed later does not come back on the next call. i
        // starts at 1 so that the number in each name matches the row's ID.
        db.exec(kCompanyTable);
        for (int i = 1; i <= 4; ++i)
            db.exec(u"INSERT INTO company(NAMAE1) VALUES(?)"_s, {u"会社名%1"_s.arg(i)});
    }
}

void CreateMemberTables(const QString &path)
{
    SqliteDatabase db(path);
    CreateMemberTables(db);
}

void CreateMemberTables(SqliteDatabase &db)
{
    createIfMissing(db, u"ordersheet"_s, kOrdersheetTable);
    createIfMissing(db, u"sender"_s, kSenderTable);
    createIfMissing(db, u"orderitem"_s, kOrderitemTable);
    createIfMissing(db, u"items"_s, kItemsTable);
    createIfMissing(db, u"memberitem"_s, kMemberitemTable);
}
