/*
 * Runs the two database server commands and turns each outcome into one line of text and an exit
 * code. run() prepares the folders, then hands over to createSchema with the configured connection
 * or to migrate with the one from the command line. Both let exceptions from the store pass, and
 * run() alone catches them and picks the code.
 */
#include "app/ServerCommands.h"

#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "settings/DatabaseConnectionSetting.h"
#include "store/DataStore.h"
#include "store/DatabaseCheck.h"
#include "store/PostgresDatabase.h"
#include "store/ServerSchema.h"

#include <QFileInfo>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

QString oneLine(QString text)
{
    // The pair is replaced first, so a Windows line end becomes one space and not two.
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text.trimmed();
}

int createSchema(const QString &connection, QTextStream &out, QTextStream &err)
{
    // Also reached when a setting exists but names no server, as run() then passes an empty
    // string.
    if (connection.isEmpty()) {
        err << u"データベースサーバーが設定されていません(OMBARO_DATABASE または conf/database.conf)。"_s
            << Qt::endl;
        return ServerCommands::BadArguments;
    }
    PostgresDatabase db(connection, PostgresDatabase::addressSchema());
    ServerSchema::create(db);
    out << u"データベースサーバーにテーブルを作成しました: %1"_s.arg(db.location()) << Qt::endl;
    return ServerCommands::Success;
}

int migrate(AppEnvironment &env, const QString &connection, QTextStream &out, QTextStream &err)
{
    // The local files, whichever engine the program is set to.
    const DataStore files(env.databaseFolder() + u'/' + DataStore::addressFileName(),
                          env.databaseFolder() + u'/' + DataStore::membersFileName());
    // Both files are checked before the server is contacted, so a missing or damaged source ends
    // the command with the server untouched.
    for (const QString &path : {files.addressPath(), files.membersPath()}) {
        QString problem = QFileInfo::exists(path)
                              ? DatabaseCheck::probe(path)
                              : u"移行元のデータベースファイルがありません。\n%1"_s.arg(path);
        if (!problem.isEmpty()) {
            err << oneLine(problem) << Qt::endl;
            return ServerCommands::StartupFailed;
        }
    }
    // The connection is opened on the address schema, as in createSchema; the source files are
    // handed over separately.
    PostgresDatabase db(connection, PostgresDatabase::addressSchema());
    const qint64 recipients = ServerSchema::migrate(files, db);
    out << u"住所録 %1 件とすべてのデータをデータベースサーバーに移しました: %2"_s.arg(recipients)
               .arg(db.location())
        << Qt::endl;
    return ServerCommands::Success;
}

} // namespace

int ServerCommands::run(AppEnvironment &env, const CommandLine &line, QTextStream &out, QTextStream &err)
{
    QString error;
    if (!env.prepareFolders(&error)) {
        err << oneLine(error) << Qt::endl;
        return StartupFailed;
    }
    try {
        // Only this mode reads the configured setting; any other mode that gets here is treated as
        // a migration.
        if (line.mode == CommandLine::Mode::CreateSchema) {
            QString settingError;
            const DatabaseConnectionSetting setting = readDatabaseConnectionSetting(env, &settingError);
            // A setting that cannot be read is reported as such and not mistaken for one without a
            // server.
            if (!settingError.isEmpty()) {
                err << oneLine(settingError) << Qt::endl;
                return StartupFailed;
            }
            return createSchema(setting.server ? setting.connection : QString(), out, err);
        }
        return migrate(env, line.connection, out, err);
    } catch (const ServerSchema::Refused &refused) {
        err << oneLine(refused.message) << Qt::endl;
        // Inside this class the bare name is the exit code, not the exception type
        // ServerSchema::Refused caught above.
        return Refused;
    } catch (const DatabaseError &e) {
        err << oneLine(e.message()) << Qt::endl;
        return DatabaseFailed;
    }
}
