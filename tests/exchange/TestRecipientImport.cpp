/*
 * Checks the import of recipient hand-over lines into two SQLite files, one with the address
 * entries and one with their details. Some tests feed rows of sample data to single helpers of
 * RecipientImport: splitting, cleaning and length checks. The others build lines with line(),
 * import them into the fresh pair of files that init() made, and read the tables back with rows().
 * Results are compared as text, so an ID reads "1", and a QString() in an expected row matches an
 * empty value. Tests that need earlier content write it straight into the files before importing.
 */
#include "exchange/RecipientImport.h"
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// A hand-over line from its fourteen fields.
static QString line(const QStringList &fields)
{
    // The resize pads a short list with empty fields and would cut a longer one to fourteen. With
    // the comma added after the join a line holds fourteen commas: line({}) is nothing but those.
    // Nothing is quoted, so a comma inside a value would shift the fields after it.
    QStringList all = fields;
    all.resize(14);
    return all.join(u',') + u',';
}

class TestRecipientImport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and before each row of a data-driven one, so no
    // test sees entries left by another.
    void init();
    // Qt Test pairs a slot with its _data slot by name alone: this one fills the table that
    // prefectureSplit() then runs through row by row. Rename both together.
    void prefectureSplit_data();
    void prefectureSplit();
    void postalCode_data();
    void postalCode();
    void telephone_data();
    void telephone();
    void telephonesCleanedAndNamed();
    void lengthChecks_data();
    void lengthChecks();
    void importsEntriesAndDetails();
    void overLongLineImportsNothing();
    void answerNoUpdatesTheExistingEntry();
    void answerYesAddsAndDetailsGoToTheNewEntry();
    void sameNamesTwiceInOneFile();
    void amountColumnsPerEdition_data();
    void amountColumnsPerEdition();
    void cancelImportsNothing();
    void databaseFailureImportsNothing();
    void damagedMembersFileIsNamed();
    void senderDefaultsToTheFirstRealOne();

private:
    QList<QStringList> rows(const QString &db, const QString &sql);
    // The defaults suit most tests; asNew stands for the user's answer about names already in the
    // book: false reuses the entry found, true adds another.
    RecipientImport::Result run(const QStringList &lines, bool asNew, int edition = 20);

    // One test object serves the whole run, so init() replaces this pointer; destroying the old
    // QTemporaryDir deletes its folder with both database files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_address;
    QString m_members;
};

void TestRecipientImport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_address = m_dir->filePath(u"addressXe2.db3"_s);
    m_members = m_dir->filePath(u"membersXe2.db3"_s);
    CreateAddressTables(m_address);
    CreateMemberTables(m_members);
}

QList<QStringList> TestRecipientImport::rows(const QString &db, const QString &sql)
{
    SqliteDatabase database(db);
    return database.rows(sql);
}

RecipientImport::Result TestRecipientImport::run(const QStringList &lines, bool asNew, int edition)
{
    RecipientImport::Options options;
    // The cast takes any number unchecked, which lets the data rows name editions as plain
    // integers.
    options.editionCode = EditionCode(edition);
    options.duplicatesAsNew = asNew;
    // Differs from the sender 1 that answerNoUpdatesTheExistingEntry() stores beforehand, so that
    // test can tell a kept sender from an overwritten one.
    options.companyId = u"2"_s;
    return RecipientImport::importLines(lines, DataStore(m_address, m_members), options);
}

void TestRecipientImport::prefectureSplit_data()
{
    QTest::addColumn<QString>("prefectureField");
    QTest::addColumn<QString>("cityField");
    QTest::addColumn<QString>("prefecture");
    QTest::addColumn<QString>("city");
    QTest::newRow("whole address in the prefecture field")
        << u"東京都千代田区"_s << QString() << u"東京都"_s << u"千代田区"_s;
    // 東京都府中市 also contains 京都府, from its second character on. Trying 京都府 first with a plain search
    // would tear the address apart, so the order of the prefecture list matters.
    QTest::newRow("list order: 東京都 before 京都府")
        << QString() << u"東京都府中市"_s << u"東京都"_s << u"府中市"_s;
    QTest::newRow("city without a prefecture") << QString() << u"府中市"_s << QString() << u"府中市"_s;
    // Text that starts with no known prefecture stays in the field it came in; it is not moved
    // over to the city.
    QTest::newRow("prefecture field without a prefecture")
        << u"千代田区"_s << QString() << u"千代田区"_s << QString();
    QTest::newRow("both given stay") << u"大阪府"_s << u"大阪市北区"_s << u"大阪府"_s << u"大阪市北区"_s;
    QTest::newRow("neither") << QString() << QString() << QString() << QString();
}

