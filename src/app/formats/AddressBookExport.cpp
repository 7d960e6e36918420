/*
 * Exports the address book as CSV for both the window and the command line. Both ways end in
 * exportTo, which passes on the database path and the target file but not the selection, so
 * checked rows make no difference here.
 */
#include "app/AppEnvironment.h"
#include "app/DataCommands.h"
#include "app/formats/FormatRegistry.h"
#include "exchange/CsvExport.h"

using namespace Qt::StringLiterals;

namespace {

// The address book as a CSV file (ActionCsvOut, --export-csv).
class AddressBookExport final : public FileExporter
{
public:
    QString id() const override { return u"address-book"_s; }
    QString caption() const override { return u"CSVファイル出力"_s; }
    QString fileFilter() const override { return u"CSVファイル(csv) (*.csv)"_s; }
    QString commandOption() const override { return u"--export-csv"_s; }
    QString usageText() const override { return u"住所録を CSV ファイルに出力します"_s; }
    QString actionName() const override { return u"ActionCsvOut"_s; }
    ExportResult exportTo(const AppEnvironment &env, const SystemPath &file,
                          const ExportSelection &) const override
    {
        return CsvExport::exportAddressBook(env.addressDbPath(), file);
    }
    int runCommand(AppEnvironment &env, const FormatArguments &arguments, QTextStream &out,
                   QTextStream &err) const override
    {
        // On an empty list value(0) gives a default-constructed path instead of reading past the
        // end.
        const SystemPath file = arguments.files.value(0);
        // The callback captures by reference, so it relies on the locals of this call and must not
        // be kept beyond it.
        return DataCommands::runExport(
            env, file, u"住所録"_s, [&] { return exportTo(env, file, {}); }, out, err);
    }
};

} // namespace

std::unique_ptr<FileFormat> makeAddressBookExport()
{
    return std::make_unique<AddressBookExport>();
}
