// bench_single_slip [records]: the single slip at work. Starts the window of edition 20 on a fresh
// application-data folder, fills the sending history with records (default 100,000), then reports
// the median of several runs for a marketplace-mail paste and for a reprint from the history, each
// until the preview has painted the new slip (the editor that follows is not timed). Targets:
// 30 ms each.
#include "app/AppEnvironment.h"
#include "layout/render/FontSubstitutions.h"
#include "store/SqliteDatabase.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowForm.h"
#include "ui/PreviewWidget.h"
#include "ui/SingleSlipCommands.h"
#include "ui/common/Application.h"

#include <QDate>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Takes its list by value, so sorting leaves the caller's order alone. The list must not be empty;
// with 15 values the result is index 7, and with an even count it is the upper of the two middle
// values.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The first arg() fills every %1 with i, and the second then fills the lowest place marker left,
// %2. For i = 3 the recipient ends in 3, the address in 1-1-3 and the telephone number in 5003, so
// each run pastes a different text.
QString mail(int i)
{
    return u"[注文者] 楽天 太郎 (ラクテン タロウ) 様\r\n  〒158-0094 東京都世田谷区玉川1-14-1\r\n"
           u"  (TEL) 050-5817-0000\r\n[送付先] 山田 花子%1 (ヤマダ ハナコ) 様\r\n"
           u"  〒100-0005 東京都千代田区丸の内1-1-%1\r\n  (TEL) 090-1234-%2\r\n[お届け日時] 指定なし\r\n"
           u"[商品]\r\n特選りんご 5kg箱 %1\r\n価格 1,000(円) x 1(個) = 1,000(円)\r\n"_s.arg(i)
               .arg(5000 + i);
}

// Writes through a connection of its own to the database file at path. The sender table must
// already exist there, as this only inserts.
void fillHistory(const QString &path, int records)
{
    SqliteDatabase db(path);
    // One transaction around all the inserts; otherwise SQLite would commit each row separately
    // and the filling would take far longer.
    db.exec(u"BEGIN"_s);
    SqliteStatement insert(db,
                           u"INSERT INTO sender (orderid, senderdate, kind, userid, namae1, zipcode, "
                           u"address1, address2, address3, tel, uriage, itemname1, itemname2, itemname3, "
                           u"itemname4, itemname5, arrivedate, timeselect, number, daibiki, num, kg, charge, "
                           u"hoken, snamae1, szipcode, saddress1, saddress2) VALUES ('', ?, 20, ?, ?, ?, "
                           u"'東京都千代田区', ?, ?, ?, '', ?, '取扱注意', '', '', '', '', '午前中', '', '', "
                           u"'1', '', '', '', '会社名1', '1000005', '東京都千代田区丸の内', '本社ビル')"_s);
    for (int i = 0; i < records; ++i) {
        insert.reset();
        // The eight values follow the order of the question marks: date, userid, name, postal
        // code, address2, address3, telephone, item. Forty records share a day, so 100,000 of them
        // run from 2015-01-01 to 2021-11-04. Every third record has no address3.
        insert.bindAll({QDate(2015, 1, 1).addDays(i / 40).toString(Qt::ISODate), QString::number(i % 5000),
                        u"宛先 %1"_s.arg(i), QString::number(1000000 + (i * 37) % 8999999),
                        u"丸の内%1-%2"_s.arg(i % 9 + 1).arg(i % 17 + 1),
                        i % 3 ? QString() : u"サンプルビル%1F"_s.arg(i % 12 + 1),
                        u"03-%1-%2"_s.arg(1000 + i % 9000).arg(2000 + i % 7000), u"りんご 10kg"_s});
        insert.step();
    }
    db.exec(u"COMMIT"_s);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the window so that it is destroyed after it; the folder is removed only once
    // the window is gone.
    QTemporaryDir dir;
    qputenv("OMBARO_APPDATA", dir.filePath(u"appdata"_s).toUtf8());
    Application app(argc, argv);
    installFontSubstitutions();
    QTextStream out(stdout);
    const int records = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int runs = 15;
    MainWindow window(AppEnvironment(u"miroha_xe2"_s, QStringLiteral(OMBARO_PROGRAM_DIR)));
    // Start-up notices (no postal-code directory in a bare build folder) are closed as they come.
    QTimer closer;
    // A modal box runs an event loop of its own, in which this timer goes on firing, so prepare()
    // and start() get past it without a user.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
    });
    closer.start(20);
    QString error;
    if (!window.prepare(&error) || !window.start(&error)) {
        out << error << Qt::endl;
        return 1;
    }
    closer.stop();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        out << "window not exposed" << Qt::endl;
    PreviewWidget *preview = window.form().previewWidget;
    SingleSlipCommands *single = window.singleSlip();

    // The pastes are timed before fillHistory() runs, so the filled history weighs on the reprints
    // alone.
    QList<double> pastes;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!single->pasteIntoSingleSlip(mail(i)))
            return 1;
        // repaint() paints before it returns, whereas update() would only queue the painting and
        // leave it out of the measured time.
        preview->repaint();
        pastes.append(timer.nsecsElapsed() / 1e6);
    }
    out << "paste to finished preview: median " << median(pastes) << " ms (" << preview->renderCount()
        << " renders)" << Qt::endl;

    QElapsedTimer setup;
    setup.start();
    fillHistory(window.environment().store().membersPath(), records);
    out << "history records: " << records << " (filled in " << setup.elapsed() << " ms)" << Qt::endl;
    QList<double> reprints;
    for (int i = 0; i < runs; ++i) {
        // The stride spreads the reprints over the history instead of reading neighbouring rows:
        // with 100,000 records the ids run 1, 7920, 15839 and so on, and wrap to 2948 at i = 13.
        const QString id = QString::number(1 + (i * 7919) % records);
        QElapsedTimer timer;
        timer.start();
        if (!single->reprintIntoSingleSlip(id))
            return 1;
        preview->repaint();
        reprints.append(timer.nsecsElapsed() / 1e6);
    }
    out << "reprint to finished preview: median " << median(reprints) << " ms (max "
        << *std::max_element(reprints.begin(), reprints.end()) << ")" << Qt::endl;
    return 0;
}