void TestRecipientImport::prefectureSplit()
{
    QFETCH(QString, prefectureField);
    QFETCH(QString, cityField);
    QString prefecture, city;
    RecipientImport::splitPrefecture(prefectureField, cityField, &prefecture, &city);
    QTEST(prefecture, "prefecture");
    QTEST(city, "city");
}

void TestRecipientImport::postalCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::newRow("dash") << u"100-0001"_s << u"1000001"_s;
    QTest::newRow("postal mark") << u"〒100-0001"_s << u"1000001"_s;
    QTest::newRow("full width") << u"〒１００－０００１"_s << u"1000001"_s;
    // The long vowel mark ー is often typed in place of a dash, so it is dropped like one, as are
    // the blank in front and the ideographic space behind.
    QTest::newRow("long vowel mark and blanks") << u" 100ー0001　"_s << u"1000001"_s;
    QTest::newRow("other dashes") << u"100‐0001"_s << u"1000001"_s;
    // Eight digits are not refused: the first seven are kept and the 8 is lost.
    QTest::newRow("cut to seven") << u"12345678"_s << u"1234567"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestRecipientImport::postalCode()
{
    QFETCH(QString, text);
    QTEST(RecipientImport::cleanPostalCode(text), "code");
}

void TestRecipientImport::telephone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    // False marks a text that does not pass as a telephone number. In those rows the stored text
    // equals the typed one, so nothing the user entered is lost.
    QTest::addColumn<bool>("plausible");
    QTest::newRow("as the book keeps it") << u"03-1234-5678"_s << u"03-1234-5678"_s << true;
    QTest::newRow("full width") << u"０３－１２３４－５６７８"_s << u"03-1234-5678"_s << true;
    QTest::newRow("brackets") << u"(045)123-4567"_s << u"045-123-4567"_s << true;
    // Three groups keep the user's own division. Regrouped by the rule for bare digits, 0465123456
    // would become 046-512-3456.
    QTest::newRow("full-width brackets and blanks")
        << u"（０４６５）　１２　３４５６"_s << u"0465-12-3456"_s << true;
    QTest::newRow("long vowel mark as dash") << u"090ー1234ー5678"_s << u"090-1234-5678"_s << true;
    QTest::newRow("+81 mobile") << u"+81 90-1234-5678"_s << u"090-1234-5678"_s << true;
    // The country code stands for the leading 0, and here that 0 is also given in brackets. It
    // must appear once in the result: 03, not 003.
    QTest::newRow("+81 with (0)") << u"＋８１（０）３ １２３４ ５６７８"_s << u"03-1234-5678"_s << true;
    QTest::newRow("+81 digits only") << u"+819012345678"_s << u"090-1234-5678"_s << true;
    QTest::newRow("digits only, Tokyo") << u"0312345678"_s << u"03-1234-5678"_s << true;
    QTest::newRow("digits only, mobile") << u"09012345678"_s << u"090-1234-5678"_s << true;
    QTest::newRow("digits only, IP") << u"05012345678"_s << u"050-1234-5678"_s << true;
    QTest::newRow("digits only, free dial") << u"0120123456"_s << u"0120-123-456"_s << true;
    // 0800 has to be told apart from the mobile prefix 080, or these eleven digits would come out
    // as 080-0123-4567.
    QTest::newRow("digits only, 0800") << u"08001234567"_s << u"0800-123-4567"_s << true;
    QTest::newRow("digits only, other area") << u"0452345678"_s << u"045-234-5678"_s << true;
    // One dash is too few to show the whole division, so the digits are grouped anew as if typed
    // without it.
    QTest::newRow("two groups regrouped") << u"03-12345678"_s << u"03-1234-5678"_s << true;
    QTest::newRow("empty") << QString() << QString() << true;
    QTest::newRow("blank only") << u"　"_s << QString() << true;
    QTest::newRow("too short") << u"123-4567"_s << u"123-4567"_s << false;
    QTest::newRow("no leading 0") << u"3-1234-5678"_s << u"3-1234-5678"_s << false;
    // Ten digits are enough for a landline but one short for a mobile number; the next row has
    // eleven, one too many for a landline.
    QTest::newRow("mobile too short") << u"090-1234-567"_s << u"090-1234-567"_s << false;
    QTest::newRow("landline too long") << u"03-1234-56789"_s << u"03-1234-56789"_s << false;
    QTest::newRow("extension") << u"03-1234-5678 内線12"_s << u"03-1234-5678 内線12"_s << false;
    QTest::newRow("foreign number") << u"+1 212 555 0100"_s << u"+1 212 555 0100"_s << false;
    QTest::newRow("words") << u"なし"_s << u"なし"_s << false;
}

