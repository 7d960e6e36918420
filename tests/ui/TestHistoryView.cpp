/*
 * Checks the history list and the record editor against SQLite files in a temporary folder. init()
 * makes a new member database before each test, so records written by a test count from ID 1, and
 * m_db names the current file. The model tests write slips through DataStore, adjust columns with
 * plain SQL, then set the sort state and read the list. The editor tests hand a record number to
 * HistoryRecordDialog, show it, change boxes found by object name, save or delete, and compare the
 * sender table. One test builds HistoryView on an AppEnvironment, with that environment's database
 * instead of m_db.
 */
#include "app/AppEnvironment.h"
#include "app/HistoryModel.h"
#include "fixtures/SlipBuilder.h"
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/HistoryRecord.h"
#include "store/HistoryRepository.h"
#include "store/HistoryWriter.h"
#include "store/SqliteDatabase.h"
#include "ui/HistoryView.h"
#include "ui/dialogs/HistoryRecordDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Both amounts are filled, 1200 as payment and 3400 as cash on delivery, so a test can tell which
// of them an edition takes. The delivery date has an empty year part, hence its leading slash. The
// builder converts to the QStringList that the history writer takes.
QStringList slip(const QString &name, const QString &tel = u"03-1111-2222"_s)
{
    return SlipBuilder()
        .set(SlipSlots::RecipientId, u"7"_s)
        .set(SlipSlots::RecipientName, name)
        .set(SlipSlots::RecipientTel, tel)
        .set(SlipSlots::AmountPayment, u"1200"_s)
        .set(SlipSlots::DeliveryDate, u"/12/24"_s)
        .set(SlipSlots::AmountCod, u"3400"_s);
}

// Answers the next message box: remembers its text and presses the button.
struct MessageBoxAnswer
{
    // The fields keep their defaults until a box has been answered; a test reads them after the
    // blocking call has returned.
    QString text;
    QString informative;
    bool seen = false;

    // Call it before the code that opens the box: that code blocks in the box's own event loop,
    // and the timer fires inside it. The timers hold the address of this object, so it must live
    // until the box is answered.
    void arm(QMessageBox::StandardButton button)
    {
        QTimer::singleShot(0, [this, button] { answer(button); });
    }
    void answer(QMessageBox::StandardButton button)
    {
        // The box may not be up yet when the timer fires. Then the same call is queued again after
        // 10 ms and the modal widget is looked up anew.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, [this, button] { answer(button); });
            return;
        }
        // The texts are copied before the click, because the click ends the box and the code under
        // test goes on. The button asked for must be one the box has.
        seen = true;
        text = box->text();
        informative = box->informativeText();
        box->button(button)->click();
    }
};

} // namespace

class TestHistoryView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before each test function and before each row of a data-driven one. A
    // slot ending in _data fills the rows for the slot of the same name.
    void init();
    void sortStateMachine_data();
    void sortStateMachine();
    void sortOrderPerEdition_data();
    void sortOrderPerEdition();
    void headerCaptions();
    void editionColumnCleaning_data();
    void editionColumnCleaning();
    void listsOnlyThisEdition();
    void emptyHistoryShowsOneEmptyRow();
    void searchIsBoundAndCoversEveryColumn();
    void sortingAndBlocks();
    void headerClickSortsAndDoubleClickOnEmptyRowDoesNothing();

    void editorLayoutPerEdition_data();
    void editorLayoutPerEdition();
    void editorRoundTripKeepsHiddenYear();
    void editorShortTelephoneAndTimeBand();
    void editorKeepsBandItCannotShow_data();
    void editorKeepsBandItCannotShow();
    void editorAmountOfEdition30();
    void editorLimits();
    void editorDeleteAsks();

private:
    QString newDb();
    // The folder lasts as long as the test object and is removed with it, so the databases of
    // earlier tests stay on disk until the end of the run.
    QTemporaryDir m_dir;
    QString m_db;
    // Counts up over the whole run, so no two tests share a file name.
    int m_count = 0;
};

// The counter is raised before use: the first file is members1.db3. The tables are created here,
// so the returned path can be written to at once.
QString TestHistoryView::newDb()
{
    const QString path = m_dir.filePath(u"members%1.db3"_s.arg(++m_count));
    CreateMemberTables(path);
    return path;
}

void TestHistoryView::init()
{
    m_db = newDb();
}

