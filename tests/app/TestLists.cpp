/*
 * Checks list sorting, recipient queries, the print selection and deletion, using real SQLite
 * files in a temporary folder. init() fills those files with the same five recipients and three
 * slip details before each test function and each data row, so the literal IDs in the expectations
 * hold only for that data. The query tests pass both file paths through a DataStore to
 * RecipientQuery and compare the rows by ID, with their order counting. The sorting tests use no
 * database content and feed RecordListModel and ListSort with rows made on the spot.
 */
#include "app/ListSort.h"
#include "app/PrintSelection.h"
#include "app/RecipientQuery.h"
#include "app/RecordListModel.h"
#include "fixtures/RecipientBuilder.h"
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/SqliteDatabase.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestLists : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void headerClicksAscendingDescendingAscending();
    void anotherColumnStartsAscending();
    void sortStateSurvivesRead();
    void filtersApplyInOrder_data();
    void filtersApplyInOrder();
    void searchTextIsBoundNotSpliced();
    void printOnlyWithEmptySelectionIsEmpty();
    void selectionKeepsOrderAndDropsDeleted();
    void deleteKeepsSlipDetails();

private:
    QStringList ids(const QList<RecordListModel::Row> &rows) const;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_address;
    QString m_members;
};

void TestLists::init()
{
    // Assigning a new folder destroys the previous one and its databases, so a deletion in one
    // test cannot change what the next one reads.
    m_dir = std::make_unique<QTemporaryDir>();
    m_address = m_dir->filePath(u"address.db3"_s);
    m_members = m_dir->filePath(u"members.db3"_s);
    // The tables must exist before the inserts below. Recipients and slip details live in two
    // separate files, linked only by memberitem.userid holding a recipient's ID.
    CreateAddressTables(m_address);
    CreateMemberTables(m_members);
    SqliteDatabase db(m_address);
    // IDs 1..5: two in Tokyo, one named Tanaka in Osaka, one with a '%' in the building.
    const QList<QStringList> people = {
        {u"田中"_s, u"一郎"_s, u"1000001"_s, u"東京都"_s, u"千代田区"_s, u"1-1"_s, QString(),
         u"03-1111-2222"_s},
        {u"鈴木"_s, u"花子"_s, u"5300001"_s, u"大阪府"_s, u"北区"_s, u"2-2"_s, QString(), u"06-3333-4444"_s},
        {u"佐藤"_s, u"次郎"_s, u"1600001"_s, u"東京都"_s, u"新宿区"_s, u"3-3"_s, u"100%ビル"_s,
         u"03-5555-6666"_s},
        {u"田中"_s, u"三郎"_s, u"5300002"_s, u"大阪府"_s, u"北区"_s, u"4-4"_s, QString(), u"06-7777-8888"_s},
        {u"山本"_s, u"四郎"_s, u"0600001"_s, u"北海道"_s, u"札幌市"_s, u"5-5"_s, QString(),
         u"011-999-0000"_s},
    };
    // The position in the list decides the ID. Moving or inserting a person therefore shifts the
    // userid values in the memberitem insert below and the expected IDs throughout the tests.
    for (const QStringList &p : people)
        RecipientBuilder(p[0], p[1])
            .zip(p[2])
            .area(p[3])
            .city(p[4])
            .location(p[5])
            .building(p[6])
            .tel(p[7])
            .insert(db);
    // Slip details: recipients 1 and 4 name sender 2 (4 in another edition), 2 names sender 3.
    SqliteDatabase members(m_members);
    // Recipients 3 and 5 get no slip details, so a filter on any sender drops them.
    members.exec(
        u"INSERT INTO memberitem(userid, kind, companyID) VALUES(1, 20, 2), (4, 30, 2), (2, 20, 3)"_s);
}

QStringList TestLists::ids(const QList<RecordListModel::Row> &rows) const
{
    QStringList result;
    for (const RecordListModel::Row &row : rows)
        result.append(row.id);
    return result;
}

