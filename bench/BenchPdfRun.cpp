// Continuous run into a PDF from the command line, the way shops script it:
//   tegiru_xe2 --pdf FILE --ids all --no-history
// over 1, 100 and 1,000 recipients (or the counts given) of a fresh application-data folder.
// Each size runs five times under /usr/bin/time -v (three from 10,000 slips, once from
// 100,000); the median wall time, the time a slip beyond the single slip, the peak resident
// memory and the PDF's size are reported.
// Usage: bench_pdf_run [--history] [PROGRAM_FOLDER] [COUNT ...] (default: the build folder;
// --history records the run in the history as a run without --no-history does).

#include "BenchAddressBook.h"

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

bool runOnce(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
             Sample *sample, QString *error)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(u"/usr/bin/time"_s, QStringList{u"-v"_s, program} + arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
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
    QStringList arguments = app.arguments().mid(1);
    const bool history = arguments.removeAll(u"--history"_s) > 0;
    QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(u".."_s);
    if (!arguments.isEmpty() && QFileInfo(arguments.first()).isDir())
        folder = arguments.takeFirst();
    QList<int> counts;
    for (const QString &argument : std::as_const(arguments)) {
        bool ok = false;
        const int count = argument.toInt(&ok);
        if (!ok || count < 1) {
            out << "not a slip count: " << argument << Qt::endl;
            return 1;
        }
        counts.append(count);
    }
    if (counts.isEmpty())
        counts = {1, 100, 1000};
    if (!counts.contains(1))
        counts.prepend(1);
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
    out << "layout: " << (factory ? "factory tegiru.sle" : "bench/tegiru.sle")
        << (history ? ", with history" : ", --no-history") << Qt::endl;
    const QString databaseFolder = appData.path() + u"/ombaro/database"_s;
    const QString pdf = appData.path() + u"/run.pdf"_s;
    QStringList runArguments{u"--pdf"_s, pdf, u"--ids"_s, u"all"_s};
    if (!history)
        runArguments << u"--no-history"_s;

    out << "slips  median s  ms/slip  peak MiB  PDF KiB" << Qt::endl;
    double single = 0;
    for (int count : std::as_const(counts)) {
        const int runs = count >= 100000 ? 1 : count >= 10000 ? 3 : 5;
        QList<Sample> samples;
        for (int run = 0; run < runs; ++run) {
            // Every run starts from the same book: a recorded run would add history rows.
            if (run == 0 || history)
                fillAddressBook(databaseFolder, count);
            Sample sample;
            QString error;
            if (!runOnce(program, runArguments, env, &sample, &error)) {
                out << "run failed: " << error << Qt::endl;
                return 1;
            }
            samples.append(sample);
        }
        std::sort(samples.begin(), samples.end(),
                  [](const Sample &a, const Sample &b) { return a.seconds < b.seconds; });
        qint64 peak = 0;
        for (const Sample &s : std::as_const(samples))
            peak = std::max(peak, s.peakKiB);
        const double median = samples.at(samples.size() / 2).seconds;
        if (count == 1)
            single = median;
        const QString perSlip =
            count > 1 ? QString::number((median - single) * 1000 / (count - 1), 'f', 3) : u"-"_s;
        out << QString::number(count).rightJustified(6) << "  "
            << QString::number(median, 'f', 2).rightJustified(8) << "  " << perSlip.rightJustified(7) << "  "
            << QString::number(peak / 1024.0, 'f', 1).rightJustified(8) << "  "
            << QString::number(QFileInfo(pdf).size() / 1024.0, 'f', 1).rightJustified(7) << Qt::endl;
    }
    return 0;
}
