#pragma once

#include <QString>

// What trying a PostgreSQL connection found, with one Japanese sentence for the user. The
// sentence names the server, database and user, never the password.
struct ServerConnectionResult
{
    enum class Kind {
        Ok,                   // the database holds this program's schema
        EmptyDatabase,        // no tables yet: the schema can be created there
        InvalidConnection,    // the connection text is not one libpq understands
        Unreachable,          // no server answers (host, port, server down, or it refuses for now)
        AuthenticationFailed, // the server does not let the user in (password, pg_hba.conf)
        NoPermission,         // logged in, but not allowed into the database or its schema version
        DatabaseMissing,      // logged in, but the database does not exist
        OtherSchema,          // the database holds another schema version, or another program's tables
    };
    Kind kind = Kind::Unreachable;
    QString message;
    // The schema version found (Ok, OtherSchema), or -1.
    int schemaVersion = -1;

    // The connection may be saved: the data is there, or the schema can be created.
    bool usable() const { return kind == Kind::Ok || kind == Kind::EmptyDatabase; }
};

// Tries connection (key/value pairs, a URI or "service=..."; without a password) with password
// (empty: libpq looks in ~/.pgpass or the service file, as a later run will) and looks at the
// database's schema. Blocks for at most a few times timeoutSeconds; run it off the window's thread.
ServerConnectionResult testServerConnection(const QString &connection, const QString &password = QString(),
                                            int timeoutSeconds = 5);

// The schema version this program works with, and the table holding a database's version.
namespace ServerSchema {
constexpr int kVersion = 1;
constexpr char kVersionTable[] = "ombaro_schema";
} // namespace ServerSchema
