/*
 * Takes a CSV file from the command line to the recipient store in two steps that meet only in a
 * file in the conf folder. The first reads the table into a grid, assigns its columns and writes
 * the file; the second imports that file. Only a status passes between steps, and the first one
 * other than Success ends the run and becomes the exit code.
 */
#include "app/CsvImportBatch.h"

#include "app/AppEnvironment.h"
#include "app/DataCommands.h"
#include "base/HeldPath.h"
#include "base/TextCleaning.h"
#include "exchange/CsvGrid.h"
#include "exchange/CsvHandOver.h"
#include "exchange/CsvReader.h"
#include "exchange/RecipientImport.h"
#include "store/DatabaseError.h"

#include <QDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

const QString kUnknownEntry = u"--map の項目名が正しくありません: %1 (使える項目名: %2)"_s;
const QString kTooManyEntries = u"--map の項目数 (%1) が CSV の列数 (%2) より多くなっています。"_s;
const QString kNoAssignment =
    u"取り込む列の割り当てがありません。--map で指定するか、画面から一度取り込んで割り当てを記憶させてください。"_s;
const QString kDone = u"%1 件を取り込みました。"_s;

} // namespace

// The whole list is checked before entries is cleared, so a refused list leaves the caller's
// entries as they were. Splitting keeps empty parts: "A,,B" has three entries, and the middle one
// passes only if the empty text is itself a target item.
bool CsvImportBatch::parseMap(const QString &list, QStringList *entries, QString *error)
{
    const QStringList parts = list.split(u',');
    for (const QString &part : parts) {
        const QString entry = part.trimmed();
        if (!CsvHandOver::targetItems().contains(entry)) {
            *error = kUnknownEntry.arg(entry, CsvHandOver::targetItems().join(u' '));
            return false;
        }
    }
    entries->clear();
    for (const QString &part : parts)
        entries->append(part.trimmed());
    return true;
}

int CsvImportBatch::writeHandOver(const QString &confFolder, const Request &line, const QStringList &map,
                                  QTextStream &err)
{
    QString error;
    CsvTable table;
    const HeldPath source(line.file);
    if (!CsvReader::readFile(source.path(), &table, &error)) {
        err << OneLine(source.named(error)) << Qt::endl;
        return CsvUnreadable;
    }
    CsvGrid grid(std::move(table), !line.noHeader);
    if (!map.isEmpty()) {
        // Only a surplus is refused: three entries for a two-column file stop here, while two
        // entries for three columns go on to the grid.
        if (map.size() > grid.columnCount()) {
            err << kTooManyEntries.arg(map.size()).arg(grid.columnCount()) << Qt::endl;
            return BadArguments;
        }
        grid.applyRememberedAssignment(map);
    } else {
        QStringList remembered;
        if (!CsvHandOver::readAssignment(confFolder, &remembered)) {
            err << kNoAssignment << Qt::endl;
            return BadArguments;
        }
        grid.applyRememberedAssignment(remembered);
    }
    if (!CsvHandOver::writeImportFile(confFolder, CsvHandOver::lines(grid), &error)) {
        err << OneLine(error) << Qt::endl;
        return WriteFailed;
    }
    return Success;
}

int CsvImportBatch::run(AppEnvironment &env, const Request &line, QTextStream &out, QTextStream &err)
{
    QStringList map;
    QString error;
    if (!line.map.isEmpty() && !parseMap(line.map, &map, &error)) {
        err << error << Qt::endl;
        return BadArguments;
    }

    // The empty path skips the check of an output target. The status belongs to
    // DataCommands::ExitCode and is returned unconverted, which works because 0, 1 and 2 mean the
    // same in both enums; keep them equal.
    if (const int status = DataCommands::start(env, SystemPath(), err); status != Success)
        return status;

    // The tool's hand-over step, then the main program's import of what it handed over. The
    // CSV's table and its lines are gone before the import reads the file back, so a large file
    // is never held three times over.
    if (const int status = writeHandOver(env.confFolder(), line, map, err); status != Success)
        return status;
    RecipientImport::Options options;
    options.editionCode = env.editionCode();
    options.duplicatesAsNew = line.duplicatesAsNew;
    // Without a window nothing is selected: as in the window with no sender row selected, the
    // import takes the first real sender.
    const RecipientImport::Result result = RecipientImport::importFile(
        QDir(env.confFolder()).filePath(CsvHandOver::importFileName()), env.store(), options);
    switch (result.status) {
    case RecipientImport::Status::Done:
        // Telephone numbers kept as typed don't make the import fail: their count joins the
        // success line, each gets a line on err, and the code is still 0. Text on err is therefore
        // no sign of failure.
        out << kDone.arg(result.imported);
        if (!result.telephonesAsTyped.isEmpty())
            out << u"(電話番号 %1 件は入力どおり)"_s.arg(result.telephonesAsTyped.size());
        out << Qt::endl;
        for (const QString &kept : result.telephonesAsTyped)
            err << u"電話番号として読めないため入力どおりに取り込みました: "_s << kept << Qt::endl;
        return Success;
    case RecipientImport::Status::InvalidLine:
        err << OneLine(RecipientImport::invalidLineMessage(result)) << Qt::endl;
        return InvalidLine;
    case RecipientImport::Status::DatabaseFailed:
        err << OneLine(result.message) << Qt::endl;
        return DatabaseFailed;
    // Both leave the switch and end with WriteFailed (5).
    case RecipientImport::Status::Cancelled:
    case RecipientImport::Status::FileUnreadable:
        break;
    }
    err << OneLine(result.message) << Qt::endl;
    return WriteFailed;
}