void TestRecipientImport::telephone()
{
    QFETCH(QString, text);
    QFETCH(bool, plausible);
    // Starts as the opposite of the expected answer, so the comparison below fails if
    // cleanTelephone() leaves the flag unset.
    bool found = !plausible;
    QTEST(RecipientImport::cleanTelephone(text, &found), "stored");
    QCOMPARE(found, plausible);
}

void TestRecipientImport::telephonesCleanedAndNamed()
{
    const QStringList lines = {
        line({u"一"_s, u"郎"_s, {}, {}, {}, {}, {}, u"（０３）１２３４－５６７８"_s}),
        line({u"二"_s, {}, {}, {}, {}, {}, {}, u"なし"_s}),
        line({u"三"_s, {}, {}, {}, {}, {}, {}, u"+81 80 1111 2222"_s}),
        line({}),
    };
    const RecipientImport::Result result = run(lines, false);
    QCOMPARE(result.status, RecipientImport::Status::Done);
    QCOMPARE(rows(m_address, u"SELECT NAMAE1, tel FROM address ORDER BY ID"_s),
             (QList<QStringList>{
                 {u"一"_s, u"03-1234-5678"_s}, {u"二"_s, u"なし"_s}, {u"三"_s, u"080-1111-2222"_s}}));
    // Only the number that could not be cleaned is reported, by its line's position counted from 1
    // and its name. The two rewritten numbers are not listed.
    QCOMPARE(result.telephonesAsTyped, QStringList{u"2件目 二: なし"_s});
    const QString summary = RecipientImport::telephoneSummary(result);
    QVERIFY2(summary.contains(u"1 件"_s) && summary.contains(u"2件目 二: なし"_s), qPrintable(summary));
}

void TestRecipientImport::lengthChecks_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");
    // One character over: the row "at the limits" passes with 20. The other too-long rows likewise
    // exceed their limit by one, such as 61 for the city and 41 for a name.
    const QString p21 = QString(21, u'県');
    QTest::newRow("prefecture") << QStringList{u"a"_s, QString(), QString(), p21, u"市"_s}
                                << u"[取込を中止しました]都道府県が長すぎます。\n"_s + p21;
    QTest::newRow("city has no value")
        << QStringList{u"a"_s, QString(), QString(), u"東京都"_s, QString(61, u'x')}
        << u"[取込を中止しました]市区が長すぎます。"_s;
    QTest::newRow("name 1") << QStringList{QString(41, u'n')}
                            << u"[取込を中止しました]名前1が長すぎます。\n"_s + QString(41, u'n');
    // The text is 16 characters long with its dashes; 15 still fit.
    QTest::newRow("telephone") << QStringList{u"a"_s, {}, {}, {}, {}, {}, {}, u"0120-1234-5678-9"_s}
                               << u"[取込を中止しました]電話番号が長すぎます。\n0120-1234-5678-9"_s;
    QTest::newRow("goods 4") << QStringList{u"a"_s, {}, {}, {}, {}, {}, {},
                                            {},     {}, {}, {}, {}, {}, QString(81, u'g')}
                             << u"[取込を中止しました]商品名4が長すぎます。\n"_s + QString(81, u'g');
    // Name 1 and the notes are both too long here, yet the message speaks of name 1 alone: the
    // check stops at the first problem.
    QTest::newRow("order: name 1 before notes")
        << QStringList{QString(41, u'n'), {}, {}, {}, {}, {}, {}, {}, QString(201, u'm')}
        << u"[取込を中止しました]名前1が長すぎます。\n"_s + QString(41, u'n');
    // Every filled text field is exactly as long as allowed, and the empty message means that
    // nothing is wrong.
    QTest::newRow("at the limits") << QStringList{QString(40, u'n'), QString(40, u'n'), {},
                                                  QString(20, u'p'), QString(60, u'c'), QString(60, u's'),
                                                  QString(60, u'b'), QString(15, u't'), QString(200, u'm'),
                                                  u"999999999"_s,    QString(80, u'g')}
                                   << QString();
}