// A state of 1 to 9 sorts that column descending, and the same number plus 10 sorts it ascending.
// Clicking the sorted column flips between the two, as 1, 11, 1 for column 1. A click on another
// column takes that column's own first direction: from state 2, column 3 starts at 13 but column 7
// starts at 7.
void TestHistoryView::sortStateMachine_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("next");
    QTest::newRow("No from start") << 2 << 1 << 1;
    QTest::newRow("No again") << 1 << 1 << 11;
    QTest::newRow("No a third time") << 11 << 1 << 1;
    QTest::newRow("date from start goes ascending") << 2 << 2 << 12;
    QTest::newRow("date ascending back") << 12 << 2 << 2;
    QTest::newRow("name first ascending") << 2 << 3 << 13;
    QTest::newRow("name then descending") << 13 << 3 << 3;
    QTest::newRow("name from its descending") << 3 << 3 << 13;
    QTest::newRow("address first descending") << 13 << 4 << 4;
    QTest::newRow("column 6 toggles") << 6 << 6 << 16;
    QTest::newRow("slip number first descending") << 2 << 7 << 7;
    QTest::newRow("goods first ascending") << 2 << 8 << 18;
    QTest::newRow("user id first ascending") << 19 << 9 << 9;
    // Column 0 has no sort of its own, so state 5 comes back as it was.
    QTest::newRow("fixed column changes nothing") << 5 << 0 << 5;
}

void TestHistoryView::sortStateMachine()
{
    QFETCH(int, state);
    QFETCH(int, column);
    QFETCH(int, next);
    // The next state depends on nothing but the old state and the column, so no model or database
    // is needed here.
    QCOMPARE(HistoryModel::nextSortState(state, column), next);
}

// The number in a row name is the edition's code. Column 6 takes its key from the edition: uriage
// in 10, daibiki in 30, arrivedate in 50, and none in 60, where the rows stay in stored order.
void TestHistoryView::sortOrderPerEdition_data()
{
    QTest::addColumn<EditionCode>("edition");
    QTest::addColumn<int>("state");
    QTest::addColumn<QVector<qint64>>("order");
    // Records 1 to 4 below; record 4 ties with record 2 on the date and with record 1 on
    // every other key, and equal keys list the newer record first.
    QTest::newRow("date, newest first") << EditionCode::Miroha << 2 << QVector<qint64>{4, 2, 1, 3};
    QTest::newRow("No ascending") << EditionCode::Miroha << 11 << QVector<qint64>{1, 2, 3, 4};
    // uriage is 300, 100, 200, 300 for records 1 to 4. Descending gives the two 300s first, 4
    // before 1 as the newer one, then 3 with 200 and 2 with 100.
    QTest::newRow("10 amount descending") << EditionCode::Senbaru << 6 << QVector<qint64>{4, 1, 3, 2};
    // Ties put the newer record first in ascending order too: daibiki 100 is held by 1 and 4, and
    // 4 leads.
    QTest::newRow("30 cash on delivery ascending")
        << EditionCode::Dokari << 16 << QVector<qint64>{4, 1, 3, 2};
    QTest::newRow("50 delivery date descending") << EditionCode::Wanoke << 6 << QVector<qint64>{4, 1, 3, 2};
    QTest::newRow("60 column 6 keeps the stored order")
        << EditionCode::Izumaro << 16 << QVector<qint64>{1, 2, 3, 4};
}

void TestHistoryView::sortOrderPerEdition()
{
    QFETCH(EditionCode, edition);
    QFETCH(int, state);
    QFETCH(QVector<qint64>, order);
    // The database is new, so these writes get the IDs 1 to 4 that the expected orders name. The
    // four slips carry one date; the updates below spread the keys.
    for (int i = 1; i <= 4; ++i)
        QVERIFY(DataStore(QString(), m_db)
                    .history()
                    .write(slip(u"客%1"_s.arg(i)), edition, QDate(2024, 1, 1))
                    .written);
    SqliteDatabase db(m_db);
    // The keys are set with SQL rather than through the slips, which gives exact column values
    // whichever edition the row uses.
    const char16_t *const keys[] = {
        u"UPDATE sender SET senderdate = '2024-01-02', uriage = 300, daibiki = 100, arrivedate = '/01/05' "
        u"WHERE ID = 1",
        u"UPDATE sender SET senderdate = '2024-01-03', uriage = 100, daibiki = 300, arrivedate = '/01/03' "
        u"WHERE ID = 2",
        u"UPDATE sender SET senderdate = '2024-01-01', uriage = 200, daibiki = 200, arrivedate = '/01/04' "
        u"WHERE ID = 3",
        u"UPDATE sender SET senderdate = '2024-01-03', uriage = 300, daibiki = 100, arrivedate = '/01/05' "
        u"WHERE ID = 4",
    };
    for (const char16_t *sql : keys)
        db.exec(QString::fromUtf16(sql));
    HistoryModel model(DataStore(QString(), m_db), edition);
    // The state is set before the read, so that the read lists the records in that order.
    model.setSortState(state);
    model.readHistory();
    QCOMPARE(model.recordIds(), order);
}

