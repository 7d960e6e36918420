#pragma once

#include <QString>

#include <stdexcept>

// A failed database operation: the message is ready to show to the user (Japanese, naming
// the file or the server and saying what happened), the engine's text is kept for support.
class DatabaseError : public std::runtime_error
{
public:
    // What went wrong, as the user can act on it.
    enum class Kind {
        Locked,      // another program held the file longer than the busy timeout
        Permission,  // the file or its folder may not be read or written
        DiskFull,    // no room left for the file or its journal
        Damaged,     // SQLite says the file is malformed or no database
        Unreachable, // the database server cannot be reached, or the connection was lost
        Other,
    };

    // code is SQLite's (extended) result code; systemError the operating system's errno, if any.
    DatabaseError(const QString &path, const QString &detail, int code = 0, int systemError = 0);
    // A failure of a database server; where is the connection with its password masked.
    static DatabaseError server(const QString &where, const QString &detail, Kind kind);
    QString path() const { return m_path; }
    QString detail() const { return m_detail; }
    int code() const { return m_code; }
    Kind kind() const;
    QString message() const;

private:
    QString serverMessage() const;

    QString m_path;
    QString m_detail;
    int m_code = 0;
    int m_systemError = 0;
    bool m_server = false;
    Kind m_serverKind = Kind::Other;
};
