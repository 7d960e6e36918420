/*
 * Runs the data commands behind one shared start-up and turns their results into text and an exit
 * code. An export comes in as a callback that does the writing, while backup and restore are told
 * apart by the command line's mode; both go through start first and do no work if it fails. A
 * DatabaseError thrown during that work is caught here and becomes DatabaseFailed.
 */
#include "app/DataCommands.h"

#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "app/HistoryModel.h"
#include "app/OutputTarget.h"
#include "base/HeldPath.h"
#include "base/TextCleaning.h"
#include "store/DatabaseBackup.h"
#include "store/DatabaseError.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

int exportDone(const ExportResult &result, const SystemPath &file, const QString &what, QTextStream &out,
               QTextStream &err)
{
    if (!result.ok) {
        err << OneLine(result.message) << Qt::endl;
        return result.databaseFailed ? DataCommands::DatabaseFailed : DataCommands::OutputFailed;
    }
    // The values written with a replaced character are named on err, one line each, after the
    // success line's count of them.
    out << u"%1 に%2 %3 件を出力しました。"_s.arg(file.shown(), what, QString::number(result.records));
    if (!result.replacedValues.isEmpty())
        out << u"(%1 件の値で文字を「?」に置き換えました)"_s.arg(result.replacedValues.size());
    out << Qt::endl;
    for (const QString &value : result.replacedValues)
        err << u"シフトJISにない文字を「?」に置き換えました: "_s << value << Qt::endl;
    return DataCommands::Success;
}

// The direction decides what an outcome means. A missing folder is NotABackup (8) when restoring
// from it but OutputFailed (4) when backing up to it; Failed leaves the switch and becomes
// DatabaseFailed (6) or OutputFailed (4) in the same way.
int backupExitCode(const DatabaseBackup::Result &result, bool restoring)
{
    switch (result.outcome) {
    case DatabaseBackup::Outcome::Done:
        return DataCommands::Success;
    case DatabaseBackup::Outcome::FolderMissing:
        return restoring ? DataCommands::NotABackup : DataCommands::OutputFailed;
    case DatabaseBackup::Outcome::BackupExists:
        return DataCommands::BackupExists;
    case DatabaseBackup::Outcome::NotABackup:
        return DataCommands::NotABackup;
    case DatabaseBackup::Outcome::Busy:
        return DataCommands::DatabaseFailed;
    case DatabaseBackup::Outcome::Failed:
        break;
    }
    return restoring ? DataCommands::DatabaseFailed : DataCommands::OutputFailed;
}

} // namespace

// Each call reads the list anew through a model of its own. Nothing is caught here, so a
// DatabaseError thrown while reading goes to the caller; from within runExport's write it ends as
// exit code 6.
QVector<qint64> DataCommands::historyListIds(const AppEnvironment &env)
{
    HistoryModel list(env.store(), env.editionCode());
    list.readHistory();
    return list.recordIds();
}

int DataCommands::start(AppEnvironment &env, const SystemPath &output, QTextStream &err)
{
    // Checked first, so that a refused target returns before folders or databases are prepared.
    if (!output.isEmpty()) {
        if (const QString refused = OutputTarget::refusal(output, env); !refused.isEmpty()) {
            err << refused << Qt::endl;
            return BadArguments;
        }
    }
    QString error;
    AppEnvironment::DatabaseState state;
    // The || keeps the order: databases are prepared only once the folders are ready, and error
    // holds the message of the step that failed.
    if (!env.prepareFolders(&error) || !env.prepareDatabases(&state, &error)) {
        err << OneLine(error) << Qt::endl;
        return StartupFailed;
    }
    return Success;
}

int DataCommands::runExport(AppEnvironment &env, const SystemPath &file, const QString &what,
                            const std::function<ExportResult()> &write, QTextStream &out, QTextStream &err)
{
    if (const int status = start(env, file, err); status != Success)
        return status;
    try {
        // write runs inside the try, as an argument of exportDone. Calling it before the try would
        // let its DatabaseError escape.
        return exportDone(write(), file, what, out, err);
    } catch (const DatabaseError &e) {
        // Reading the history list: the members file has no usable history table.
        err << OneLine(e.message()) << Qt::endl;
        return DatabaseFailed;
    }
}

int DataCommands::run(AppEnvironment &env, const CommandLine &line, QTextStream &out, QTextStream &err)
{
    if (const int status = start(env, line.outputFile, err); status != Success)
        return status;
    try {
        switch (line.mode) {
        case CommandLine::Mode::Backup:
        case CommandLine::Mode::Restore: {
            const bool restoring = line.mode == CommandLine::Mode::Restore;
            // The local files are not the data of a computer that uses a server: copying them
            // would report a backup that holds none of it.
            if (env.store().isServer()) {
                err << OneLine(DatabaseBackup::serverDataMessage()) << Qt::endl;
                return ServerData;
            }
            const HeldPath folder(line.folder);
            // Both calls take the source first and the destination second, so the two folders
            // change places with the direction.
            const DatabaseBackup::Result result =
                restoring ? DatabaseBackup::restore(folder.path(), env.databaseFolder())
                          : DatabaseBackup::backup(env.databaseFolder(), folder.path());
            if (!result.ok()) {
                err << OneLine(folder.named(result.message)) << Qt::endl;
                return backupExitCode(result, restoring);
            }
            out << (restoring ? u"%1 からリストアしました。"_s : u"%1 にバックアップしました。"_s)
                       .arg(line.folder.shown())
                << Qt::endl;
            return Success;
        }
        default:
            break;
        }
    } catch (const DatabaseError &e) {
        // Reading the history list: the members file has no usable history table.
        err << OneLine(e.message()) << Qt::endl;
        return DatabaseFailed;
    }
    return Success;
}