// The arguments are column, edition and sort state. An arrow is added when the state belongs to
// the column: for column 8, state 8 gives a down arrow and 18 an up arrow, while state 2 leaves
// column 6 plain. In edition 60, columns 6 and 7 have no caption, and being the sorted column
// brings no arrow either.
void TestHistoryView::headerCaptions()
{
    QCOMPARE(HistoryModel::headerCaption(8, EditionCode::Senbaru, 8), u"通信欄↓"_s);
    QCOMPARE(HistoryModel::headerCaption(8, EditionCode::Miroha, 18), u"品名↑"_s);
    QCOMPARE(HistoryModel::headerCaption(2, EditionCode::Miroha, 2), u"送付日↓"_s);
    QCOMPARE(HistoryModel::headerCaption(6, EditionCode::Dokari, 2), u"代金引換額"_s);
    QCOMPARE(HistoryModel::headerCaption(6, EditionCode::Tegiru, 2), u"お届け日"_s);
    QCOMPARE(HistoryModel::headerCaption(6, EditionCode::Izumaro, 6), QString());
    QCOMPARE(HistoryModel::headerCaption(7, EditionCode::Izumaro, 7), QString());
    QCOMPARE(HistoryModel::headerCaption(7, EditionCode::Wanoke, 7), u"伝票番号↓"_s);
}

// Several rows fill the unused sources with other values, so taking the wrong column shows up. One
// leading slash is dropped when the year is empty: /12/24 becomes 12/24 and //5 becomes /5, while
// // has nothing left to show and gives an empty text. An amount of 0 is blank as well.
void TestHistoryView::editionColumnCleaning_data()
{
    QTest::addColumn<EditionCode>("edition");
    QTest::addColumn<QString>("arrivedate");
    QTest::addColumn<QString>("uriage");
    QTest::addColumn<QString>("daibiki");
    QTest::addColumn<QString>("shown");
    QTest::newRow("20 empty date") << EditionCode::Miroha << u"//"_s << u"5"_s << u"6"_s << QString();
    QTest::newRow("20 month and day")
        << EditionCode::Miroha << u"/12/24"_s << QString() << QString() << u"12/24"_s;
    QTest::newRow("40 month only") << EditionCode::Tegiru << u"/12/"_s << QString() << QString() << u"12/"_s;
    QTest::newRow("50 day only") << EditionCode::Wanoke << u"//5"_s << QString() << QString() << u"/5"_s;
    QTest::newRow("20 with a year keeps it")
        << EditionCode::Miroha << u"2015/12/24"_s << QString() << QString() << u"2015/12/24"_s;
    QTest::newRow("10 amount") << EditionCode::Senbaru << u"/1/2"_s << u"1500"_s << u"9"_s << u"1500"_s;
    QTest::newRow("10 zero amount") << EditionCode::Senbaru << QString() << u"0"_s << QString() << QString();
    QTest::newRow("30 cash on delivery")
        << EditionCode::Dokari << u"/1/2"_s << u"1"_s << u"2400"_s << u"2400"_s;
    QTest::newRow("30 zero") << EditionCode::Dokari << QString() << QString() << u"0"_s << QString();
    QTest::newRow("60 blank") << EditionCode::Izumaro << u"/1/2"_s << u"1"_s << u"2"_s << QString();
}

void TestHistoryView::editionColumnCleaning()
{
    QFETCH(EditionCode, edition);
    QFETCH(QString, arrivedate);
    QFETCH(QString, uriage);
    QFETCH(QString, daibiki);
    QFETCH(QString, shown);
    QCOMPARE(HistoryModel::editionColumnText(edition, arrivedate, uriage, daibiki), shown);
}

// The second record's name also contains the search text, but it belongs to edition 30. Both the
// plain read and the search must leave it out, so the edition filter has to hold while searching.
void TestHistoryView::listsOnlyThisEdition()
{
    QVERIFY(DataStore(QString(), m_db)
                .history()
                .write(slip(u"山田"_s, u"--"_s), EditionCode::Miroha, QDate(2024, 1, 1))
                .written);
    QVERIFY(DataStore(QString(), m_db)
                .history()
                .write(slip(u"山田 別版"_s), EditionCode::Dokari, QDate(2024, 1, 2))
                .written);
    HistoryModel model(DataStore(QString(), m_db), EditionCode::Miroha);
    model.readHistory();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, HistoryModel::NameColumn).data().toString(), u"山田"_s);
    // A telephone stored as two bare separators is shown as empty.
    QCOMPARE(model.index(0, HistoryModel::TelColumn).data().toString(), QString());
    QCOMPARE(model.index(0, HistoryModel::EditionColumn).data().toString(), u"12/24"_s);
    model.readHistory(u"山田"_s);
    QCOMPARE(model.recordIds().size(), 1);
    QCOMPARE(model.index(0, HistoryModel::NameColumn).data().toString(), u"山田"_s);
}

