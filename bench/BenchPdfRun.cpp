// Continuous run into a PDF from the command line, the way shops script it:
//   tegiru_xe2 --pdf FILE --ids all --no-history
// over 1, 100 and 1,000 recipients of a fresh application-data folder. Each size runs five
// times under /usr/bin/time -v; the median wall time, the peak resident memory and the PDF's
// size are reported. Usage: bench_pdf_run [PROGRAM_FOLDER] (default: the build folder).

#include "store/CreateTables.h"
#include "store/SqliteDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct Sample
{
    double seconds = 0;
    qint64 peakKiB = 0;
};

const QStringList kBands = {u"午前中"_s, u"14時～16時"_s, u""_s};

void fillAddressBook(const QString &databaseFolder, int count)
{
    const QString address = databaseFolder + u"/addressXe2.db3"_s;
    const QString members = databaseFolder + u"/membersXe2.db3"_s;
    QFile::remove(address);
    QFile::remove(members);
    CreateAddressTables(address);
    CreateMemberTables(members);
    {
        SqliteDatabase db(address);
        db.exec(u"BEGIN"_s);
        db.exec(
            u"UPDATE company SET NAMAE1 = ?, ZIPCODE = ?, area = ?, city = ?, location = ?, tel = ? WHERE ID = 1"_s,
            {u"株式会社おんばろ商店"_s, u"1500001"_s, u"東京都"_s, u"渋谷区"_s, u"神宮前1-2-3"_s,
             u"03-1111-2222"_s});
        for (int i = 1; i <= count; ++i) {
            db.exec(u"INSERT INTO address (ID, NAMAE1, namae2, zipcode, area, city, location, building, tel) "
                    u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {i, u"山田"_s, u"太郎%1"_s.arg(i), u"%1"_s.arg(1000000 + i, 7, 10, QChar(u'0')),
                     u"神奈川県"_s, u"横浜市中区"_s, u"山下町%1-%2"_s.arg(i % 50 + 1).arg(i % 7 + 1),
                     i % 3 ? u"マンション%1号"_s.arg(i) : QString(),
                     u"045-%1-%2"_s.arg(100 + i % 900).arg(1000 + i % 9000)});
        }
        db.exec(u"COMMIT"_s);
    }
    SqliteDatabase db(members);
    db.exec(u"BEGIN"_s);
    for (int i = 1; i <= count; ++i) {
        db.exec(u"INSERT INTO memberitem VALUES (?, 40, 1, 0, ?, ?, ?, '', '', ?, ?, 0, ?, ?, 0, ?, '')"_s,
                {i, u"食品"_s, u"菓子詰め合わせ"_s, u"ワレモノ注意"_s, u"2027/1/%1"_s.arg(i % 28 + 1),
                 kBands.at(i % kBands.size()), i % 3 + 1, i % 20, i % 2 ? u"10000"_s : u"0"_s});
    }
    db.exec(u"COMMIT"_s);
}

bool runOnce(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
             Sample *sample, QString *error)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(u"/usr/bin/time"_s, QStringList{u"-v"_s, program} + arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        *error = QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    const QString report = QString::fromUtf8(process.readAllStandardError());
    static const QRegularExpression wall(u"Elapsed \\(wall clock\\) time.*: (?:(\\d+):)?(\\d+):([0-9.]+)"_s);
    static const QRegularExpression peak(u"Maximum resident set size \\(kbytes\\): (\\d+)"_s);
    const auto w = wall.match(report);
    const auto p = peak.match(report);
    if (!w.hasMatch() || !p.hasMatch()) {
        *error = report;
        return false;
    }
    sample->seconds =
        w.captured(1).toDouble() * 3600 + w.captured(2).toDouble() * 60 + w.captured(3).toDouble();
    sample->peakKiB = p.captured(1).toLongLong();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString folder =
        app.arguments().value(1, QDir(QCoreApplication::applicationDirPath()).filePath(u".."_s));
    const QString program = QDir(folder).absoluteFilePath(u"tegiru_xe2"_s);
    if (!QFileInfo::exists(program)) {
        out << "not found: " << program << Qt::endl;
        return 1;
    }
    QTemporaryDir appData;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"OMBARO_APPDATA"_s, appData.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    {
        QProcess check;
        check.setProcessEnvironment(env);
        check.start(program, {u"--check"_s});
        check.waitForFinished();
    }
    // The factory tegiru form when the program folder has one, otherwise the bench's own.
    const QString layout = appData.path() + u"/ombaro/tegiru_xe2/style/tegiru.sle"_s;
    const bool factory = QFileInfo::exists(layout);
    if (!factory)
        QFile::copy(QStringLiteral(OMBARO_BENCH_DATA "/tegiru.sle"), layout);
    QFile options(appData.path() + u"/ombaro/tegiru_xe2/conf/tegiru_xe2.conf"_s);
    if (options.open(QIODevice::WriteOnly))
        options.write("[SeqWrite]=True\r\n[SEQNUMBER]=1\r\n");
    options.close();
    out << "layout: " << (factory ? "factory tegiru.sle" : "bench/tegiru.sle") << Qt::endl;
    const QString databaseFolder = appData.path() + u"/ombaro/database"_s;
    const QString pdf = appData.path() + u"/run.pdf"_s;

    out << "slips  median s  peak MiB  PDF KiB  (5 runs each)" << Qt::endl;
    for (int count : {1, 100, 1000}) {
        fillAddressBook(databaseFolder, count);
        QList<Sample> samples;
        for (int run = 0; run < 5; ++run) {
            Sample sample;
            QString error;
            if (!runOnce(program, {u"--pdf"_s, pdf, u"--ids"_s, u"all"_s, u"--no-history"_s}, env, &sample,
                         &error)) {
                out << "run failed: " << error << Qt::endl;
                return 1;
            }
            samples.append(sample);
        }
        std::sort(samples.begin(), samples.end(),
                  [](const Sample &a, const Sample &b) { return a.seconds < b.seconds; });
        qint64 peak = 0;
        for (const Sample &s : samples)
            peak = std::max(peak, s.peakKiB);
        out << QString::number(count).rightJustified(5) << "  "
            << QString::number(samples.at(2).seconds, 'f', 2).rightJustified(8) << "  "
            << QString::number(peak / 1024.0, 'f', 1).rightJustified(8) << "  "
            << QString::number(QFileInfo(pdf).size() / 1024.0, 'f', 1).rightJustified(7) << Qt::endl;
    }
    return 0;
}
