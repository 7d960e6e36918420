/*
 * Runs the start-up steps and reports the state as text, stopping at the first step that fails.
 * Folders come before databases, and the file checks follow both. Nothing reaches out until those
 * steps have passed, so a failed run leaves only lines on err and exit code 1. Once the report
 * starts, trouble with a count or the postal codes is written into its line and the code stays 0.
 */
#include "app/CheckReport.h"

#include "app/AppEnvironment.h"
#include "base/TextCleaning.h"
#include "store/DataStore.h"
#include "store/DatabaseCheck.h"

#include <QDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Counts rows of a table, or says why it could not.
QString countRows(const DataStore &store, DataStore::Table table, const QString &name)
{
    // A negative count stands for an absent table. Catching the error here keeps one unreadable
    // table from ending the report.
    try {
        const qint64 rows = store.rowCount(table);
        if (rows < 0)
            return u"table %1 missing"_s.arg(name);
        return QString::number(rows);
    } catch (const DatabaseError &e) {
        return u"unreadable (%1)"_s.arg(e.detail());
    }
}

} // namespace

int runCheck(AppEnvironment &env, QTextStream &out, QTextStream &err)
{
    QString error;
    if (!env.prepareFolders(&error)) {
        err << OneLine(error) << Qt::endl;
        return 1;
    }
    // A warning only: the run goes on and can still return 0.
    if (!env.unseededFiles().isEmpty())
        err << OneLine(env.unseededMessage()) << Qt::endl;
    AppEnvironment::DatabaseState state;
    if (!env.prepareDatabases(&state, &error)) {
        err << OneLine(error) << Qt::endl;
        return 1;
    }
    // What the program reads and writes must be there and SQLite must find the pages sound:
    // a set-up that passes here does not fail at the first print. (A server's schema was
    // checked by the start-up.)
    const std::pair<QString, DatabaseCheck::File> files[] = {
        {env.store().addressPath(), DatabaseCheck::File::Address},
        {env.store().membersPath(), DatabaseCheck::File::Members}};
    for (const auto &[path, file] : files) {
        if (env.store().isServer())
            break;
        // The schema is looked at only when the quick check found nothing, and a DatabaseError
        // from it becomes the same kind of problem text, so one exit below serves both.
        QString problem = DatabaseCheck::quickCheck(path);
        if (problem.isEmpty()) {
            try {
                const QStringList missing = DatabaseCheck::missingSchema(path, file);
                if (!missing.isEmpty())
                    problem = DatabaseCheck::missingSchemaMessage(path, missing);
            } catch (const DatabaseError &e) {
                problem = e.message();
            }
        }
        if (!problem.isEmpty()) {
            err << OneLine(problem) << Qt::endl;
            return 1;
        }
    }

    out << "edition: " << toInt(env.editionCode()) << '\n';
    out << "work folder: " << QDir::toNativeSeparators(env.workFolder()) << '\n';
    out << "database folder: " << QDir::toNativeSeparators(env.databaseFolder()) << '\n';
    out << "engine: " << (env.store().isServer() ? "postgresql" : "sqlite") << '\n';
    if (env.store().isServer())
        out << "server: " << env.store().shownServer() << '\n';
    out << "recipients: " << countRows(env.store(), DataStore::Table::Recipients, u"address"_s) << '\n';
    out << "senders: " << countRows(env.store(), DataStore::Table::Senders, u"company"_s) << '\n';
    out << "history records: " << countRows(env.store(), DataStore::Table::History, u"sender"_s) << '\n';
    // The state was filled by prepareDatabases. A problem text takes precedence over the missing
    // flag, and rows are counted only when neither is set.
    if (!state.zipDirectoryProblem.isEmpty())
        out << "postal codes: unusable (" << OneLine(state.zipDirectoryProblem) << ")" << '\n';
    else if (state.zipDirectoryMissing)
        out << "postal codes: missing" << '\n';
    else
        out << "postal codes: present ("
            << countRows(env.store(), DataStore::Table::PostalCodes, u"ZIPCODE"_s) << " rows)" << '\n';
    out.flush();
    return 0;
}