// With no records the model still reports one row, whose ID and cells are empty. Code using the
// model must test the record ID, not the row count, to know whether a row stands for a record.
void TestHistoryView::emptyHistoryShowsOneEmptyRow()
{
    HistoryModel model(DataStore(QString(), m_db), EditionCode::Tegiru);
    model.readHistory();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.recordId(0), QString());
    QCOMPARE(model.index(0, HistoryModel::NoColumn).data().toString(), QString());
}

void TestHistoryView::searchIsBoundAndCoversEveryColumn()
{
    // Records 1 to 3 are named 客0, 客1 and 客2, so the ID is one more than the number in the name.
    for (int i = 0; i < 3; ++i)
        QVERIFY(DataStore(QString(), m_db)
                    .history()
                    .write(slip(u"客%1"_s.arg(i)), EditionCode::Miroha, QDate(2024, 1, 1))
                    .written);
    SqliteDatabase db(m_db);
    // Each word goes into a column other than namae1, so a hit proves that this column is
    // searched.
    db.exec(u"UPDATE sender SET charge = 'XYZ-料金' WHERE ID = 2"_s);
    db.exec(u"UPDATE sender SET namae2 = '二行目', number = '9999' WHERE ID = 3"_s);
    HistoryModel model(DataStore(QString(), m_db), EditionCode::Miroha);
    model.readHistory(u"XYZ"_s);
    QCOMPARE(model.recordIds(), QVector<qint64>{2});
    model.readHistory(u"二行目"_s);
    QCOMPARE(model.recordIds(), QVector<qint64>{3});
    // Newest first while searching, whatever the sort state.
    model.setSortState(11);
    // State 11 by itself would list 1, 2, 3; the reversed result shows that the search sets its
    // own order.
    model.readHistory(u"客"_s);
    QCOMPARE(model.recordIds(), (QVector<qint64>{3, 2, 1}));
    // Quotes are data, not SQL; "%" works as a wildcard.
    model.readHistory(u"' OR 1=1 --"_s);
    // No record matches, yet the row count below is 1 because of the empty row.
    QCOMPARE(model.recordIds().size(), 0);
    QCOMPARE(model.rowCount(), 1);
    model.readHistory(u"客%2"_s);
    QCOMPARE(model.recordIds(), QVector<qint64>{3});
    // The table still holds its three records after the search text with the quote in it.
    QCOMPARE(db.scalar(u"SELECT count(*) FROM sender"_s), u"3"_s);
}

// The row count is two full blocks plus ten, so the last row lies in a third block that is not
// full.
void TestHistoryView::sortingAndBlocks()
{
    // More rows than one block: cells far down are read on demand and still right.
    const int rows = HistoryModel::kBlockSize * 2 + 10;
    {
        SqliteDatabase db(m_db);
        // One transaction for the whole batch: SQLite would otherwise commit after each insert,
        // which is far slower.
        db.exec(u"BEGIN"_s);
        // Names are padded to four digits, so text order equals number order. Dates repeat after
        // 50 rows, which makes ties for the date sort.
        for (int i = 0; i < rows; ++i)
            db.exec(
                u"INSERT INTO sender (kind, namae1, senderdate, address1, address2, address3, itemname1, "
                u"itemname2, itemname3, itemname4) VALUES (20, ?, ?, 'a', 'b', 'c', 'g1', '', 'g3', 'g4')"_s,
                {u"N%1"_s.arg(i, 4, 10, QChar(u'0')),
                 QDate(2024, 1, 1).addDays(i % 50).toString(Qt::ISODate)});
        db.exec(u"COMMIT"_s);
    }
    HistoryModel model(DataStore(QString(), m_db), EditionCode::Miroha);
    model.setSortState(13); // name ascending
    model.readHistory();
    QCOMPARE(model.rowCount(), rows);
    QCOMPARE(model.index(0, HistoryModel::NameColumn).data().toString(), u"N0000"_s);
    QCOMPARE(model.index(rows - 1, HistoryModel::NameColumn).data().toString(),
             u"N%1"_s.arg(rows - 1, 4, 10, QChar(u'0')));
    QCOMPARE(model.index(300, HistoryModel::NoColumn).data().toString(), u"301"_s);
    QCOMPARE(model.index(300, HistoryModel::AddressColumn).data().toString(), u"abc"_s);
    // Address parts are joined without a separator, goods with one space; the empty second goods
    // line therefore leaves two spaces in a row.
    QCOMPARE(model.index(300, HistoryModel::GoodsColumn).data().toString(), u"g1  g3 g4"_s);
    model.setSortState(2); // date descending, newest record first among equal dates
    model.readHistory();
    // Day offsets run from 0 to 49, and 49 days after 1 January 2024 is 19 February. For the ID
    // below, take 522 rows as an example: 472 / 50 * 50 + 50 is 500 in integer division, and i =
    // 499 is indeed the last row with offset 49.
    QCOMPARE(model.index(0, HistoryModel::DateColumn).data().toString(), u"2024-02-19"_s);
    // The last record with day 49 is the newest of that date: ID = i + 1.
    QCOMPARE(model.recordId(0), QString::number((rows - 50) / 50 * 50 + 50));
}

