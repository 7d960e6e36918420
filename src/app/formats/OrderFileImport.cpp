#include "app/AppEnvironment.h"
#include "app/BatchOutput.h"
#include "app/CommandLine.h"
#include "app/DataCommands.h"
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

#include <QDate>
#include <QSet>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// The marketplaces' own order files (--import-orders FILE [FILE2] [--add] [--pdf OUT]): read,
// checked against the edition, and, when asked, added to the address book and printed.
class OrderFileImport final : public FileImporter
{
public:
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
    QString usageArguments() const override { return u"FILE [FILE2] [--add] [--pdf OUT]"_s; }
    QString usageText() const override
    {
        return u"モールやカートの注文ファイルを読み、住所録に追加(--add)、PDF に印刷(--pdf)します"_s;
    }
    QList<Option> commandOptions() const override
    {
        return {{u"--add"_s, false, false}, {u"--pdf"_s, true, true}};
    }

    int runCommand(AppEnvironment &env, const FormatArguments &arguments, QTextStream &out,
                   QTextStream &err) const override
    {
        const bool printing = arguments.paths.contains(u"--pdf"_s);
        const bool adding = arguments.has(u"--add"_s) || printing;
        if (printing) {
            if (const QString refused = OutputTarget::refusal(arguments.paths.value(u"--pdf"_s), env);
                !refused.isEmpty()) {
                err << refused << Qt::endl;
                return BadArguments;
            }
        }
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
        QList<Shipment> clean;
        QStringList leftOut;
        for (const Shipment &s : read.shipments) {
            const QStringList problems = OrderImport::problems(s, env.editionCode());
            if (problems.isEmpty())
                clean.append(s);
            else
                leftOut.append(u"%1 %2: %3"_s.arg(s.orderNumber, s.name, problems.join(u"、"_s)));
        }
        const QString format = read.format->caption();
        if (!adding) {
            out << u"%1: 出荷 %2 件を読みました(取り込めるもの %3 件、問題のあるもの %4 件)。"_s.arg(format)
                       .arg(read.shipments.size())
                       .arg(clean.size())
                       .arg(leftOut.size())
                << Qt::endl;
            for (const QString &line : leftOut)
                err << u"問題があります: "_s << line << Qt::endl;
            return Success;
        }

        if (const int status = DataCommands::start(env, SystemPath(), err); status != Success)
            return status;
        int printed = 0;
        OrderImport::Result added;
        try {
            // An order printed before is not printed again: it is named instead.
            if (printing) {
                QList<Shipment> fresh;
                for (const Shipment &s : std::as_const(clean)) {
                    if (env.store().history().idsOfOrder(env.editionCode(), s.orderNumber).isEmpty())
                        fresh.append(s);
                    else
                        leftOut.append(u"%1 %2: 印刷済みです"_s.arg(s.orderNumber, s.name));
                }
                clean = fresh;
            }
            added = OrderImport::add(clean, env.store(), env.editionCode(),
                                     env.store().senders().defaultSenderId());
            if (!added.message.isEmpty()) {
                err << OneLine(added.message) << Qt::endl;
                return DatabaseFailed;
            }
            if (printing && !clean.isEmpty()) {
                const int status = print(env, arguments.paths.value(u"--pdf"_s), clean, added, err);
                if (status != BatchOutput::Success && status != BatchOutput::HistoryIncomplete)
                    return status == BatchOutput::DatabaseFailed ? DatabaseFailed : OutputFailed;
                printed = int(clean.size());
            }
        } catch (const DatabaseError &e) {
            err << OneLine(e.message()) << Qt::endl;
            return DatabaseFailed;
        }
        out << u"%1: 出荷 %2 件のうち、住所録に追加 %3 件・更新 %4 件、印刷 %5 件、除外 %6 件。"_s.arg(format)
                   .arg(read.shipments.size())
                   .arg(added.newCount)
                   .arg(added.updatedCount)
                   .arg(printed)
                   .arg(leftOut.size())
            << Qt::endl;
        for (const QString &line : std::as_const(leftOut))
            err << u"除外しました: "_s << line << Qt::endl;
        return Success;
    }

private:
    // A continuous run to the PDF over the added recipients, each page's history row then
    // marked with its order number.
    static int print(AppEnvironment &env, const SystemPath &pdf, const QList<Shipment> &shipments,
                     const OrderImport::Result &added, QTextStream &err)
    {
        const QDate today = QDate::currentDate();
        const QStringList before = env.store().history().idsSentBetween(env.editionCode(), today, today);
        CommandLine run;
        run.mode = CommandLine::Mode::Pdf;
        run.outputFile = pdf;
        for (const OrderImport::Added &entry : added.added)
            run.recipientIds.append(entry.recipientId);
        QString discarded;
        QTextStream quiet(&discarded);
        const int status = BatchOutput::runPdf(env, run, quiet, err);
        if (status != BatchOutput::Success && status != BatchOutput::HistoryIncomplete)
            return status;
        const QSet<QString> old(before.begin(), before.end());
        QStringList fresh;
        for (const QString &id : env.store().history().idsSentBetween(env.editionCode(), today, today)) {
            if (!old.contains(id))
                fresh.append(id);
        }
        // The run records one row per slip in the order it printed them.
        if (fresh.size() == shipments.size()) {
            for (qsizetype i = 0; i < fresh.size(); ++i)
                env.store().history().setOrderNumber(fresh.at(i).toLongLong(), shipments.at(i).orderNumber);
        }
        return status;
    }
};

} // namespace

std::unique_ptr<FileFormat> makeOrderFileImport()
{
    return std::make_unique<OrderFileImport>();
}