void TestRecipientImport::lengthChecks()
{
    QFETCH(QStringList, fields);
    // The fields go through a joined line and entryOf(), so the check sees an entry as it comes
    // out of a hand-over line, not the raw list.
    QTEST(RecipientImport::lengthProblem(RecipientImport::entryOf(line(fields))), "message");
}

void TestRecipientImport::importsEntriesAndDetails()
{
    const QStringList lines = {
        line({u"高橋"_s, u"様"_s, u"〒１００－０００１"_s, u"東京都千代田区"_s, QString(), u"千代田1-1"_s,
              u"皇居前ビル"_s, u"03-0000-0000"_s, u"備考です"_s, u"1500"_s, u"りんご"_s, u"みかん"_s}),
        line({}), // the empty last line of a file with a header adds nothing
    };
    const RecipientImport::Result result = run(lines, false);
    QCOMPARE(result.status, RecipientImport::Status::Done);
    QCOMPARE(result.imported, 1);
    QCOMPARE(result.added, 1);
    const auto address =
        rows(m_address, u"SELECT ID, NAMAE1, namae2, zipcode, area, city, location, building, "
                        u"tel, notes FROM address"_s);
    QCOMPARE(address,
             (QList<QStringList>{{u"1"_s, u"高橋"_s, u"様"_s, u"1000001"_s, u"東京都"_s, u"千代田区"_s,
                                  u"千代田1-1"_s, u"皇居前ビル"_s, u"03-0000-0000"_s, u"備考です"_s}}));
    const auto details = rows(m_members, u"SELECT userid, kind, companyID, uriage, itemname1, itemname2, "
                                         u"itemname3, itemname4, daibiki, hoken, notes FROM memberitem"_s);
    // The kind 20 and the sender 2 come from run(), not from the line. The userid 1 ties the
    // details to the address entry created in the other file.
    QCOMPARE(details, (QList<QStringList>{{u"1"_s, u"20"_s, u"2"_s, u"1500"_s, u"りんご"_s, u"みかん"_s,
                                           QString(), QString(), QString(), QString(), QString()}}));
}

void TestRecipientImport::overLongLineImportsNothing()
{
    const QStringList lines = {line({u"一"_s}), line({u"二"_s}), line({u"三"_s, {}, {}, QString(21, u'x')})};
    const RecipientImport::Result result = run(lines, false);
    QCOMPARE(result.status, RecipientImport::Status::InvalidLine);
    // Line numbers count from 1. The two good lines before it must leave no trace in either file,
    // as the counts below show.
    QCOMPARE(result.lineNumber, 3);
    QVERIFY(result.message.startsWith(u"[取込を中止しました]都道府県が長すぎます。"_s));
    QCOMPARE(rows(m_address, u"SELECT COUNT(*) FROM address"_s).at(0).at(0), u"0"_s);
    QCOMPARE(rows(m_members, u"SELECT COUNT(*) FROM memberitem"_s).at(0).at(0), u"0"_s);
}

void TestRecipientImport::answerNoUpdatesTheExistingEntry()
{
    {
        // Two entries with the same names make the match ambiguous on purpose. The inner block
        // ends both connections before the import opens the files.
        SqliteDatabase address(m_address);
        address.exec(u"INSERT INTO address(ID, NAMAE1, namae2, city) VALUES (7, '山田', '太郎', '元の市')"_s);
        address.exec(u"INSERT INTO address(ID, NAMAE1, namae2) VALUES (9, '山田', '太郎')"_s);
        SqliteDatabase members(m_members);
        members.exec(u"INSERT INTO memberitem(userid, kind, companyID, uriage, itemname1, itemname5, notes) "
                     u"VALUES (7, 20, 1, 100, '古い品', '残る', '消える')"_s);
    }
    const RecipientImport::Result result =
        run({line({u"山田"_s, u"太郎"_s, {}, {}, u"新しい市"_s, {}, {}, {}, {}, u"2000"_s, u"新しい品"_s})},
            false);
    QCOMPARE(result.status, RecipientImport::Status::Done);
    QCOMPARE(result.added, 0);
    // MAX(city) skips the empty city of entry 9. It would return 新しい市 had either entry taken the
    // new city, since 新 sorts after 元; so the address entry itself is left as it was.
    QCOMPARE(rows(m_address, u"SELECT COUNT(*), MAX(city) FROM address"_s),
             (QList<QStringList>{{u"2"_s, u"元の市"_s}}));
    // The first entry in ID order gets the details; what the import does not carry stays.
    QCOMPARE(
        rows(m_members, u"SELECT userid, companyID, uriage, itemname1, itemname5, notes FROM memberitem"_s),
        (QList<QStringList>{{u"7"_s, u"1"_s, u"2000"_s, u"新しい品"_s, u"残る"_s, QString()}}));
}