void TestLists::headerClicksAscendingDescendingAscending()
{
    RecordListModel model({u"ID"_s, u"お名前"_s}, false);
    QList<RecordListModel::Row> rows;
    // The starting order 2, 10, 1, 21 is sorted in neither direction, so a click that sorted
    // nothing would fail the comparisons below.
    for (const QString &id : {u"2"_s, u"10"_s, u"1"_s, u"21"_s})
        rows.append({id, {id, u"n"_s + id}, false});
    model.setRows(rows);
    // The state is a one-based column number whose sign gives the direction, and 0 means unsorted.
    // Column index 0 thus becomes 1 and then -1, since a zero could not carry a sign.
    QCOMPARE(model.sortState(), 0);

    model.headerClicked(0);
    QCOMPARE(model.sortState(), 1);
    // Numbers compare as text: "10" before "2".
    QCOMPARE(ids(model.rows()), (QStringList{u"1"_s, u"10"_s, u"2"_s, u"21"_s}));
    model.headerClicked(0);
    QCOMPARE(model.sortState(), -1);
    QCOMPARE(ids(model.rows()), (QStringList{u"21"_s, u"2"_s, u"10"_s, u"1"_s}));
    // The third click returns to ascending; it does not go back to the unsorted state 0.
    model.headerClicked(0);
    QCOMPARE(model.sortState(), 1);
    QCOMPARE(ids(model.rows()), (QStringList{u"1"_s, u"10"_s, u"2"_s, u"21"_s}));
}

void TestLists::anotherColumnStartsAscending()
{
    // The first argument is the current state, the second the clicked column counted from one.
    // From -1 a click on column 2 gives 2, whatever the old direction; from 2 the same column
    // gives -2.
    QCOMPARE(ListSort::nextState(-1, 2), 2);
    QCOMPARE(ListSort::nextState(2, 2), -2);
    QCOMPARE(ListSort::nextState(0, 3), 3);
    // Only inequality is required here; which of the two texts comes first is left open.
    QVERIFY(ListSort::compareTexts(u"a"_s, u"B"_s) != 0);
    // State 0 treats different rows as equal, so it imposes no order.
    QCOMPARE(ListSort::compareRows(0, {u"b"_s}, {u"a"_s}), 0);
    // State -1 sorts the first column downwards, so "b" comes before "a" and the result is
    // negative.
    QCOMPARE(ListSort::compareRows(-1, {u"b"_s}, {u"a"_s}), -1);
}

void TestLists::sortStateSurvivesRead()
{
    RecordListModel model({u"A"_s}, true);
    model.setRows({{u"1"_s, {u"b"_s}, false}, {u"2"_s, {u"a"_s}, false}});
    // This click puts "a" before "b", giving the order 2, 1; the re-read below has to undo that.
    model.headerClicked(0);
    // A re-read keeps the query order but remembers the state: the next click reverses it.
    model.setRows({{u"1"_s, {u"b"_s}, false}, {u"2"_s, {u"a"_s}, false}});
    QCOMPARE(ids(model.rows()), (QStringList{u"1"_s, u"2"_s}));
    // Had the state been lost, this click would give state 1 and the order 2, 1. Reversing the
    // remembered 1 gives -1, with "b" first, which is row 1.
    model.headerClicked(0);
    QCOMPARE(model.sortState(), -1);
    QCOMPARE(ids(model.rows()), (QStringList{u"1"_s, u"2"_s}));
}

void TestLists::filtersApplyInOrder_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("sender");
    QTest::addColumn<bool>("printOnly");
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("checked");

    // A sender of -1 and an empty search switch those two filters off.
    QTest::newRow("all") << QString() << -1 << false << QStringList()
                         << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s} << QStringList();
    // The selection only ticks rows here: 1 and 4 both match the name, and 4 alone is checked.
    QTest::newRow("search name") << u"田中"_s << -1 << false << QStringList{u"4"_s}
                                 << QStringList{u"1"_s, u"4"_s} << QStringList{u"4"_s};
    // The digits 530 begin the postal codes 5300001 and 5300002 of recipients 2 and 4.
    QTest::newRow("search postal code and tel")
        << u"530"_s << -1 << false << QStringList() << QStringList{u"2"_s, u"4"_s} << QStringList();
    QTest::newRow("sender any edition")
        << QString() << 2 << false << QStringList() << QStringList{u"1"_s, u"4"_s} << QStringList();
    // Both filters must hold: 大阪 leaves 2 and 4, sender 2 leaves 1 and 4, so only 4 remains.
    QTest::newRow("search then sender")
        << u"大阪"_s << 2 << false << QStringList() << QStringList{u"4"_s} << QStringList();
    // The name alone would give 1 and 4. The selected rows come back in ID order 2, 5, not in the
    // order they were selected.
    QTest::newRow("print only ignores search") << u"田中"_s << -1 << true << QStringList{u"5"_s, u"2"_s}
                                               << QStringList{u"2"_s, u"5"_s} << QStringList{u"2"_s, u"5"_s};
    // Unlike the search, the sender still counts with print only: 1 and 4 name sender 2, the
    // selection holds 2 and 4, and 4 is in both.
    QTest::newRow("sender then print only") << QString() << 2 << true << QStringList{u"2"_s, u"4"_s}
                                            << QStringList{u"4"_s} << QStringList{u"4"_s};
    QTest::newRow("unknown sender") << QString() << 99 << false << QStringList() << QStringList()
                                    << QStringList();
}

