/*
 * Writes slips into freshly created members databases and reads the rows back, to pin down which
 * slot of a slip lands in which column and what happens to long, empty or multi-line values. Slips
 * go in through the repository's single write, through a HistoryBatch as in a print run, or
 * through recordShownSlip. Reading back mostly uses a new connection, so the checks see what was
 * really committed. The last test differs: it reads through the store's kept connection while a
 * batch is still open.
 */
#include "fixtures/SlipBuilder.h"
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/HistoryBatch.h"
#include "store/HistoryRepository.h"
#include "store/HistoryWriter.h"
#include "store/SqliteDatabase.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestHistoryWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void columnsPerEdition_data();
    void columnsPerEdition();
    void longValuesStoredWhole_data();
    void longValuesStoredWhole();
    void emptySlipIsRowOfEmptyTexts();
    void lineBreaksRemoved();
    void sendingDate();
    void manualCommandDropsRecipientOnSettingsPage();
    void missingTableIsAFailure();
    void batchSharesTheKeptConnection();

private:
    // Opens the current file anew for each call and returns the rows as texts. The default query
    // orders by ID, so rows come back in the order in which the tests wrote them.
    QList<QStringList> rows(const QString &sql = u"SELECT * FROM sender ORDER BY ID"_s)
    {
        SqliteDatabase db(m_db);
        return db.rows(sql);
    }

    // One directory serves the whole class; the tests are kept apart by file name, not by
    // directory.
    QTemporaryDir m_dir;
    QString m_db;
    // Number of databases made so far. It is raised before use, giving members1.db3, members2.db3
    // and so on.
    int m_count = 0;
};

// Runs before each test and each data row, so the first slip written in a test gets ID 1.
void TestHistoryWriter::init()
{
    m_db = m_dir.filePath(u"members%1.db3"_s.arg(++m_count));
    CreateMemberTables(m_db);
}

// Two columns depend on the edition: uriage takes slot 16 for Senbaru alone and daibiki takes slot
// 25 for Dokari alone. For the other editions they stay empty although the slip has both slots
// filled.
void TestHistoryWriter::columnsPerEdition_data()
{
    QTest::addColumn<EditionCode>("edition");
    QTest::addColumn<QString>("uriage");
    QTest::addColumn<QString>("daibiki");
    QTest::newRow("10 takes the amount") << EditionCode::Senbaru << u"s16"_s << QString();
    QTest::newRow("20 takes neither") << EditionCode::Miroha << QString() << QString();
    QTest::newRow("30 takes cash on delivery") << EditionCode::Dokari << QString() << u"s25"_s;
    QTest::newRow("40 takes neither") << EditionCode::Tegiru << QString() << QString();
}

// The numbered slip holds "s" and the slot's number in its slots, so a value in the wrong column
// shows at once where it came from.
void TestHistoryWriter::columnsPerEdition()
{
    QFETCH(EditionCode, edition);
    QFETCH(QString, uriage);
    QFETCH(QString, daibiki);
    const HistoryWriteResult result = DataStore(QString(), m_db)
                                          .history()
                                          .write(SlipBuilder::numbered().texts(), edition, QDate(2024, 3, 9));
    QVERIFY2(result.written, qPrintable(result.message));
    QVERIFY(result.recordId > 0);
    const QList<QStringList> all = rows();
    QCOMPARE(all.size(), 1);
    const QStringList row = all.first();
    // Columns in table order: ID, orderid, senderdate, kind, userid, namae1, furigana1, namae2,
    // furigana2, zipcode, address1..3, tel, uriage, itemname1..5, arrivedate, timeselect, number,
    // daibiki, num, kg, charge, hoken, notes, snamae1, szipcode, saddress1, saddress2, stel, sfax,
    // snumber1..3, paynotes.
    const QStringList expected = {
        QString::number(result.recordId),
        u""_s,
        u"2024-03-09"_s,
        QString::number(toInt(edition)),
        u"s7"_s,
        u"s8"_s,
        u""_s,
        u""_s,
        u""_s,
        u"s12"_s,
        u"s13"_s,
        u"s14"_s,
        u"s41"_s,
        u"s15"_s,
        uriage,
        u"s17"_s,
        u"s18"_s,
        u"s19"_s,
        u"s20"_s,
        u"s21"_s,
        u"s22"_s,
        u"s23"_s,
        u""_s,
        daibiki,
        u"s26"_s,
        u"s27"_s,
        u"s28"_s,
        u"s29"_s,
        u""_s,
        u"s32"_s,
        u"s33"_s,
        u"s34"_s,
        u"s35"_s,
        u"s36"_s,
        u""_s,
        u"s38"_s,
        u"s39"_s,
        u"s40"_s,
        u""_s,
    };
    // Compared by position over the whole row, so an added, dropped or moved column fails too.
    // Slots do not run strictly in column order: address3 takes slot 41, between slots 14 and 15.
    // Columns without a source slot, such as orderid and notes, must hold empty texts.
    QCOMPARE(row, expected);
}