void TestHistoryView::headerClickSortsAndDoubleClickOnEmptyRowDoesNothing()
{
    AppEnvironment env(u"miroha_xe2"_s, QStringLiteral(OMBARO_PROGRAM_DIR));
    QString error;
    AppEnvironment::DatabaseState state;
    // The folders come before the databases, and the && stops at the first failure with its text
    // in error.
    QVERIFY2(env.prepareFolders(&error) && env.prepareDatabases(&state, &error), qPrintable(error));
    // The table is emptied, so the view starts from no records.
    SqliteDatabase(env.store().membersPath()).exec(u"DELETE FROM sender"_s);
    HistoryView view(env);
    view.readHistory();
    QCOMPARE(view.model()->rowCount(), 1);
    view.editSelectedRecord(); // the empty row: the editor must not open
    QVERIFY(!view.editor()->isVisible());

    QVERIFY(env.store().history().write(slip(u"い"_s), EditionCode::Miroha, QDate(2024, 1, 1)).written);
    QVERIFY(env.store().history().write(slip(u"あ"_s), EditionCode::Miroha, QDate(2024, 1, 2)).written);
    view.readHistory();
    // No sort has been chosen yet, so the slip with the later date is on top.
    QCOMPARE(view.model()->index(0, HistoryModel::NameColumn).data().toString(), u"あ"_s);
    // The signal is emitted directly, so no mouse position is needed. Section 2 is the date
    // column: its descending state turns into 12, and the older slip comes first.
    emit view.grid()->horizontalHeader()->sectionClicked(2);
    QCOMPARE(view.model()->sortState(), 12);
    QCOMPARE(view.model()->headerData(2, Qt::Horizontal).toString(), u"送付日↑"_s);
    QCOMPARE(view.model()->index(0, HistoryModel::NameColumn).data().toString(), u"い"_s);
    view.searchBox()->setText(u"あ"_s);
    QTest::keyClick(view.searchBox(), Qt::Key_Return);
    QCOMPARE(view.model()->recordIds().size(), 1);
}

// The year box is expected hidden in all five rows, though editorRoundTripKeepsHiddenYear() shows
// that it still holds the year.
void TestHistoryView::editorLayoutPerEdition_data()
{
    QTest::addColumn<EditionCode>("edition");
    QTest::addColumn<QString>("recipientHeading");
    QTest::addColumn<QString>("senderHeading");
    QTest::addColumn<bool>("fifthLine");
    QTest::addColumn<bool>("year");
    QTest::addColumn<bool>("amount");
    QTest::addColumn<bool>("timeBand");
    QTest::addColumn<bool>("account");
    QTest::newRow("10") << EditionCode::Senbaru << u"ご依頼人"_s << u"加入者"_s << true << false << true
                        << false << true;
    QTest::newRow("20") << EditionCode::Miroha << u"お届け先"_s << u"ご依頼主編集"_s << false << false
                        << false << true << false;
    QTest::newRow("30") << EditionCode::Dokari << u"お届け先"_s << u"ご依頼主"_s << false << false << true
                        << false << false;
    QTest::newRow("40") << EditionCode::Tegiru << u"お届け先"_s << u"ご依頼主編集"_s << false << false
                        << false << false << false;
    QTest::newRow("50") << EditionCode::Wanoke << u"お届け先"_s << u"荷送人編集"_s << false << false << false
                        << true << false;
}

