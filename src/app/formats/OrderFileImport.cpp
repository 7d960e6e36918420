/*
 * Reads one or two order files and, depending on the options, only reports on them, adds their
 * recipients, or also prints them to a PDF. runCommand parses first through OrderFile::readFiles
 * and opens the database only when something is to be added. The shipments then pass through
 * OrderImportRun::check, which decides who goes on to OrderImport::add and who is named on the
 * error stream. Printing works on the recipient ids that adding returned, so it cannot come before
 * adding. History rows receive their order numbers last, after the pages are written.
 */
#include "app/AppEnvironment.h"
#include "app/BatchOutput.h"
#include "app/CommandLine.h"
#include "app/DataCommands.h"
#include "app/OrderImportRun.h"
#include "app/OutputTarget.h"
#include "app/formats/FormatRegistry.h"
#include "base/HeldPath.h"
#include "base/TextCleaning.h"
#include "exchange/orders/OrderFile.h"
#include "exchange/orders/OrderFormat.h"
#include "exchange/orders/OrderImport.h"
#include "store/DatabaseError.h"
#include "store/HistoryRepository.h"
#include "store/SenderRepository.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// The marketplaces' own order files (--import-orders FILE [FILE2] [--add] [--pdf OUT] [--again]):
// read, checked against the edition, and, when asked, added to the address book and printed. An
// order with a page in the history is left out unless --again is given.
class OrderFileImport final : public FileImporter
{
public:
    // runCommand returns these numbers. A status from DataCommands::start is passed on as it is,
    // so 0 has to mean success there as well.
    enum ExitCode {
        Success = 0,
        StartupFailed = 1,
        BadArguments = 2,
        FileUnreadable = 3, // missing, not text, a format it does not know (named), columns missing
        OutputFailed = 4,   // the PDF could not be written
        DatabaseFailed = 6,
    };

    QString id() const override { return u"orders"_s; }
    QString caption() const override { return u"注文ファイルの取り込み"_s; }
    QString fileFilter() const override
    {
        return u"注文ファイル (*.csv *.txt *.tsv);;すべてのファイル (*)"_s;
    }
    QString commandOption() const override { return u"--import-orders"_s; }
    int maxFiles() const override { return 2; }
    QString usageArguments() const override { return u"FILE [FILE2] [--add] [--pdf OUT] [--again]"_s; }
    QString usageText() const override
    {
        return u"モールやカートの注文ファイルを読み、住所録に追加(--add)、PDF に印刷(--pdf)します。印刷済みの注文は --again のときだけもう一度取り込みます"_s;
    }
    // Only --pdf carries a value, which runCommand takes from arguments.paths. The other two are
    // plain switches asked for with has().
    QList<Option> commandOptions() const override
    {
        return {{u"--add"_s, false, false}, {u"--pdf"_s, true, true}, {u"--again"_s, false, false}};
    }