void TestHistoryWriter::longValuesStoredWhole_data()
{
    // The columns' declared lengths; a printed slip exceeds them (the forms print 40 characters).
    QTest::addColumn<int>("slot");
    // The declared length sets how long the test value gets; SQLite itself does not enforce the
    // length in varchar(20).
    QTest::addColumn<int>("declared");
    QTest::addColumn<QString>("column");
    QTest::newRow("name") << 8 << 20 << u"namae1"_s;
    QTest::newRow("postal code") << 12 << 7 << u"zipcode"_s;
    QTest::newRow("address 1") << 13 << 80 << u"address1"_s;
    QTest::newRow("address 3") << 41 << 80 << u"address3"_s;
    QTest::newRow("telephone") << 15 << 15 << u"tel"_s;
    QTest::newRow("goods 5") << 21 << 80 << u"itemname5"_s;
}

void TestHistoryWriter::longValuesStoredWhole()
{
    QFETCH(int, slot);
    QFETCH(int, declared);
    QFETCH(QString, column);
    QStringList slip = SlipBuilder().texts();
    // For the name this gives 40 characters and one more, where 20 are declared. The last
    // character lies outside the basic plane and takes two QChars, so a cut by units that splits
    // the pair would show as well.
    slip[slot] = QString(declared + 20, u'あ') + u"𠮷"_s;
    const HistoryWriteResult written =
        DataStore(QString(), m_db).history().write(slip, EditionCode::Miroha, QDate(2024, 1, 1));
    QVERIFY2(written.written, qPrintable(written.message));
    // A column name cannot be bound as a parameter, so it is joined into the statement; it comes
    // from the table of cases above.
    QCOMPARE(rows(u"SELECT "_s + column + u" FROM sender"_s), QList<QStringList>{{slip[slot]}});
    // The batch of a print run alike.
    HistoryBatch batch(DataStore(QString(), m_db), EditionCode::Miroha, QDate(2024, 1, 1));
    QVERIFY(batch.write(slip).written);
    QString error;
    QVERIFY(batch.commit(&error));
    // The single write above took ID 1 in the fresh file, so the batch's row is ID 2.
    QCOMPARE(rows(u"SELECT "_s + column + u" FROM sender WHERE ID = 2"_s), QList<QStringList>{{slip[slot]}});
}

// The list has no slots at all, not 42 empty ones, so writing must cope with an index past the end
// and still store a row with date and kind.
void TestHistoryWriter::emptySlipIsRowOfEmptyTexts()
{
    QVERIFY(DataStore(QString(), m_db)
                .history()
                .write(QStringList(), EditionCode::Wanoke, QDate(2020, 12, 31))
                .written);
    const QStringList row = rows().first();
    QCOMPARE(row.at(2), u"2020-12-31"_s);
    // Column 3 is kind, which holds the edition's number; Wanoke is 50.
    QCOMPARE(row.at(3), u"50"_s);
    // Empty texts, not NULL (rows() reads NULL as empty, so ask the database).
    SqliteDatabase db(m_db);
    QCOMPARE(db.scalar(u"SELECT count(*) FROM sender WHERE namae1 IS NULL OR userid IS NULL OR tel IS NULL "
                       u"OR paynotes IS NULL OR uriage IS NULL"_s),
             u"0"_s);
    // typeof tells an empty text from NULL and from a number, which reading the value back as a
    // string cannot.
    QCOMPARE(db.scalar(u"SELECT typeof(namae1) FROM sender"_s), u"text"_s);
}

void TestHistoryWriter::lineBreaksRemoved()
{
    const QStringList slip = SlipBuilder()
                                 .set(SlipSlots::Goods1, u"りんご\r\n10kg"_s)
                                 .set(SlipSlots::RecipientName, u"山田\n太郎"_s);
    QVERIFY(DataStore(QString(), m_db).history().write(slip, EditionCode::Miroha, QDate(2024, 1, 1)).written);
    const QStringList row = rows().first();
    // Breaks vanish with nothing put in their place: neither "\n" nor the pair "\r\n" leaves a
    // blank between the joined parts. Column 5 is namae1 and column 15 is itemname1.
    QCOMPARE(row.at(5), u"山田太郎"_s);
    QCOMPARE(row.at(15), u"りんご10kg"_s);
}

