/*
 * Writes the sender list to a CSV file, either through exportTo or through the --export-senders
 * command, which wraps that same exportTo in DataCommands::runExport.
 */
#include "app/AppEnvironment.h"
#include "app/DataCommands.h"
#include "app/formats/FormatRegistry.h"
#include "exchange/CsvExport.h"

using namespace Qt::StringLiterals;

namespace {

// The senders as a CSV file (ActionCompanyCsvOut, --export-senders).
class SenderExport final : public FileExporter
{
public:
    QString id() const override { return u"senders"_s; }
    QString caption() const override { return u"CSV出力"_s; }
    QString fileFilter() const override { return u"CSVファイル(csv) (*.csv)"_s; }
    QString commandOption() const override { return u"--export-senders"_s; }
    QString usageText() const override { return u"送り主の一覧を CSV ファイルに出力します"_s; }
    QString actionName() const override { return u"ActionCompanyCsvOut"_s; }
    // Works from the path of the address database, not from an open store. The selection is
    // ignored: the senders are exported without regard to it.
    ExportResult exportTo(const AppEnvironment &env, const SystemPath &file,
                          const ExportSelection &) const override
    {
        return CsvExport::exportSenders(env.addressDbPath(), file);
    }
    int runCommand(AppEnvironment &env, const FormatArguments &arguments, QTextStream &out,
                   QTextStream &err) const override
    {
        const SystemPath file = arguments.files.value(0);
        // The export is passed as a callback, so runExport decides when it runs and turns its
        // result into messages and an exit code.
        return DataCommands::runExport(
            env, file, u"送り主"_s, [&] { return exportTo(env, file, {}); }, out, err);
    }
};

} // namespace

std::unique_ptr<FileFormat> makeSenderExport()
{
    return std::make_unique<SenderExport>();
}
