/*
 * Copies slip numbers from a carrier's CSV export into the sending history. Both entries,
 * importFrom and runCommand, go through run(), which reads the file, finds a history row for each
 * slip with historyRow and writes the number there. Slips that find no row are collected as text
 * and do not stop the others. The import counts as a success as soon as one number has been
 * written.
 */
#include "app/AppEnvironment.h"
#include "app/DataCommands.h"
#include "app/formats/FormatRegistry.h"
#include "base/HeldPath.h"
#include "base/TextCleaning.h"
#include "exchange/carriers/B2IssuedData.h"
#include "store/DatabaseError.h"
#include "store/HistoryRecord.h"
#include "store/HistoryRepository.h"

#include <QHash>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// B2クラウド's issued-data export read back (--import-slip-numbers FILE): each slip number goes
// into the history row its management number names, as the sending history's slip number.
class SlipNumberImport final : public FileImporter
{
public:
    enum ExitCode {
        Success = 0,
        StartupFailed = 1,
        BadArguments = 2,
        FileUnreadable = 3, // missing, not text, no slip numbers at all
        NothingMatched = 4, // no row of the file names a history row
        DatabaseFailed = 6,
    };

    QString id() const override { return u"b2-slips"_s; }
    QString caption() const override { return u"送り状番号の取り込み(B2クラウド発行済データ)"_s; }
    QString fileFilter() const override { return u"CSVファイル(csv) (*.csv);;すべてのファイル (*)"_s; }
    QString commandOption() const override { return u"--import-slip-numbers"_s; }
    QString usageText() const override
    {
        return u"B2クラウドの発行済データから送付履歴にお問合せ番号を入れます"_s;
    }
    bool importsWithoutQuestions() const override { return true; }

    // What run() hands back: the part shown to the user, and the exit code that only runCommand
    // needs. importFrom drops the code.
    struct Outcome
    {
        ImportOutcome shown;
        int exitCode = Success;
    };

    ImportOutcome importFrom(const AppEnvironment &env, const QList<SystemPath> &files) const override
    {
        return run(env, files.value(0)).shown;
    }

    int runCommand(AppEnvironment &env, const FormatArguments &arguments, QTextStream &out,
                   QTextStream &err) const override
    {
        // run() uses env.store(), so the database has to be started first.
        if (const int status = DataCommands::start(env, SystemPath(), err); status != Success)
            return status;
        const Outcome outcome = run(env, arguments.files.value(0));
        if (!outcome.shown.ok) {
            err << OneLine(outcome.shown.message) << Qt::endl;
            return outcome.exitCode;
        }
        out << outcome.shown.message << Qt::endl;
        for (const QString &line : outcome.shown.details)
            err << u"入れていません: "_s << line << Qt::endl;
        return Success;
    }

private:
    Outcome run(const AppEnvironment &env, const SystemPath &file) const
    {
        Outcome outcome;
        const HeldPath held(file);
        const B2IssuedData::Result read = B2IssuedData::readFile(held.path());
        if (!read.ok) {
            outcome.shown.message = read.message;
            outcome.exitCode = FileUnreadable;
            return outcome;
        }
        // Starts with the lines the reader itself could not use, so the count of numbers not
        // entered covers both those and slips without a row.
        QStringList left = read.problems;
        int filled = 0;
        try {
            const HistoryRepository history = env.store().history();
            // An order printed twice has two rows: its slips fill them oldest first.
            QHash<QString, qsizetype> usedOfOrder;
            for (const B2IssuedData::Slip &slip : read.slips) {
                // A management number not seen before starts at 0, and the count goes up after
                // each use. If an order has rows 12 and 15, its first slip goes to 12, its second
                // to 15, and a third gets 0 and is reported.
                const qint64 row =
                    historyRow(env, slip.managementNumber, usedOfOrder[slip.managementNumber]++);
                if (row == 0) {
                    left.append(u"%1 行目: 管理番号「%2」の送付履歴がありません"_s.arg(slip.line).arg(
                        slip.managementNumber));
                    continue;
                }
                if (history.setSlipNumber(row, slip.slipNumber))
                    ++filled;
                else
                    left.append(u"%1 行目: 送付履歴 %2 に書き込めません"_s.arg(slip.line).arg(row));
            }
        } catch (const DatabaseError &e) {
            outcome.shown.message = e.message();
            outcome.exitCode = DatabaseFailed;
            return outcome;
        }
        // A readable file that filled nothing is a failure. The first reason is added to the
        // message because runCommand does not print the details in this case.
        if (filled == 0) {
            outcome.shown.message =
                u"送付履歴に入れたお問合せ番号はありません。"_s + (left.isEmpty() ? QString() : left.first());
            outcome.shown.details = left;
            outcome.exitCode = NothingMatched;
            return outcome;
        }
        outcome.shown.ok = true;
        outcome.shown.message =
            u"送付履歴 %1 件にお問合せ番号を入れました(入れていないもの %2 件)。"_s.arg(filled).arg(
                left.size());
        outcome.shown.details = left;
        return outcome;
    }

    // The history row a management number names: the order's rows (the n-th of them), else,
    // for digits, the row of that number when it has no order.
    static qint64 historyRow(const AppEnvironment &env, const QString &management, qsizetype nth)
    {
        const HistoryRepository history = env.store().history();
        QStringList rows = history.idsOfOrder(env.editionCode(), management);
        if (!rows.isEmpty()) {
            // The ids are text and must be compared as numbers; as strings, "10" would come before
            // "9" and the oldest row would not be first.
            std::sort(rows.begin(), rows.end(),
                      [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); });
            // The order has rows but all are used up. It returns 0 here instead of trying the
            // number as a row id, which could hit an unrelated row.
            return nth < rows.size() ? rows.at(nth).toLongLong() : 0;
        }
        bool digits = false;
        const qint64 id = management.toLongLong(&digits);
        // A row id names a single row, so a second slip with the same number is turned away and
        // does not overwrite the first. Text that is no number, or too large for 64 bits, also
        // ends here.
        if (!digits || id <= 0 || nth > 0)
            return 0;
        HistoryRecord record;
        // A row that carries an order number can be reached only through that number. Otherwise an
        // unknown order number made of digits could match another order's row id.
        if (!history.load(record, QString::number(id), env.editionCode()) || !record.orderNumber.isEmpty())
            return 0;
        return id;
    }
};

} // namespace

std::unique_ptr<FileFormat> makeSlipNumberImport()
{
    return std::make_unique<SlipNumberImport>();
}
