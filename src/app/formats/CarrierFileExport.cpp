/*
 * Writes a carrier's label file from history rows or address book recipients, with one exporter
 * object per carrier. A selection of ids is turned into parcels by parcelsOf, and CarrierExport
 * checks or writes these with the shop's settings. The window's exportTo and the command line's
 * runCommand share write, so both leave out the same rows for the same selection. runCommand first
 * builds the selection from its arguments and afterwards maps the result to an exit code.
 */
#include "app/AppEnvironment.h"
#include "app/CarrierParcels.h"
#include "app/DataCommands.h"
#include "app/OutputTarget.h"
#include "app/RecipientQuery.h"
#include "app/formats/FormatRegistry.h"
#include "base/TextCleaning.h"
#include "exchange/carriers/CarrierExport.h"
#include "exchange/carriers/CarrierSettingsFile.h"
#include "exchange/orders/OrderText.h"
#include "store/DatabaseError.h"
#include "store/HistoryRepository.h"

#include <algorithm>

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// A carrier's label file (--export-carrier KEY FILE): the history's rows of a period, or
// recipients of the address book, with the shop's carrier settings.
class CarrierFileExport final : public FileExporter
{
public:
    explicit CarrierFileExport(const CarrierFormat &carrier) : m_carrier(carrier) {}

    // The class maps its own failures to these values, but runCommand also returns a status from
    // DataCommands::start unchanged, so the numbers have to agree with the ones used there.
    enum ExitCode {
        Success = 0,
        StartupFailed = 1,
        BadArguments = 2,
        NothingToWrite = 3, // no rows in the period or among the recipients, or every row refused
        OutputFailed = 4,
        SettingsUnreadable = 5,
        DatabaseFailed = 6,
    };

    QString id() const override { return m_carrier.id(); }
    QString caption() const override { return u"送り状データの書き出し(%1)"_s.arg(m_carrier.caption()); }
    QString fileFilter() const override { return u"CSVファイル(csv) (*.csv)"_s; }
    QString commandOption() const override { return u"--export-carrier"_s; }
    QString commandKey() const override { return m_carrier.id(); }
    QString usageArguments() const override { return u"FILE [--ids all|ID,... | --from DATE] [--to DATE]"_s; }
    QString usageText() const override
    {
        return u"%1 の取り込み用ファイルを書き出します(--ids なしは送付履歴の期間、既定は今日)"_s.arg(
            m_carrier.caption());
    }
    QList<Option> commandOptions() const override
    {
        return {{u"--from"_s, true, false}, {u"--to"_s, true, false}};
    }
    bool takesRecipientIds() const override { return true; }
    bool exportsHistory() const override { return true; }
    bool exportsRecipients() const override { return true; }

    // Dates are checked here because runCommand parses them again without testing the result. An
    // option that was not given is skipped, which leaves its default to runCommand.
    bool checkArguments(const FormatArguments &arguments, QString *error) const override
    {
        for (const QString &option : {u"--from"_s, u"--to"_s}) {
            if (arguments.has(option) && !OrderText::date(arguments.value(option)).isValid()) {
                *error = u"%1 の日付が正しくありません: %2 (2025-03-12 の形で指定してください)"_s.arg(
                    option, arguments.value(option));
                return false;
            }
        }
        // Recipient ids and a period select from different sources, and runCommand follows one
        // branch only. Given both, it would take the recipients and silently ignore the dates.
        if ((arguments.has(u"--from"_s) || arguments.has(u"--to"_s)) &&
            (arguments.allRecipients || !arguments.recipientIds.isEmpty())) {
            *error = u"--ids と --from、--to は一緒に指定できません。"_s;
            return false;
        }
        return true;
    }

    ExportResult exportTo(const AppEnvironment &env, const SystemPath &file,
                          const ExportSelection &selection) const override
    {
        return write(env, file, selection).written;
    }

    // Goes through the same settings and parcels as write, but stops at the check and produces no
    // file. On failure refused is left untouched and error holds the reason.
    bool refusals(const AppEnvironment &env, const ExportSelection &selection, QStringList *refused,
                  QString *error) const override
    {
        CarrierSettings settings;
        if (!CarrierSettingsFile::read(env.confFolder(), &settings, error))
            return false;
        QList<CarrierParcel> parcels;
        try {
            parcels = parcelsOf(env, selection);
        } catch (const DatabaseError &e) {
            *error = e.message();
            return false;
        }
        *refused = CarrierExport::refusalLines(CarrierExport::check(m_carrier, parcels, settings));
        return true;
    }

    // Reports failure through the result instead of throwing, so exportTo can pass written on as
    // it is. The settings are read first; if that fails, the database is not queried.
    CarrierExport::Result write(const AppEnvironment &env, const SystemPath &file,
                                const ExportSelection &selection) const
    {
        CarrierExport::Result result;
        CarrierSettings settings;
        if (!CarrierSettingsFile::read(env.confFolder(), &settings, &result.written.message))
            return result;
        QList<CarrierParcel> parcels;
        try {
            parcels = parcelsOf(env, selection);
        } catch (const DatabaseError &e) {
            // The flag lets runCommand tell this from a failed output, since both arrive as a
            // result that is not ok.
            result.written.databaseFailed = true;
            result.written.message = e.message();
            return result;
        }
        return CarrierExport::write(m_carrier, parcels, settings, file);
    }

