// Data out and safe keeping at shop scale: bench_exchange [rows]
// Fills a temporary address book with `rows` recipients and a history with `rows` records of
// edition 20 (default 100,000 each), then times: the history list's IDs and the workbook of all
// of them (with the peak memory of that step), the address-book CSV, a backup of both files and
// a restore of them. Prints the median of five runs of each.
#include "PeakMemory.h"
#include "app/AppEnvironment.h"
#include "app/DataCommands.h"
#include "exchange/CsvExport.h"
#include "exchange/HistoryWorkbook.h"
#include "store/CreateTables.h"
#include "store/DatabaseBackup.h"
#include "store/SqliteDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Odd, so the median is the middle run itself: index 5 / 2 = 2 of the sorted times.
constexpr int kRuns = 5;

// Sorts its own copy, so the caller's list stays in run order. The list must not be empty; with an
// even count the upper of the two middle values is returned.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// On Linux, writing 5 to clear_refs sets the process's peak resident size back to its current
// size, so that a later peak belongs to the step that follows. Where the file can't be opened
// nothing is reset, and the old peak stays.
void resetPeak()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Processor time used by the whole process so far; only the difference of two calls is of use.
double cpuMs()
{
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// Wall-clock and processor milliseconds of each run of one step. On a busy machine the wall
// clock also counts the time other programs had the processor; the processor time does not.
struct Measure
{
    QList<double> wall;
    QList<double> cpu;

    // Adds one entry to each list, so the same index in both means the same run. The work
    // callbacks end the process through qFatal when they fail, so a failed run never leaves a
    // time.
    void run(const std::function<void()> &work)
    {
        QElapsedTimer timer;
        const double startCpu = cpuMs();
        timer.start();
        work();
        cpu.append(cpuMs() - startCpu);
        wall.append(double(timer.nsecsElapsed()) / 1e6);
    }
    QString text() const
    {
        // The two medians are taken separately and may come from different runs.
        return u"median %1 ms (processor %2 ms)"_s.arg(median(wall), 0, 'f', 1).arg(median(cpu), 0, 'f', 1);
    }
};

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Writes rows recipients and rows history records, each file in a single transaction, because a
// commit per row would make filling far slower. The inner blocks end each statement's life before
// its COMMIT.
void fill(const AppEnvironment &env, int rows)
{
    SqliteDatabase address(env.store().addressPath());
    address.exec(u"BEGIN"_s);
    {
        SqliteStatement insert(address,
                               u"INSERT INTO address (KIND, NAMAE1, namae2, zipcode, area, city, location, "
                               u"building, tel) VALUES (20, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
        for (int i = 0; i < rows; ++i) {
            // The postal code keeps seven digits for any row count, running from 1000000 to
            // 9999998 before it wraps. Two rows in three get a building name with double quotes in
            // it, which a CSV has to escape; rows 0, 3, 6 and so on get a null string.
            insert.bindAll(
                {u"山田商店%1"_s.arg(i), u"太郎"_s, u"%1"_s.arg(1000000 + i % 8999999, 7, 10, QChar(u'0')),
                 u"東京都"_s, u"新宿区西新宿"_s, u"%1-%2-%3"_s.arg(i % 9 + 1).arg(i % 31 + 1).arg(i % 17 + 1),
                 i % 3 ? u"都庁\"ハイツ\"%1号"_s.arg(i % 999) : QString(), u"03-1234-%1"_s.arg(i % 10000)});
            insert.step();
            insert.reset();
        }
    }
    address.exec(u"COMMIT"_s);

    SqliteDatabase members(env.store().membersPath());
    members.exec(u"BEGIN"_s);
    {
        SqliteStatement insert(members,
                               u"INSERT INTO sender (kind, senderdate, namae1, zipcode, address1, address2, "
                               u"address3, tel, uriage, number, itemname1, arrivedate, daibiki) "
                               u"VALUES (20, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 0)"_s);
        for (int i = 0; i < rows; ++i) {
            // Row 13 gets the date 2026/2/14. Days end at 28, so the date exists in every month.
            // The number starts at 4000000000, beyond a 32-bit int, hence the qint64.
            insert.bindAll({u"2026/%1/%2"_s.arg(i % 12 + 1).arg(i % 28 + 1), u"佐藤花子%1"_s.arg(i),
                            u"0600001"_s, u"北海道札幌市中央区"_s, u"北一条西%1丁目"_s.arg(i % 20 + 1),
                            i % 2 ? u"サンプルマンション%1号室"_s.arg(i % 500) : QString(), u"0312345678"_s,
                            u"%1"_s.arg(qint64(4000000000LL) + i), u"緑茶詰め合わせ"_s,
                            u"/%1/%2"_s.arg(i % 12 + 1).arg(i % 28 + 1)});
            insert.step();
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            insert.reset();
        }
    }
    members.exec(u"COMMIT"_s);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = app.arguments().value(1, u"100000"_s).toInt();
    QTextStream out(stdout);
    QTemporaryDir dir;
    // Set before the environment is built, so that the databases land in the temporary folder and
    // go away with it.
    qputenv("OMBARO_APPDATA", dir.filePath(u"appdata"_s).toUtf8());
    AppEnvironment env(u"miroha_xe2"_s, dir.filePath(u"program"_s));
    // SQLite creates a missing database file but not a missing folder.
    QDir().mkpath(env.databaseFolder());
    CreateAddressTables(env.store().addressPath());
    CreateMemberTables(env.store().membersPath());
    const double filled = timeMs([&] { fill(env, rows); });
    out << u"filled %1 recipients and %1 history records in %2 ms"_s.arg(rows).arg(filled, 0, 'f', 0)
        << Qt::endl;

    Measure listTimes, workbookTimes, csvTimes, backupTimes, restoreTimes;
    // The largest growth over the runs is kept, while the two byte counts below hold the last
    // run's file size.
    double workbookPeak = 0;
    qint64 workbookBytes = 0;
    qint64 csvBytes = 0;
    for (int run = 0; run < kRuns; ++run) {
        QVector<qint64> ids;
        listTimes.run([&] { ids = DataCommands::historyListIds(env); });
        const QString xlsx = dir.filePath(u"history.xlsx"_s);
        // The ID list is already in memory here, so it counts in the starting level and not in the
        // workbook's growth.
        resetPeak();
        const double before = peakMiB();
        workbookTimes.run([&] {
            if (!HistoryWorkbook::write(env.store(), env.editionCode(), ids, xlsx).ok)
                qFatal("workbook failed");
        });
        workbookPeak = std::max(workbookPeak, peakMiB() - before);
        workbookBytes = QFileInfo(xlsx).size();

        const QString csv = dir.filePath(u"address.csv"_s);
        csvTimes.run([&] {
            if (!CsvExport::exportAddressBook(env.store(), csv).ok)
                qFatal("csv failed");
        });
        csvBytes = QFileInfo(csv).size();

        // A new folder for each run, so a backup never meets the copies of an earlier one.
        const QString folder = dir.filePath(u"backup%1"_s.arg(run));
        QDir().mkpath(folder);
        backupTimes.run([&] {
            if (!DatabaseBackup::backup(env.databaseFolder(), folder).ok())
                qFatal("backup failed");
        });
        // Restores the backup this run has just made into the folder the benchmark reads from, so
        // the order of these two steps matters and the next run works on the restored files.
        restoreTimes.run([&] {
            const DatabaseBackup::Result result = DatabaseBackup::restore(folder, env.databaseFolder());
            if (!result.ok())
                qFatal("restore failed: %s", qPrintable(result.message));
        });
    }
    const auto mib = [](qint64 bytes) { return double(bytes) / (1024.0 * 1024.0); };
    out << u"history list ids (%1 records): %2"_s.arg(rows).arg(listTimes.text()) << Qt::endl;
    out << u"workbook of %1 records: %2, peak memory +%3 MiB (%4 MiB file)"_s.arg(rows)
               .arg(workbookTimes.text())
               .arg(workbookPeak, 0, 'f', 1)
               .arg(mib(workbookBytes), 0, 'f', 1)
        << Qt::endl;
    out << u"address-book CSV of %1 recipients: %2 (%3 MiB file)"_s.arg(rows)
               .arg(csvTimes.text())
               .arg(mib(csvBytes), 0, 'f', 1)
        << Qt::endl;
    // The sizes are read here, after the last restore, so they are those of the restored files.
    out << u"backup of both files (%1 + %2 MiB): %3"_s
               .arg(mib(QFileInfo(env.store().addressPath()).size()), 0, 'f', 1)
               .arg(mib(QFileInfo(env.store().membersPath()).size()), 0, 'f', 1)
               .arg(backupTimes.text())
        << Qt::endl;
    out << u"restore of both files: %1"_s.arg(restoreTimes.text()) << Qt::endl;
    out << u"process peak memory: %1 MiB"_s.arg(peakMiB(), 0, 'f', 1) << Qt::endl;
    return 0;
}