void TestHistoryView::editorLayoutPerEdition()
{
    QFETCH(EditionCode, edition);
    QFETCH(QString, recipientHeading);
    QFETCH(QString, senderHeading);
    QFETCH(bool, fifthLine);
    QFETCH(bool, year);
    QFETCH(bool, amount);
    QFETCH(bool, timeBand);
    QFETCH(bool, account);
    HistoryRecordDialog editor(edition, DataStore(QString(), m_db));
    // setHandOver() names the record to edit and comes before show(), since showing the dialog
    // loads the boxes. The sender table is empty here, because just the layout is checked. Without
    // show(), isVisible() would be false for all the boxes.
    editor.setHandOver(u"修正"_s, u"1"_s);
    editor.show();
    // Boxes are found by object name, so the names in the dialog and in these tests must change
    // together.
    QCOMPARE(editor.findChild<QLabel *>(u"Label8"_s)->text(), recipientHeading);
    QCOMPARE(editor.findChild<QLabel *>(u"Label9"_s)->text(), senderHeading);
    QCOMPARE(editor.findChild<QLineEdit *>(u"z_goods5"_s)->isVisible(), fifthLine);
    QCOMPARE(editor.findChild<QLineEdit *>(u"s_year"_s)->isVisible(), year);
    QCOMPARE(editor.findChild<QLineEdit *>(u"z_kingaku"_s)->isVisible(), amount);
    QCOMPARE(editor.findChild<QComboBox *>(u"timeSelect"_s)->isVisible(), timeBand);
    QCOMPARE(editor.findChild<QLineEdit *>(u"tagkey1"_s)->isVisible(), account);
    // These two are compared with the edition itself: z_value shows in edition 40 alone and z_num1
    // in 50 alone.
    QCOMPARE(editor.findChild<QLineEdit *>(u"z_value"_s)->isVisible(), edition == EditionCode::Tegiru);
    QCOMPARE(editor.findChild<QLineEdit *>(u"z_num1"_s)->isVisible(), edition == EditionCode::Wanoke);
}

void TestHistoryView::editorRoundTripKeepsHiddenYear()
{
    QStringList values = slip(u"山田"_s);
    // Index 22 of the slip values ends up in the column arrivedate and index 12 in zipcode.
    values[22] = u"2015/12/24"_s;
    values[12] = u"1234567"_s;
    QVERIFY(
        DataStore(QString(), m_db).history().write(values, EditionCode::Miroha, QDate(2024, 1, 1)).written);
    HistoryRecordDialog editor(EditionCode::Miroha, DataStore(QString(), m_db));
    editor.setHandOver(u"修正"_s, u"1"_s);
    editor.show();
    // Loading splits the stored texts over several boxes: the date into year, month and day, and
    // 1234567 so that the second postal box has 4567. Saving joins them again, so the hidden year
    // has to survive in its box.
    QCOMPARE(editor.findChild<QLineEdit *>(u"s_year"_s)->text(), u"2015"_s);
    QCOMPARE(editor.findChild<QLineEdit *>(u"s_Month"_s)->text(), u"12"_s);
    QCOMPARE(editor.findChild<QLineEdit *>(u"x_YUBIN2"_s)->text(), u"4567"_s);
    editor.findChild<QLineEdit *>(u"number"_s)->setText(u"1234-5678-9012"_s);
    QVERIFY(editor.saveClicked());
    SqliteDatabase db(m_db);
    QCOMPARE(db.rows(u"SELECT arrivedate, number, zipcode, namae1 FROM sender"_s).first(),
             (QStringList{u"2015/12/24"_s, u"1234-5678-9012"_s, u"1234567"_s, u"山田"_s}));

    // A date without a year saves back with an empty first part.
    db.exec(u"UPDATE sender SET arrivedate = '/3/9'"_s);
    // A new show() makes the dialog read the record again. Without it the boxes would still hold
    // 2015/12/24, and the save would write that back over /3/9.
    editor.hide();
    editor.show();
    QVERIFY(editor.saveClicked());
    QCOMPARE(db.scalar(u"SELECT arrivedate FROM sender"_s), u"/3/9"_s);
}

void TestHistoryView::editorShortTelephoneAndTimeBand()
{
    // The number has no separators, so it cannot be split over the three boxes. It goes into the
    // first one, and saving joins it with two empty boxes, which gives 0312345678--.
    QStringList values = slip(u"山田"_s, u"0312345678"_s);
    values[23] = u"印刷しない"_s;
    QVERIFY(
        DataStore(QString(), m_db).history().write(values, EditionCode::Miroha, QDate(2024, 1, 1)).written);
    // Index 23 is the time band. Record 2 gets one that the list does contain.
    values[23] = u"14時～16時"_s;
    QVERIFY(
        DataStore(QString(), m_db).history().write(values, EditionCode::Miroha, QDate(2024, 1, 1)).written);
    HistoryRecordDialog editor(EditionCode::Miroha, DataStore(QString(), m_db));
    editor.setHandOver(u"修正"_s, u"1"_s);
    editor.show();
    // A number longer than the box is kept whole, never cut.
    QCOMPARE(editor.findChild<QLineEdit *>(u"x_tel1"_s)->text(), u"0312345678"_s);
    QCOMPARE(editor.findChild<QComboBox *>(u"timeSelect"_s)->currentIndex(), -1);
    // A stored band the list cannot show is shown as a hint and kept by a save.
    QCOMPARE(editor.findChild<QComboBox *>(u"timeSelect"_s)->placeholderText(), u"印刷しない"_s);
    QVERIFY(editor.saveClicked());
    SqliteDatabase db(m_db);
    QCOMPARE(db.rows(u"SELECT tel, timeselect FROM sender WHERE ID = 1"_s).first(),
             (QStringList{u"0312345678--"_s, u"印刷しない"_s}));
    // The same dialog object goes on to record 2, whose band must then be selected although the
    // one before it could not be.
    editor.setHandOver(u"修正"_s, u"2"_s);
    editor.hide();
    editor.show();
    QCOMPARE(editor.findChild<QComboBox *>(u"timeSelect"_s)->currentText(), u"14時～16時"_s);
}

