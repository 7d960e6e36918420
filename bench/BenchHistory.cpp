// readHistory over a large history: bench_history [rows]
// Fills a temporary members database with rows of edition 20 (and a fifth as many of another
// edition), then times reading the list in the default order, in name order and with a search
// that matches about one row in a hundred, each followed by reading the cells of the first
// screen. Prints the median of seven runs of each.
#include "PeakMemory.h"
#include "app/HistoryModel.h"
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/SqliteDatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The cells of the first screen (30 rows), as the view would ask for them.
void readFirstScreen(const HistoryModel &model)
{
    for (int row = 0; row < std::min(30, model.rowCount()); ++row)
        for (int column = 0; column < HistoryModel::ColumnCount; ++column)
            model.index(row, column).data();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = app.arguments().value(1, u"100000"_s).toInt();
    QTemporaryDir dir;
    const QString dbPath = dir.filePath(u"membersXe2.db3"_s);
    CreateMemberTables(dbPath);

    QElapsedTimer fill;
    fill.start();
    {
        SqliteDatabase db(dbPath);
        db.exec(u"BEGIN"_s);
        SqliteStatement insert(db,
                               u"INSERT INTO sender (orderid, senderdate, kind, userid, namae1, zipcode, "
                               u"address1, address2, address3, tel, uriage, itemname1, itemname2, itemname3, "
                               u"itemname4, itemname5, arrivedate, timeselect, number, daibiki, num, charge, "
                               u"snamae1) VALUES ('', ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, '', '', '', ?, "
                               u"'午前中', ?, '', '1', '', '株式会社オンバロ')"_s);
        const QStringList family = {u"山田"_s, u"佐藤"_s, u"鈴木"_s, u"高橋"_s,
                                    u"田中"_s, u"伊藤"_s, u"渡辺"_s};
        const QStringList given = {u"太郎"_s, u"花子"_s, u"一郎"_s, u"美咲"_s, u"健太"_s};
        const int total = rows + rows / 5;
        for (int i = 0; i < total; ++i) {
            const bool own = i % 6 != 5 || i >= rows + rows / 5; // one row in six belongs to edition 30
            insert.bindAll({
                QDate(2015, 1, 1).addDays(i / 40).toString(Qt::ISODate),
                own ? 20 : 30,
                QString::number(1000 + i % 5000),
                family.at(i % family.size()) + u' ' + given.at((i / 7) % given.size()) +
                    QString::number(i % 97),
                u"%1"_s.arg(1000000 + (i * 37) % 8999999),
                u"東京都千代田区"_s,
                u"丸の内%1-%2-%3"_s.arg(i % 9 + 1).arg(i % 17 + 1).arg(i % 23 + 1),
                i % 3 == 0 ? u"サンプルビル%1F"_s.arg(i % 12 + 1) : QString(),
                u"03-%1-%2"_s.arg(1000 + i % 9000).arg(2000 + i % 7000),
                i % 2 ? u"りんご 10kg"_s : u"書籍 文庫本"_s,
                // About one row of the edition in a hundred carries the searched word.
                i % 120 == 7 ? u"取扱注意 要冷蔵"_s : u"取扱注意"_s,
                u"/%1/%2"_s.arg(i % 12 + 1).arg(i % 28 + 1),
                i % 4 == 0 ? u"4821-3300-%1"_s.arg(i) : QString(),
            });
            insert.step();
            insert.reset();
        }
        db.exec(u"COMMIT"_s);
    }
    const qint64 fillMs = fill.elapsed();

    HistoryModel model(DataStore(QString(), dbPath), EditionCode::Miroha);
    struct Case
    {
        QString name;
        int sortState;
        QString search;
    };
    const QList<Case> cases = {
        {u"default order (date, newest first)"_s, 2, QString()},
        {u"name order"_s, 13, QString()},
        {u"search matching ~1%"_s, 2, u"要冷蔵"_s},
    };
    QTextStream out(stdout);
    out << "history rows of this edition: " << model.rowCount() << " (filled in " << fillMs << " ms)\n";
    for (const Case &c : cases) {
        QList<double> times;
        int listed = 0;
        for (int run = 0; run < 7; ++run) {
            model.setSortState(c.sortState);
            QElapsedTimer timer;
            timer.start();
            model.readHistory(c.search);
            readFirstScreen(model);
            times.append(timer.nsecsElapsed() / 1e6);
            listed = int(model.recordIds().size());
        }
        out << "rirekiRead " << c.name << ": " << listed << " rows, median "
            << QString::number(median(times), 'f', 1) << " ms (min "
            << QString::number(*std::min_element(times.begin(), times.end()), 'f', 1) << ", max "
            << QString::number(*std::max_element(times.begin(), times.end()), 'f', 1) << ")\n";
    }
    out << "peak memory: " << peakMemory() << '\n';
    return 0;
}
