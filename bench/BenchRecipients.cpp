// bench_recipients [rows]: the address book at scale. Fills a fresh application-data folder with
// rows recipients (default 100,000), then reports the median of several runs for reading the
// recipient list (query and fill), a search that matches about one row in a hundred, and a
// click on a recipient until the preview has painted. Targets: 300 ms, 300 ms, 30 ms.
#include "app/AppEnvironment.h"
#include "app/RecipientQuery.h"
#include "app/RecordListModel.h"
#include "layout/render/FontSubstitutions.h"
#include "store/SqliteDatabase.h"
#include "ui/MainWindow.h"
#include "ui/PreviewWidget.h"
#include "ui/common/Application.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Sorts its own copy, so the caller's list keeps its run order. An even count gives the higher of
// the two middle values, but the calls here pass 7, 21 or 3 times. The list must hold at least one
// value.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Hands each step its run index, which the click test uses to pick a row, and returns the times in
// milliseconds in run order. Dividing by 1e6 as a double keeps the fractions of a millisecond.
template <typename F> QList<double> timeRuns(int runs, F step)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step(i);
        times.append(timer.nsecsElapsed() / 1e6);
    }
    return times;
}

// Writes straight into the database file and only inserts, so the address table must exist before
// the call. Every value comes from the row index, so two benches of the same size measure the same
// book.
void fill(const QString &path, int rows)
{
    const QStringList family = {u"佐藤"_s, u"鈴木"_s, u"高橋"_s, u"田中"_s,
                                u"伊藤"_s, u"渡辺"_s, u"山本"_s, u"中村"_s};
    const QStringList given = {u"一郎"_s, u"花子"_s, u"健太"_s, u"美咲"_s, u"翔"_s, u"陽菜"_s};
    const QStringList cities = {u"千代田区"_s, u"北区"_s, u"中央区"_s, u"札幌市中央区"_s, u"那覇市"_s};
    SqliteDatabase db(path);
    // One transaction holds all the inserts. Without it SQLite would commit each row on its own,
    // and the fill would take far longer.
    db.exec(u"BEGIN"_s);
    SqliteStatement insert(
        db, u"INSERT INTO address(namae1, namae2, zipcode, area, city, location, building, tel)"
            " VALUES(?,?,?,?,?,?,?,?)"_s);
    for (int i = 0; i < rows; ++i) {
        // A statement that has been stepped must be reset before SQLite accepts new values for it.
        insert.reset();
        // Every hundredth recipient lives in a building the search looks for.
        const QString building = i % 100 == 0 ? u"みどり荘%1号"_s.arg(i % 400) : u"コーポ%1"_s.arg(i % 997);
        // Row 100, for example, becomes 伊藤 翔 in 千代田区, postal code 1000000 + 791900 = 1791900,
        // location 2-1-11, building みどり荘100号, telephone 03-1100-4100.
        insert.bindAll({family.at(i % family.size()), given.at(i % given.size()),
                        QString::number(1000000 + (i * 7919) % 8999999), u"東京都"_s,
                        cities.at(i % cities.size()),
                        u"%1-%2-%3"_s.arg(i % 9 + 1).arg(i % 20 + 1).arg(i % 30 + 1), building,
                        u"03-%1-%2"_s.arg(1000 + i % 9000).arg(1000 + (i * 31) % 9000)});
        insert.step();
    }
    db.exec(u"COMMIT"_s);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the Application is built, because Qt picks its platform then. A platform
    // already set by the caller is kept, so the bench can also run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the window, so the folder is removed only after the window has been
    // destroyed.
    QTemporaryDir dir;
    qputenv("OMBARO_APPDATA", dir.filePath(u"appdata"_s).toUtf8());
    Application app(argc, argv);
    installFontSubstitutions();
    QTextStream out(stdout);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int runs = 7;

    MainWindow window(AppEnvironment(u"miroha_xe2"_s, QStringLiteral(OMBARO_PROGRAM_DIR)));
    QString error;
    // start runs only when prepare succeeded, and either failure ends the bench with the text in
    // error.
    if (!window.prepare(&error) || !window.start(&error)) {
        out << error << Qt::endl;
        return 1;
    }
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        out << "window not exposed" << Qt::endl;
    QElapsedTimer setup;
    setup.start();
    // The book is filled only now, after the window's start-up, and the time this takes is printed
    // apart from the medians.
    fill(window.environment().store().addressPath(), rows);
    out << "recipients: " << rows << " (filled in " << setup.elapsed() << " ms)" << Qt::endl;

    // Events are processed inside the timed step, so work that the read leaves in the event queue
    // counts too.
    const QList<double> read = timeRuns(runs, [&](int) {
        window.readRecipients();
        QCoreApplication::processEvents();
    });
    out << "list read (query and fill): median " << median(read) << " ms" << Qt::endl;
    const QList<double> queryOnly = timeRuns(runs, [&](int) {
        RecipientQuery::customerRows(window.environment().store(), {}, window.printSelection());
    });
    out << "  of which the query: median " << median(queryOnly) << " ms" << Qt::endl;

    auto *search = window.findChild<QLineEdit *>(u"addressSearch"_s);
    // The text is set outside the timing; each run then reads the list again with it in place. In
    // the default book 1,000 of the 100,000 rows carry this name.
    search->setText(u"みどり荘"_s);
    const QList<double> searched = timeRuns(runs, [&](int) {
        window.readRecipients();
        QCoreApplication::processEvents();
    });
    out << "search (" << window.recipientModel()->rowCount() << " matches): median " << median(searched)
        << " ms" << Qt::endl;
    // Brings back the full list, so that the click test does not run on the search result.
    search->clear();
    window.readRecipients();

    auto *list = window.findChild<QTableView *>(u"ListView1"_s);
    window.findChild<QTabWidget *>(u"PageControl1"_s)->setCurrentIndex(2);
    // Lets the page change settle before the loop asks the list where its cells are.
    QCoreApplication::processEvents();
    int renders = 0;
    // Takes 21 clicks over rows 1 to 10 and round again, so no click lands on the row selected by
    // the one before.
    const QList<double> clicks = timeRuns(runs * 3, [&](int i) {
        const int row = 1 + i % 10;
        const QRect cell = list->visualRect(window.recipientModel()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        // repaint draws at once instead of queueing an update, so the painting falls inside the
        // measured time.
        window.form().previewWidget->repaint();
        renders = window.form().previewWidget->renderCount();
    });
    out << "click to preview: median " << median(clicks) << " ms (" << renders << " renders, layout "
        << window.layoutSheet().size() << " lines)" << Qt::endl;

    QList<double> sorts = timeRuns(3, [&](int) { window.recipientModel()->headerClicked(0); });
    out << "header click sort (name): median " << median(sorts) << " ms" << Qt::endl;
    return 0;
}