void TestRecipientImport::answerYesAddsAndDetailsGoToTheNewEntry()
{
    {
        SqliteDatabase address(m_address);
        address.exec(u"INSERT INTO address(ID, NAMAE1, namae2) VALUES (7, '山田', '太郎')"_s);
    }
    const RecipientImport::Result result =
        run({line({u"山田"_s, u"太郎"_s, {}, {}, {}, {}, {}, {}, {}, u"300"_s, u"品"_s})}, true);
    QCOMPARE(result.status, RecipientImport::Status::Done);
    QCOMPARE(result.added, 1);
    // The new entry gets ID 8, one after the existing 7. The single row also shows that entry 7
    // received no details.
    QCOMPARE(rows(m_members, u"SELECT userid, uriage FROM memberitem"_s),
             (QList<QStringList>{{u"8"_s, u"300"_s}}));
}

void TestRecipientImport::sameNamesTwiceInOneFile()
{
    // Answer No: the second line finds the entry the first one added, and updates its details.
    const QStringList lines = {line({u"同"_s, u"名"_s, {}, {}, {}, {}, {}, {}, {}, u"1"_s}),
                               line({u"同"_s, u"名"_s, {}, {}, {}, {}, {}, {}, {}, u"2"_s})};
    RecipientImport::Result result = run(lines, false);
    QCOMPARE(result.added, 1);
    QCOMPARE(rows(m_members, u"SELECT userid, uriage FROM memberitem"_s),
             (QList<QStringList>{{u"1"_s, u"2"_s}}));
    // Answer Yes: two more entries, each with its own line's details.
    result = run(lines, true);
    // The count is for this call alone. Entry 1 keeps the amount 2 from the first run, while the
    // new entries 2 and 3 take 1 and 2 from their own lines.
    QCOMPARE(result.added, 2);
    QCOMPARE(rows(m_members, u"SELECT userid, uriage FROM memberitem ORDER BY userid"_s),
             (QList<QStringList>{{u"1"_s, u"2"_s}, {u"2"_s, u"1"_s}, {u"3"_s, u"2"_s}}));
}

void TestRecipientImport::amountColumnsPerEdition_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QStringList>("amounts");
    QTest::newRow("10") << 10 << QStringList{u"500"_s, QString(), QString()};
    // The amount 500 goes to uriage in every edition tested; edition 30 repeats it in daibiki and
    // edition 40 in hoken.
    QTest::newRow("30 cash on delivery") << 30 << QStringList{u"500"_s, u"500"_s, QString()};
    QTest::newRow("40 insurance") << 40 << QStringList{u"500"_s, QString(), u"500"_s};
    QTest::newRow("50") << 50 << QStringList{u"500"_s, QString(), QString()};
}

void TestRecipientImport::amountColumnsPerEdition()
{
    QFETCH(int, edition);
    QFETCH(QStringList, amounts);
    QCOMPARE(run({line({u"a"_s, {}, {}, {}, {}, {}, {}, {}, {}, u"500"_s})}, false, edition).status,
             RecipientImport::Status::Done);
    QCOMPARE(rows(m_members, u"SELECT uriage, daibiki, hoken FROM memberitem WHERE kind = %1"_s.arg(edition)),
             (QList<QStringList>{amounts}));
}

void TestRecipientImport::cancelImportsNothing()
{
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines.append(line({u"名%1"_s.arg(i)}));
    RecipientImport::Options options;
    // Returning false cancels. The count runs on past the 2000 lines because the import makes more
    // than one pass, so stopping at 2500 comes after pass 1 has written the entries, and those
    // must be undone.
    options.progress = [](qsizetype done, qsizetype) { return done < 2500; };
    const RecipientImport::Result result =
        RecipientImport::importLines(lines, DataStore(m_address, m_members), options);
    QCOMPARE(result.status, RecipientImport::Status::Cancelled);
    QCOMPARE(rows(m_address, u"SELECT COUNT(*) FROM address"_s).at(0).at(0), u"0"_s);
}