void TestLists::filtersApplyInOrder()
{
    QFETCH(QString, search);
    QFETCH(int, sender);
    QFETCH(bool, printOnly);
    QFETCH(QStringList, selection);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, checked);
    PrintSelection chosen;
    for (const QString &id : selection)
        chosen.append(id);
    // The braces fill the filter by position as search, printOnly, sender, which is not the column
    // order of the data table.
    const auto rows =
        RecipientQuery::customerRows(DataStore(m_address, m_members), {search, printOnly, sender}, chosen);
    QCOMPARE(ids(rows), expected);
    QStringList checkedIds;
    for (const auto &row : rows) {
        if (row.checked)
            checkedIds.append(row.id);
    }
    QCOMPARE(checkedIds, checked);
    // The cell texts are compared only when recipient 1 leads the result. Name parts and address
    // parts are joined without a separator, and the postal code stays seven plain digits.
    if (!rows.isEmpty() && rows.first().id == u"1"_s)
        QCOMPARE(rows.first().cells,
                 (QStringList{u"田中一郎"_s, u"1000001"_s, u"東京都千代田区1-1"_s, u"03-1111-2222"_s}));
}

void TestLists::searchTextIsBoundNotSpliced()
{
    // Pasted into the SQL, this text would close the string and make the condition true for every
    // row. As a bound value it is merely a text that no recipient contains.
    const auto quote =
        RecipientQuery::customerRows(DataStore(m_address, m_members), {u"' OR 1=1 --"_s, false, -1}, {});
    QVERIFY(quote.isEmpty());
    // '%' typed by the user stays a LIKE wildcard.
    const auto percent =
        RecipientQuery::customerRows(DataStore(m_address, m_members), {u"100%ビル"_s, false, -1}, {});
    QCOMPARE(ids(percent), QStringList{u"3"_s});
}

void TestLists::printOnlyWithEmptySelectionIsEmpty()
{
    // An empty selection means nothing to print; it must not be taken as no filter, which would
    // list all five.
    QVERIFY(
        RecipientQuery::customerRows(DataStore(m_address, m_members), {QString(), true, -1}, {}).isEmpty());
}

void TestLists::selectionKeepsOrderAndDropsDeleted()
{
    PrintSelection selection;
    // Adding 3 a second time neither duplicates it nor moves it from its first place.
    for (const QString &id : {u"3"_s, u"1"_s, u"3"_s, u"2"_s})
        selection.append(id);
    QCOMPARE(selection.ids(), (QStringList{u"3"_s, u"1"_s, u"2"_s}));
    selection.removeAll({u"1"_s});
    QCOMPARE(selection.ids(), (QStringList{u"3"_s, u"2"_s}));
    RecipientQuery::deleteRecipients(DataStore(m_address, QString()), {u"3"_s});
    // Deleting a recipient in the database does not touch the selection by itself. keepOnly()
    // drops the IDs that no longer exist, here 3, and leaves 2.
    selection.keepOnly(RecipientQuery::allRecipientIds(DataStore(m_address, QString())));
    QCOMPARE(selection.ids(), QStringList{u"2"_s});
    QVERIFY(!selection.contains(u"3"_s));
}

void TestLists::deleteKeepsSlipDetails()
{
    // The store knows both files, as the window's does: the delete could reach the slip details.
    const DataStore store(m_address, m_members);
    // The return value counts the deleted recipients.
    QCOMPARE(RecipientQuery::deleteRecipients(store, {u"1"_s, u"4"_s}), 2);
    QCOMPARE(ids(RecipientQuery::customerRows(store, {}, {})), (QStringList{u"2"_s, u"3"_s, u"5"_s}));
    SqliteDatabase members(m_members);
    // The details of the deleted recipients 1 and 4 must still be there beside those of 2. The
    // inner query sorts because the rows were inserted as 1, 4, 2.
    QCOMPARE(
        members.scalar(u"SELECT group_concat(userid) FROM (SELECT userid FROM memberitem ORDER BY userid)"_s),
        u"1,2,4"_s);
}

// No window is opened, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestLists)
#include "TestLists.moc"