void TestHistoryView::editorKeepsBandItCannotShow_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("chosen"); // index the user picks, -1: none
    QTest::addColumn<QString>("saved");
    // With chosen at -1 the user leaves the box alone, and in these first four rows the stored
    // text must come back unchanged.
    QTest::newRow("30 own band, number only") << 30 << u"指定なし"_s << -1 << u"指定なし"_s;
    QTest::newRow("30 evening band") << 30 << u"19時～21時"_s << -1 << u"19時～21時"_s;
    QTest::newRow("50 no wish") << 50 << u"希望なし"_s << -1 << u"希望なし"_s;
    QTest::newRow("50 not printed") << 50 << u"印刷しない"_s << -1 << u"印刷しない"_s;
    QTest::newRow("user chooses another") << 30 << u"指定なし"_s << 1 << u"午前中"_s;
    // The wave dash of other systems selects the band and is stored as the one of our lists.
    QTest::newRow("wave dash") << 20 << u"14時\u301C16時"_s << -1 << u"14時～16時"_s;
}

// The stored text is put in with SQL after the write, so whatever the writer does with a band
// cannot alter it. There is a single record, which is why the statements have no WHERE.
void TestHistoryView::editorKeepsBandItCannotShow()
{
    QFETCH(int, edition);
    QFETCH(QString, stored);
    QFETCH(int, chosen);
    QFETCH(QString, saved);
    QStringList values = slip(u"山田"_s);
    values[23] = stored;
    QVERIFY(
        DataStore(QString(), m_db).history().write(values, EditionCode(edition), QDate(2024, 1, 1)).written);
    SqliteDatabase db(m_db);
    // As another program would have stored it.
    db.exec(u"UPDATE sender SET timeselect = ?"_s, {stored});
    HistoryRecordDialog editor(EditionCode(edition), DataStore(QString(), m_db));
    editor.setHandOver(u"修正"_s, u"1"_s);
    editor.show();
    auto *band = editor.findChild<QComboBox *>(u"timeSelect"_s);
    if (chosen >= 0)
        band->setCurrentIndex(chosen);
    // The save is one made only to add the slip number.
    editor.findChild<QLineEdit *>(u"number"_s)->setText(u"1234-5678-9012"_s);
    QVERIFY(editor.saveClicked());
    QCOMPARE(db.rows(u"SELECT timeselect, number FROM sender"_s).first(),
             (QStringList{saved, u"1234-5678-9012"_s}));
}

void TestHistoryView::editorAmountOfEdition30()
{
    QVERIFY(DataStore(QString(), m_db)
                .history()
                .write(slip(u"山田"_s), EditionCode::Dokari, QDate(2024, 1, 1))
                .written);
    SqliteDatabase db(m_db);
    // 777 differs from both slip amounts. In edition 30 the amount box belongs to daibiki, so 3400
    // is shown and 5000 is saved there, while uriage must keep 777.
    db.exec(u"UPDATE sender SET uriage = '777'"_s);
    HistoryRecordDialog editor(EditionCode::Dokari, DataStore(QString(), m_db));
    editor.setHandOver(u"修正"_s, u"1"_s);
    editor.show();
    QCOMPARE(editor.findChild<QLineEdit *>(u"z_kingaku"_s)->text(), u"3400"_s);
    editor.findChild<QLineEdit *>(u"z_kingaku"_s)->setText(u"5000"_s);
    QVERIFY(editor.saveClicked());
    QCOMPARE(db.rows(u"SELECT daibiki, uriage FROM sender"_s).first(), (QStringList{u"5000"_s, u"777"_s}));
}