void TestRecipientImport::databaseFailureImportsNothing()
{
    // The members file lacks its table: the entries of pass 1 go back too.
    QFile::remove(m_members);
    {
        SqliteDatabase members(m_members);
        // Any table will do: it makes the file a valid database that merely lacks memberitem,
        // unlike the unreadable file in damagedMembersFileIsNamed().
        members.exec(u"CREATE TABLE other (x)"_s);
    }
    const RecipientImport::Result result = run({line({u"a"_s})}, false);
    QCOMPARE(result.status, RecipientImport::Status::DatabaseFailed);
    QVERIFY(result.message.startsWith(u"[取込を中止しました]データベースに書き込めませんでした。"_s));
    QCOMPARE(rows(m_address, u"SELECT COUNT(*) FROM address"_s).at(0).at(0), u"0"_s);
}

void TestRecipientImport::damagedMembersFileIsNamed()
{
    QFile::remove(m_members);
    {
        QFile members(m_members);
        QVERIFY(members.open(QIODevice::WriteOnly));
        // These bytes lack the header of an SQLite file. The block closes the file, and so flushes
        // it, before the import starts.
        members.write(QByteArray(4096, 'x'));
    }
    const RecipientImport::Result result = run({line({u"a"_s})}, false);
    QCOMPARE(result.status, RecipientImport::Status::DatabaseFailed);
    // With two files in play the message has to say which one is damaged: it holds the members
    // path, in the platform's notation, and not the address path.
    QVERIFY2(result.message.contains(QDir::toNativeSeparators(m_members)), qPrintable(result.message));
    QVERIFY2(!result.message.contains(QDir::toNativeSeparators(m_address)), qPrintable(result.message));
}

void TestRecipientImport::senderDefaultsToTheFirstRealOne()
{
    // Built by hand because run() always names a sender, and this test is about what happens
    // without one.
    RecipientImport::Options options;
    options.editionCode = EditionCode::Miroha;
    const auto senders = [this] {
        return rows(m_members, u"SELECT userid, companyID FROM memberitem ORDER BY userid"_s);
    };
    // A new book holds only the placeholders: the first of them.
    QCOMPARE(RecipientImport::importLines({line({u"一"_s})}, DataStore(m_address, m_members), options).status,
             RecipientImport::Status::Done);
    QCOMPARE(senders(), (QList<QStringList>{{u"1"_s, u"1"_s}}));
    // The shop's own sender, wherever it stands in the list.
    SqliteDatabase(m_address).exec(u"UPDATE company SET NAMAE1 = '山田商店' WHERE ID = 3"_s);
    QCOMPARE(RecipientImport::importLines({line({u"二"_s})}, DataStore(m_address, m_members), options).status,
             RecipientImport::Status::Done);
    // The second entry gets sender 3, the first company with a real name, although placeholders
    // stand before it. Entry 1 keeps the 1 it was given earlier.
    QCOMPARE(senders(), (QList<QStringList>{{u"1"_s, u"1"_s}, {u"2"_s, u"3"_s}}));
    // Details left without a sender get it on the next import; a sender once set stays.
    SqliteDatabase(m_members).exec(u"UPDATE memberitem SET companyID = NULL WHERE userid = 2"_s);
    // Both names are already in the book, so their entries are reused and the list still has two
    // rows. Entry 2 gets sender 3 back, while entry 1 is not moved from 1 to 3.
    QCOMPARE(RecipientImport::importLines({line({u"一"_s}), line({u"二"_s})}, DataStore(m_address, m_members),
                                          options)
                 .status,
             RecipientImport::Status::Done);
    QCOMPARE(senders(), (QList<QStringList>{{u"1"_s, u"1"_s}, {u"2"_s, u"3"_s}}));
    // The sender the caller names comes first.
    options.companyId = u"4"_s;
    QCOMPARE(RecipientImport::importLines({line({u"三"_s})}, DataStore(m_address, m_members), options).status,
             RecipientImport::Status::Done);
    // The rows are ordered by userid, so the last one is the entry just added. It has the named
    // sender 4, although 3 would be the default.
    QCOMPARE(senders().last(), (QStringList{u"3"_s, u"4"_s}));
}

// Runs the tests with a QCoreApplication, as nothing here needs a GUI. The moc file has to be
// included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestRecipientImport)
#include "TestRecipientImport.moc"
