#pragma once

#include <QByteArray>
#include <QString>

// The line of the user's libpq password file that a connection uses: host, port, database and
// user as libpq looks them up (a socket folder or no host is "localhost", no port is 5432).
struct PasswordFileEntry
{
    QString host;
    QString port;
    QString database;
    QString user;

    // The entry libpq looks for when connecting with these values (empty ones as libpq fills them).
    static PasswordFileEntry forConnection(const QString &host, const QString &port, const QString &database,
                                           const QString &user);
};

// The user's libpq password file (~/.pgpass, or the file PGPASSFILE names): lines
// "host:port:database:user:password", ':' and '\' escaped with '\', '*' matching anything; libpq
// uses the first line that matches. The server connection's password is kept there only.
class PasswordFile
{
public:
    // PGPASSFILE when set, else ~/.pgpass.
    static QString path();

    // The file with the entry's password set: the line of exactly this entry is replaced (the
    // password goes where the first line matching the entry was, so no earlier wildcard line
    // hides it), every other line kept as it was.
    static QByteArray withPassword(const QByteArray &file, const PasswordFileEntry &entry,
                                   const QString &password);

    // Writes withPassword() of the file at path through a temporary file and a rename, readable
    // and writable by the user only (libpq ignores a file others can read). A password or field
    // with a line break, or a file that cannot be read, is refused with one Japanese sentence.
    static bool store(const QString &path, const PasswordFileEntry &entry, const QString &password,
                      QString *error);
};
