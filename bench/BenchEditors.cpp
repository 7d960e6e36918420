// bench_editors: the record editors' costs. Medians of several runs for postal-code guide searches
// over the full directory (a town name, a postal code, broad searches of one to three characters;
// the slowest of them counts), the item exchange over 1,000 checked recipients, and opening and
// saving the recipient editor on one recipient of a 100,000-row address book. Targets: every
// search 30 ms (a postal code 5 ms), 0.3 s, 20 ms, 20 ms. The directory is read into memory once
// per process (the guide starts that in the background when the window opens); that read is
// measured on its own.
#include "app/AppEnvironment.h"
#include "store/ItemExchange.h"
#include "store/PostalDirectory.h"
#include "store/RecipientRepository.h"
#include "store/SqliteDatabase.h"
#include "ui/common/Application.h"
#include "ui/dialogs/PostalCodeGuide.h"
#include "ui/dialogs/RecipientDialog.h"
#include "ui/dialogs/TextListDialog.h"

#include <QElapsedTimer>
#include <QLineEdit>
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

template <typename F> double medianOf(int runs, F step)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step(i);
        times.append(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

void fill(const QString &address, const QString &members, int rows)
{
    SqliteDatabase db(address);
    db.exec(u"BEGIN"_s);
    SqliteStatement insert(db, u"INSERT INTO address(namae1, namae2, zipcode, area, city, location, tel)"
                               " VALUES(?,?,?,?,?,?,?)"_s);
    for (int i = 0; i < rows; ++i) {
        insert.reset();
        insert.bindAll({u"山田%1"_s.arg(i), u"様"_s, u"1000005"_s, u"東京都"_s, u"千代田区"_s,
                        u"丸の内1-%1"_s.arg(i), u"03-1234-%1"_s.arg(i % 10000)});
        insert.step();
    }
    db.exec(u"COMMIT"_s);
    SqliteDatabase m(members);
    m.exec(u"BEGIN"_s);
    SqliteStatement detail(
        m, u"INSERT INTO memberitem(userid, kind, companyID, itemname1) VALUES(?, 30, 1, '緑茶')"_s);
    for (int i = 1; i <= rows; i += 2) {
        detail.reset();
        detail.bindAll({i});
        detail.step();
    }
    m.exec(u"COMMIT"_s);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("OMBARO_APPDATA", dir.filePath(u"appdata"_s).toUtf8());
    Application app(argc, argv);
    AppEnvironment env(u"dokari_xe2"_s, QStringLiteral(OMBARO_PROGRAM_DIR));
    QString error;
    AppEnvironment::DatabaseState state;
    if (!env.prepareFolders(&error) || !env.prepareDatabases(&state, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    const PostalDirectory directory(env.store().postalPath());
    QElapsedTimer readTimer;
    readTimer.start();
    directory.search(u"丸の内"_s);
    out << "guide: directory read into memory:  " << readTimer.nsecsElapsed() / 1e6
        << " ms (once per process, in the background)\n";
    const double code = medianOf(15, [&](int) { directory.search(u"〒100-0005"_s); });
    out << "guide search, postal code:          " << code << " ms (target 5)\n";
    double slowest = 0;
    for (const QString &text : {u"丸の内"_s, u"京都"_s, u"東京都"_s, u"中央"_s, u"銀座"_s, u"町"_s, u"1"_s}) {
        const double ms = medianOf(9, [&](int) { directory.search(text); });
        slowest = std::max(slowest, ms);
        out << "guide search, " << text << ": " << ms << " ms\n";
    }
    out << "guide search, slowest of these:     " << slowest << " ms (target 30)\n";
    out.flush();

    fill(env.store().addressPath(), env.store().membersPath(), 100000);
    QStringList ids;
    for (int i = 1; i <= 1000; ++i)
        ids.append(QString::number(i * 7));
    ItemExchange exchange;
    exchange.goodsOn = true;
    exchange.goods[0] = u"新しい品名"_s;
    exchange.dateOn = true;
    exchange.month = u"12"_s;
    exchange.day = u"24"_s;
    const double exchangeMs = medianOf(5, [&](int) {
        if (!env.store().recipients().exchange(exchange, ids, EditionCode::Dokari, u"2"_s, &error))
            qFatal("exchange failed: %s", qPrintable(error));
    });
    out << "item exchange, 1,000 recipients:    " << exchangeMs << " ms (target 300)\n";

    PostalCodeGuide guide(env.store().postalDirectory());
    TextListDialog texts(env.store());
    RecipientDialog editor(env, &guide, &texts);
    const double open = medianOf(15, [&](int i) {
        editor.setHandOver(u"修正"_s, QString::number(50000 + i));
        editor.show();
        editor.hide();
    });
    const double save = medianOf(15, [&](int i) {
        editor.setHandOver(u"修正"_s, QString::number(60000 + i));
        editor.show();
        editor.findChild<QLineEdit *>(u"z_goods2"_s)->setText(u"追記"_s);
        if (!editor.saveClicked())
            qFatal("save failed");
    });
    // The floor of any save on this disk: one committed single-row update of the same file.
    const double commit = medianOf(15, [&](int i) {
        SqliteDatabase db(env.store().addressPath());
        db.exec(u"UPDATE address SET notes = ? WHERE ID = 1"_s, {QString::number(i)});
    });
    out << "recipient editor open (100,000 rows): " << open << " ms (target 20)\n";
    out << "one bare commit of the address file:  " << commit << " ms (a save commits two files)\n";
    out << "recipient editor open + save:         " << save << " ms (target 20 for the save)\n";
    return 0;
}