void TestHistoryView::editorLimits()
{
    QVERIFY(DataStore(QString(), m_db)
                .history()
                .write(slip(u"山田"_s), EditionCode::Miroha, QDate(2024, 1, 1))
                .written);
    HistoryRecordDialog editor(EditionCode::Miroha, DataStore(QString(), m_db));
    editor.setHandOver(u"修正"_s, u"1"_s);
    editor.show();
    auto *name = editor.findChild<QLineEdit *>(u"x_namae"_s);
    // Twenty characters are the longest changed name that is accepted; the 21 below are refused.
    name->setText(QString(20, u'名'));
    QVERIFY(editor.saveClicked());

    editor.show();
    name->setText(QString(21, u'名'));
    MessageBoxAnswer answer;
    // Armed before the save, because saveClicked() blocks in the message box until it is answered.
    answer.arm(QMessageBox::Ok);
    QVERIFY(!editor.saveClicked());
    QVERIFY(answer.seen);
    QCOMPARE(answer.text, u"確認"_s);
    QCOMPARE(answer.informative, u"[保存できませんでした]氏名が長すぎます。\n"_s + QString(21, u'名'));
    QVERIFY(editor.isVisible());
    SqliteDatabase db(m_db);
    // The refused save has written nothing: the name is still the one from the first save.
    QCOMPARE(db.scalar(u"SELECT namae1 FROM sender"_s), QString(20, u'名'));

    // The joined telephone counts, separators included: 5 + 1 + 5 + 1 + 5 characters.
    HistoryRecord record = editor.fields();
    // The record comes from the boxes, where the name is still 21 characters long. It is shortened
    // first, so that the telephone is the one problem left. The later steps likewise mend the last
    // problem before they make the next.
    record.namae = u"x"_s;
    record.tel = u"03333-44444-55555"_s;
    QCOMPARE(record.lengthProblem(), u"[保存できませんでした]電話番号が長すぎます。\n03333-44444-55555"_s);
    // 4 + 1 + 5 + 1 + 4 makes 15 characters, which pass where 17 did not.
    record.tel = u"0333-44444-5555"_s;
    record.zipcode = u"12345678"_s;
    QCOMPARE(record.lengthProblem(), u"[保存できませんでした]郵便番号が長すぎます。\n12345678"_s);
    record.zipcode = u"1234567"_s;
    // goods counts from 0 and the message from 1, so goods[4] is reported as 5. 81 characters are
    // refused and 80 pass; an empty text means no problem.
    record.goods[4] = QString(81, u'g');
    QVERIFY(record.lengthProblem().startsWith(u"[保存できませんでした]商品分類5が長すぎます。\n"_s));
    record.goods[4] = QString(80, u'g');
    QCOMPARE(record.lengthProblem(), QString());

    // A printed slip is recorded whole, past the limits: adding the slip number saves, and the
    // long name stays as it was printed.
    const QString printedName = QString(40, u'長');
    db.exec(u"UPDATE sender SET namae1 = ?"_s, {printedName});
    // A new dialog loads the long name from the table. The test does not touch the name box, and a
    // stored value left alone is not held to the limit.
    HistoryRecordDialog again(EditionCode::Miroha, DataStore(QString(), m_db));
    again.setHandOver(u"修正"_s, u"1"_s);
    again.show();
    again.findChild<QLineEdit *>(u"number"_s)->setText(u"1234"_s);
    QVERIFY(again.saveClicked());
    QCOMPARE(db.rows(u"SELECT namae1, number FROM sender"_s).first(), (QStringList{printedName, u"1234"_s}));
}

void TestHistoryView::editorDeleteAsks()
{
    QVERIFY(DataStore(QString(), m_db)
                .history()
                .write(slip(u"山田"_s), EditionCode::Miroha, QDate(2024, 1, 1))
                .written);
    HistoryRecordDialog editor(EditionCode::Miroha, DataStore(QString(), m_db));
    editor.setHandOver(u"修正"_s, u"1"_s);
    editor.show();
    // Each box gets its own MessageBoxAnswer, so their texts cannot mix. The question stands in
    // text here, not in informative as for a refused save.
    MessageBoxAnswer cancel;
    cancel.arm(QMessageBox::Cancel);
    QVERIFY(!editor.deleteClicked());
    QCOMPARE(cancel.text, u"削除してもよろしいですか？"_s);
    SqliteDatabase db(m_db);
    QCOMPARE(db.scalar(u"SELECT count(*) FROM sender"_s), u"1"_s);
    MessageBoxAnswer ok;
    ok.arm(QMessageBox::Ok);
    // After OK the record is gone and the dialog is no longer visible; after Cancel the call
    // returned false and the record stayed.
    QVERIFY(editor.deleteClicked());
    QCOMPARE(db.scalar(u"SELECT count(*) FROM sender"_s), u"0"_s);
    QVERIFY(!editor.isVisible());
}

// QTEST_MAIN makes the QApplication that the widgets need. The moc output is included because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestHistoryView)
#include "TestHistoryView.moc"