    int runCommand(AppEnvironment &env, const FormatArguments &arguments, QTextStream &out,
                   QTextStream &err) const override
    {
        const bool printing = arguments.paths.contains(u"--pdf"_s);
        // --pdf implies --add, because print() finds its recipients by the ids that adding them
        // gives.
        const bool adding = arguments.has(u"--add"_s) || printing;
        // The output path is judged before any order file is read or the database opened, so a
        // refused path leaves no recipients added.
        if (printing) {
            if (const QString refused = OutputTarget::refusal(arguments.paths.value(u"--pdf"_s), env);
                !refused.isEmpty()) {
                err << refused << Qt::endl;
                return BadArguments;
            }
        }
        // Each HeldPath lives until runCommand ends. The strings in paths come from these objects,
        // so they must not be destroyed before readFiles is done.
        std::vector<std::unique_ptr<HeldPath>> held;
        QStringList paths;
        for (const SystemPath &file : arguments.files) {
            held.push_back(std::make_unique<HeldPath>(file));
            paths.append(held.back()->path());
        }
        const OrderFile::Result read = OrderFile::readFiles(paths);
        if (!read.ok) {
            err << OneLine(read.message) << Qt::endl;
            return FileUnreadable;
        }

        // Every shipment ends up added, printed or named with the reason it was left out.
        const QString format = read.format->caption();
        // The report alone needs no database: check gets a null store, so this branch can tell
        // problems in the orders but not whether one was printed before.
        if (!adding) {
            QList<OrderImportRun::Row> rows =
                OrderImportRun::check(read.shipments, env.editionCode(), nullptr);
            QStringList leftOut;
            for (const OrderImportRun::Row &row : std::as_const(rows)) {
                // A row adds at most one line, however many problems it has, so leftOut.size()
                // counts shipments. With 10 read and 2 faulty, the report says 8 can be imported.
                if (!row.problems.isEmpty())
                    leftOut.append(leftOutLine(row.shipment, row.problems.join(u"、"_s)));
            }
            out << u"%1: 出荷 %2 件を読みました(取り込めるもの %3 件、問題のあるもの %4 件)。"_s.arg(format)
                       .arg(read.shipments.size())
                       .arg(read.shipments.size() - leftOut.size())
                       .arg(leftOut.size())
                << Qt::endl;
            for (const QString &line : std::as_const(leftOut))
                err << u"問題があります: "_s << line << Qt::endl;
            // Problems in the orders do not change the exit code; they show only on the error
            // stream.
            return Success;
        }

        // The database has to be started before env.store() is used below.
        if (const int status = DataCommands::start(env, SystemPath(), err); status != Success)
            return status;
        const bool again = arguments.has(u"--again"_s);
        qsizetype printed = 0;
        QList<Shipment> clean;
        QStringList leftOut;
        OrderImport::Result added;
        try {
            // An order printed before is left out unless --again asks for it once more.
            for (const OrderImportRun::Row &row :
                 OrderImportRun::check(read.shipments, env.editionCode(), &env.store())) {
                // An empty reason means the shipment goes on; any other text is what the user
                // reads next to its order number.
                const QString reason = OrderImportRun::reasonLeftOut(row, again);
                if (reason.isEmpty())
                    clean.append(row.shipment);
                else
                    leftOut.append(leftOutLine(row.shipment, reason));
            }
            // add reports its own failures as a message, while the store throws DatabaseError;
            // both end in DatabaseFailed.
            added = OrderImport::add(clean, env.store(), env.editionCode(),
                                     env.store().senders().defaultSenderId());
            if (!added.message.isEmpty()) {
                err << OneLine(added.message) << Qt::endl;
                return DatabaseFailed;
            }
            // When every shipment was left out there is nothing to print. The PDF run is then
            // skipped and printed stays 0 in the summary.
            if (printing && !clean.isEmpty()) {
                const int status = print(env, arguments.paths.value(u"--pdf"_s), clean, added, err);
                // HistoryIncomplete counts as printed, since the command goes on to its summary.
                // Of the other statuses only a database failure keeps its own code; the rest
                // become OutputFailed, 4.
                if (status != BatchOutput::Success && status != BatchOutput::HistoryIncomplete)
                    return status == BatchOutput::DatabaseFailed ? DatabaseFailed : OutputFailed;
                printed = clean.size();
            }
        } catch (const DatabaseError &e) {
            err << OneLine(e.message()) << Qt::endl;
            return DatabaseFailed;
        }
        out << OrderImportRun::summary(format, read.shipments.size(), added, printed, leftOut.size())
            << Qt::endl;
        for (const QString &line : std::as_const(leftOut))
            err << u"除外しました: "_s << line << Qt::endl;
        return Success;
    }

private:
    // A continuous run to the PDF over the added recipients, each page's history row then
    // marked with its order number.
    static QString leftOutLine(const Shipment &s, const QString &reason)
    {
        return u"%1 %2: %3"_s.arg(s.orderNumber, s.name, reason);
    }

    // Prints the recipients just added by building the same CommandLine a PDF run would take, then
    // ties the new history rows to their orders. Returns a BatchOutput status, which the caller
    // translates into its own exit codes.
    static int print(AppEnvironment &env, const SystemPath &pdf, const QList<Shipment> &shipments,
                     const OrderImport::Result &added, QTextStream &err)
    {
        // The mark must be taken before runPdf. Taken later, it would no longer stand for the
        // history as it was before these pages.
        const qint64 mark = OrderImportRun::historyMark(env.store());
        CommandLine run;
        run.mode = CommandLine::Mode::Pdf;
        run.outputFile = pdf;
        for (const OrderImport::Added &entry : added.added)
            run.recipientIds.append(entry.recipientId);
        // The run's ordinary messages go into a string nobody reads, so that out carries only the
        // import's summary. Errors still reach err.
        QString discarded;
        QTextStream quiet(&discarded);
        const int status = BatchOutput::runPdf(env, run, quiet, err);
        // After a failed run no order numbers are recorded. An incomplete history still goes on,
        // so that the rows that were written can get theirs.
        if (status != BatchOutput::Success && status != BatchOutput::HistoryIncomplete)
            return status;
        OrderImportRun::rememberOrders(env.store(), env.editionCode(), mark, shipments, run.recipientIds);
        return status;
    }
};

} // namespace

std::unique_ptr<FileFormat> makeOrderFileImport()
{
    return std::make_unique<OrderFileImport>();
}
