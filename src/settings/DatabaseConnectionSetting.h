#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

class AppFolders;

// Where the address book and the history live: the two local SQLite files (the default) or a
// PostgreSQL server that several computers share. connection is what libpq takes: key/value
// pairs ("host=pc1 port=5432 dbname=ombaro user=shop"), a URI ("postgresql://shop@pc1/ombaro")
// or a service of pg_service.conf ("service=shop"); the password comes from ~/.pgpass, never
// from the setting.
struct DatabaseConnectionSetting
{
    bool server = false;
    QString connection;
};

// The file SharedFolder/conf/database.conf, UTF-8 lines "key=value"; empty lines and lines
// starting with '#' are ignored:
//   mode=server            (or "local": the local files, connection kept for the dialog)
//   connection=host=pc1 port=5432 dbname=ombaro user=shop
// Only the first '=' splits a line, so the connection keeps its own.
QString databaseConnectionSettingPath(const AppFolders &folders);

// The environment variable OMBARO_DATABASE, when set and not empty, is the server connection
// ("local" chooses the local files). Otherwise the file above; a missing or empty file means
// the local files. A file that is refused (not a regular file, too large) or that cannot be
// understood gives the local setting and, in *error when given, one Japanese sentence: a
// caller that opens the data must not go on with the local files then, or a shop on a server
// would quietly write into files of this computer.
DatabaseConnectionSetting readDatabaseConnectionSetting(const AppFolders &folders, QString *error = nullptr);
// The file alone, as the connection dialog edits it.
DatabaseConnectionSetting readDatabaseConnectionSettingFile(const AppFolders &folders,
                                                            QString *error = nullptr);
// True when OMBARO_DATABASE decides, whatever the file says.
bool databaseConnectionFromEnvironment();
// The same for the file's bytes (the environment variable is not looked at).
bool parseDatabaseConnectionSetting(const QByteArray &bytes, DatabaseConnectionSetting *setting,
                                    QString *error = nullptr);

// Writes the file through a temporary file and a rename, creating the conf folder when missing.
// A connection holding a password is refused (the password belongs in ~/.pgpass), as is a
// server setting without a connection or one of several lines.
bool writeDatabaseConnectionSetting(const AppFolders &folders, const DatabaseConnectionSetting &setting,
                                    QString *error);
QByteArray formatDatabaseConnectionSetting(const DatabaseConnectionSetting &setting);

// The connection with its password replaced by "****", fit to be shown, logged or printed: the
// value of a key "password" (quoted or not, in key/value form or as a URI query parameter) and
// the password of a URI's "user:password@".
QString maskedConnection(const QString &connection);
// The key/value pairs of a connection in that form, values unquoted and unescaped; false for a
// URI or text libpq would refuse.
bool splitConnection(const QString &connection, QList<std::pair<QString, QString>> *pairs);
// Pairs joined into a connection libpq reads back to the same values (quoted where needed).
QString joinConnection(const QList<std::pair<QString, QString>> &pairs);
// True when the connection carries a password of its own.
bool connectionHasPassword(const QString &connection);