    int runCommand(AppEnvironment &env, const FormatArguments &arguments, QTextStream &out,
                   QTextStream &err) const override
    {
        const SystemPath file = arguments.files.value(0);
        // A status other than Success is passed on as the exit code before the database is
        // queried.
        if (const int status = DataCommands::start(env, file, err); status != Success)
            return status;
        ExportSelection selection;
        try {
            if (arguments.allRecipients || !arguments.recipientIds.isEmpty()) {
                selection.recipientIds =
                    arguments.allRecipients ? allRecipientIds(env) : arguments.recipientIds;
            } else {
                // Without options the period is today. With --from 2025-03-01 alone, to takes the
                // value of from, so the period is that single day; with --to alone it runs from
                // today to the given date.
                const QDate from = arguments.has(u"--from"_s) ? OrderText::date(arguments.value(u"--from"_s))
                                                              : QDate::currentDate();
                const QDate to =
                    arguments.has(u"--to"_s) ? OrderText::date(arguments.value(u"--to"_s)) : from;
                // The history gives its ids as text while the selection holds numbers; parcelsOf
                // turns them back into text.
                for (const QString &id : env.store().history().idsSentBetween(env.editionCode(), from, to))
                    selection.historyIds.append(id.toLongLong());
            }
        } catch (const DatabaseError &e) {
            err << OneLine(e.message()) << Qt::endl;
            return DatabaseFailed;
        }
        // Stops before write, so an empty selection leads to its own message and no attempt at
        // output.
        if (selection.historyIds.isEmpty() && selection.recipientIds.isEmpty()) {
            err << u"書き出す送り状がありません(送付履歴のその期間に記録がないか、宛先がありません)。"_s
                << Qt::endl;
            return NothingToWrite;
        }
        const CarrierExport::Result result = write(env, file, selection);
        if (!result.written.ok) {
            const QStringList refused = CarrierExport::refusalLines(result);
            // Zero records together with refusals means there was nothing to write, not that the
            // output failed. This has to come before the general error below, which would give
            // another exit code.
            if (result.written.records == 0 && !refused.isEmpty()) {
                err << u"書き出せる送り状がありません。"_s << refused.join(u" / "_s) << Qt::endl;
                return NothingToWrite;
            }
            err << OneLine(result.written.message) << Qt::endl;
            if (result.written.databaseFailed)
                return DatabaseFailed;
            // Unreadable settings have no flag of their own and are recognised by the settings
            // file's name in the message. The text from CarrierSettingsFile::read has to keep
            // naming that file for this exit code to be returned.
            return result.written.message.contains(CarrierSettingsFile::fileName()) ? SettingsUnreadable
                                                                                    : OutputFailed;
        }
        // One export may produce several files, so the success line names each of them.
        QStringList names;
        for (const SystemPath &written : result.files)
            names.append(written.shown());
        out << u"%1 に%2の送り状 %3 件を出力しました。"_s.arg(names.join(u"、"_s), m_carrier.caption())
                   .arg(result.written.records);
        if (!result.refused.isEmpty())
            out << u"(%1 件は書き出していません)"_s.arg(result.refused.size());
        out << Qt::endl;
        // Refused rows and notices go to err, apart from the success line on out.
        for (const QString &line : CarrierExport::refusalLines(result))
            err << u"書き出していません: "_s << line << Qt::endl;
        for (const QString &notice : result.notices)
            err << notice << Qt::endl;
        // A partly refused export still counts as success: with 8 rows written and 2 refused, the
        // refusals are listed but the exit code is 0.
        return Success;
    }

private:
    // History parcels come before recipient parcels when a selection holds both. A DatabaseError
    // passes through to the caller, and both write and refusals catch it.
    static QList<CarrierParcel> parcelsOf(const AppEnvironment &env, const ExportSelection &selection)
    {
        QStringList history;
        for (const qint64 id : selection.historyIds)
            history.append(QString::number(id));
        return CarrierParcels::fromHistory(env, history) +
               CarrierParcels::fromRecipients(env, selection.recipientIds);
    }

    // A QSet has no stable order, so the ids are sorted to give the same sequence on each run.
    // They are compared as numbers: 9 comes before 10, whereas as text 10 would come first.
    static QStringList allRecipientIds(const AppEnvironment &env)
    {
        const QSet<QString> found = RecipientQuery::allRecipientIds(env.store());
        QStringList ids(found.begin(), found.end());
        std::sort(ids.begin(), ids.end(),
                  [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); });
        return ids;
    }

    // Refers to the carrier without owning it, so the object from carrierFormats() must outlive
    // this exporter.
    const CarrierFormat &m_carrier;
};

} // namespace

// The exporters follow the order of carrierFormats(). They share one command option, and the
// carrier's id serves as the key that tells them apart.
std::vector<std::unique_ptr<FileFormat>> makeCarrierExports()
{
    std::vector<std::unique_ptr<FileFormat>> exports;
    for (const auto &carrier : carrierFormats())
        exports.push_back(std::make_unique<CarrierFileExport>(*carrier));
    return exports;
}
