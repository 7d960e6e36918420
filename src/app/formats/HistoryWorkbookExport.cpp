/*
 * Exports rows of the sending history as an Excel workbook. In the window the user's chosen rows
 * arrive in the selection; on the command line runCommand fills the selection itself and then
 * takes the same path through exportTo.
 */
#include "app/AppEnvironment.h"
#include "app/DataCommands.h"
#include "app/formats/FormatRegistry.h"
#include "exchange/HistoryWorkbook.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

// The history list's rows as an Excel workbook (ActionRirekiExcelout, --export-history).
class HistoryWorkbookExport final : public FileExporter
{
public:
    QString id() const override { return u"history-workbook"_s; }
    QString caption() const override { return u"履歴をエクセル出力"_s; }
    QString fileFilter() const override { return u"Excelブック(xlsx) (*.xlsx)"_s; }
    QString commandOption() const override { return u"--export-history"_s; }
    QString usageArguments() const override { return u"FILE.xlsx"_s; }
    QString usageText() const override { return u"送付履歴をエクセル形式(xlsx)で出力します"_s; }
    QString actionName() const override { return u"ActionRirekiExcelout"_s; }
    bool exportsHistory() const override { return true; }
    // The date is read at each call, so the suggestion follows the current day in a long-running
    // window.
    QString suggestedFileName() const override
    {
        return HistoryWorkbook::defaultFileName(QDate::currentDate());
    }
    // Uses the history ids alone; recipients in the selection have no effect.
    ExportResult exportTo(const AppEnvironment &env, const SystemPath &file,
                          const ExportSelection &selection) const override
    {
        return HistoryWorkbook::write(env.membersDbPath(), env.editionCode(), selection.historyIds, file);
    }
    int runCommand(AppEnvironment &env, const FormatArguments &arguments, QTextStream &out,
                   QTextStream &err) const override
    {
        const SystemPath file = arguments.files.value(0);
        // Without a window the rows are those the history list shows when first opened.
        return DataCommands::runExport(
            env, file, u"送付履歴"_s,
            [&] {
                // The ids are queried inside the callback, so the query runs when runExport calls
                // it and not while its arguments are being prepared.
                ExportSelection selection;
                selection.historyIds = DataCommands::historyListIds(env);
                return exportTo(env, file, selection);
            },
            out, err);
    }
};

} // namespace

std::unique_ptr<FileFormat> makeHistoryWorkbookExport()
{
    return std::make_unique<HistoryWorkbookExport>();
}