// The flag decides: false gives the picked date, true gives today's even though another was
// picked. The third argument stands in for the clock and defaults to the current date, as the last
// check shows.
void TestHistoryWriter::sendingDate()
{
    const QDate today(2025, 6, 1);
    const QDate picked(2025, 7, 15);
    QCOMPARE(HistoryWriter::sendingDate(picked, false, today), picked);
    QCOMPARE(HistoryWriter::sendingDate(picked, true, today), today);
    QCOMPARE(HistoryWriter::sendingDate(picked, true), QDate::currentDate());
}

// Records the same slip twice, first with the flag true and then false. Column 4, userid, is empty
// in the first row and holds slot 7 in the second.
void TestHistoryWriter::manualCommandDropsRecipientOnSettingsPage()
{
    const QStringList slip = SlipBuilder::numbered().texts();
    QVERIFY(HistoryWriter::recordShownSlip(slip, true, EditionCode::Miroha, QDate(2024, 1, 1),
                                           DataStore(QString(), m_db))
                .written);
    QVERIFY(HistoryWriter::recordShownSlip(slip, false, EditionCode::Miroha, QDate(2024, 1, 1),
                                           DataStore(QString(), m_db))
                .written);
    const QList<QStringList> all = rows();
    QCOMPARE(all.at(0).at(4), QString());
    QCOMPARE(all.at(1).at(4), u"s7"_s);
    // The slot is left out of the stored row, not cleared in the caller's slip; otherwise the
    // second call would have had nothing to store.
    QCOMPARE(slip.at(7), u"s7"_s);
}

void TestHistoryWriter::missingTableIsAFailure()
{
    const QString old = m_dir.filePath(u"old.db3"_s);
    {
        // A valid database that lacks the sender table, so opening succeeds and the insert is what
        // fails. The block closes this connection before the write.
        SqliteDatabase db(old);
        db.exec(u"CREATE TABLE items (ID INTEGER PRIMARY KEY)"_s);
    }
    const HistoryWriteResult result =
        DataStore(QString(), old)
            .history()
            .write(SlipBuilder::numbered().texts(), EditionCode::Miroha, QDate(2024, 1, 1));
    QVERIFY(!result.written);
    // Set besides written, so that a caller can tell that the database was the cause.
    QVERIFY(result.databaseFailed);
    // The refusal says why, below the usual line.
    QCOMPARE(result.message.section(u'\n', 0, 0), u"送信記録の登録に失敗しました"_s);
    // SQLite's own wording has to reach the user, not just the general first line.
    QVERIFY2(result.message.contains(u"no such table: sender"_s), qPrintable(result.message));
}

void TestHistoryWriter::batchSharesTheKeptConnection()
{
    // A run reads its slips and writes their rows on the one members connection the store keeps
    // open: the reads see the open transaction's rows and never wait for its write lock, even
    // once the transaction has outgrown SQLite's cache and holds the file exclusively.
    const DataStore store(m_dir.filePath(u"address%1.db3"_s.arg(m_count)), m_db);
    QStringList slip = SlipBuilder::numbered().texts();
    slip[5] = QString(2000, u'あ');
    const QString count = u"SELECT count(*) FROM sender"_s;
    constexpr int kRows = 1200; // about 7 MB of rows, past the default 2 MB cache
    {
        // Declared before the batches and therefore destroyed after them: the abandoned batch can
        // still roll back on this connection.
        const DataStore::KeptOpen kept(store);
        HistoryBatch batch(store, EditionCode::Tegiru, QDate(2026, 1, 1));
        for (int row = 1; row <= kRows; ++row) {
            QVERIFY(batch.write(slip).written);
            // Checked at rows 300, 600, 900 and 1200. The count equals the rows written so far
            // although none is committed; a separate connection would not see them.
            if (row % 300 == 0)
                QCOMPARE(store.firstRow(DataFile::Members, count), QStringList{QString::number(row)});
        }
        QString error;
        QVERIFY2(batch.commit(&error), qPrintable(error));
        // Rows of a batch that goes away uncommitted are rolled back on the kept connection,
        // which stays usable.
        HistoryBatch abandoned(store, EditionCode::Tegiru, QDate(2026, 1, 1));
        QVERIFY(abandoned.write(slip).written);
        // Shows 1201 while the second batch's row is pending. This also means that the commit
        // before it ended the first transaction and left the connection ready for another.
        QCOMPARE(store.firstRow(DataFile::Members, count), QStringList{QString::number(kRows + 1)});
    }
    // Read over a new connection after the block: the 1200 committed rows remain and the abandoned
    // one is gone.
    QCOMPARE(rows(count), QList<QStringList>{{QString::number(kRows)}});
}

QTEST_GUILESS_MAIN(TestHistoryWriter)
#include "TestHistoryWriter.moc"
