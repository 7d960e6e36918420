// The history phase of a long --pdf run: bench_history_phase [rows] (default 10,000).
// The same rows go into a fresh members database twice: once as one insert per row, each its
// own transaction on its own connection (how runs were recorded before), and once through
// HistoryBatch as one transaction (how a run records now). Prints the wall time of each and the
// rows found afterwards.
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/HistoryBatch.h"
#include "store/HistoryRepository.h"
#include "store/HistoryWriter.h"
#include "store/SqliteDatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSlots = 42;

// The slip values of one page, much as a continuous run composes them.
QStringList slipValues(int i)
{
    QStringList values(kSlots);
    values[0] = u"%1"_s.arg(1000000 + i, 7, 10, QChar(u'0'));
    values[1] = u"神奈川県横浜市中区山下町%1-%2"_s.arg(i % 50 + 1).arg(i % 7 + 1);
    values[2] = u"045-%1-%2"_s.arg(100 + i % 900).arg(1000 + i % 9000);
    values[3] = u"山田太郎%1"_s.arg(i);
    values[7] = QString::number(i);
    values[8] = u"山田太郎%1"_s.arg(i);
    values[17] = u"食品"_s;
    values[18] = u"菓子詰め合わせ"_s;
    values[32] = u"株式会社おんばろ商店"_s;
    values[41] = i % 3 ? u"マンション%1号"_s.arg(i) : QString();
    return values;
}

int rowsIn(const QString &path)
{
    SqliteDatabase db(path);
    return db.scalar(u"SELECT count(*) FROM sender"_s).toInt();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = app.arguments().value(1, u"10000"_s).toInt();
    QTextStream out(stdout);
    QTemporaryDir dir(QDir::currentPath() + u"/bench_history_phase-XXXXXX"_s);
    const QDate date(2026, 12, 15);
    QList<QStringList> pages;
    pages.reserve(rows);
    for (int i = 1; i <= rows; ++i)
        pages.append(slipValues(i));

    const QString oneByOne = dir.filePath(u"one-by-one.db3"_s);
    CreateMemberTables(oneByOne);
    QElapsedTimer clock;
    clock.start();
    for (const QStringList &values : pages) {
        if (!DataStore(QString(), oneByOne).history().write(values, EditionCode::Tegiru, date).written) {
            out << "a row was refused" << Qt::endl;
            return 1;
        }
    }
    const double before = clock.nsecsElapsed() / 1e9;
    out << u"one insert per row:   %1 rows in %2 s (%3 ms a row), %4 rows found"_s.arg(rows)
               .arg(before, 0, 'f', 2)
               .arg(before * 1000 / rows, 0, 'f', 2)
               .arg(rowsIn(oneByOne))
        << Qt::endl;

    const QString batched = dir.filePath(u"one-transaction.db3"_s);
    CreateMemberTables(batched);
    clock.restart();
    {
        HistoryBatch batch(DataStore(QString(), batched), EditionCode::Tegiru, date);
        for (const QStringList &values : pages) {
            if (!batch.write(values).written) {
                out << "a row was refused" << Qt::endl;
                return 1;
            }
        }
        QString error;
        if (!batch.commit(&error)) {
            out << error << Qt::endl;
            return 1;
        }
    }
    const double after = clock.nsecsElapsed() / 1e9;
    out << u"one transaction:      %1 rows in %2 s (%3 ms a row), %4 rows found"_s.arg(rows)
               .arg(after, 0, 'f', 3)
               .arg(after * 1000 / rows, 0, 'f', 3)
               .arg(rowsIn(batched))
        << Qt::endl;
    return 0;
}
