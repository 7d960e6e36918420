/*
 * Offers the CSV import under its menu action and on the command line. The class reads no file
 * itself: checkArguments vets the option values, and runCommand translates them into a
 * CsvImportBatch request and returns the exit code of that run.
 */
#include "app/CsvImportBatch.h"
#include "app/formats/FormatRegistry.h"

using namespace Qt::StringLiterals;

namespace {

// Any CSV file through the import tool's column assignment (ActionRenzokuCsv, --import).
class CsvToolImport final : public FileImporter
{
public:
    QString id() const override { return u"csv"_s; }
    QString caption() const override { return u"CSVファイルから取り込む"_s; }
    QString fileFilter() const override { return u"CSVファイル(csv) (*.csv)"_s; }
    QString commandOption() const override { return u"--import"_s; }
    QString usageArguments() const override
    {
        return u"FILE [--map LIST] [--no-header] [--duplicates add|update]"_s;
    }
    QString usageText() const override { return u"CSV ファイルからお届け先を取り込みます"_s; }
    QString actionName() const override { return u"ActionRenzokuCsv"_s; }
    // The two flags after each name are takesValue and namesFile, so --no-header stands alone
    // while the other two expect a value.
    QList<Option> commandOptions() const override
    {
        return {
            {u"--map"_s, true, false}, {u"--no-header"_s, false, false}, {u"--duplicates"_s, true, false}};
    }
    // Leaving out --duplicates is accepted. The comparison is exact, so "Add" is refused where
    // "add" passes.
    bool checkArguments(const FormatArguments &arguments, QString *error) const override
    {
        if (arguments.has(u"--duplicates"_s)) {
            const QString value = arguments.value(u"--duplicates"_s);
            if (value != u"add"_s && value != u"update"_s) {
                *error = u"--duplicates の値が正しくありません: %1 (add または update)"_s.arg(value);
                return false;
            }
        }
        return true;
    }
    int runCommand(AppEnvironment &env, const FormatArguments &arguments, QTextStream &out,
                   QTextStream &err) const override
    {
        CsvImportBatch::Request request;
        request.file = arguments.files.value(0);
        // A missing --map arrives as an empty string, the same as an empty value given on purpose.
        request.map = arguments.value(u"--map"_s);
        request.noHeader = arguments.has(u"--no-header"_s);
        // True for "add" alone; both "update" and a missing option give false, which makes
        // updating the default.
        request.duplicatesAsNew = arguments.value(u"--duplicates"_s) == u"add"_s;
        return CsvImportBatch::run(env, request, out, err);
    }
};

} // namespace

std::unique_ptr<FileFormat> makeCsvToolImport()
{
    return std::make_unique<CsvToolImport>();
}
