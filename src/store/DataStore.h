#pragma once

#include "store/Database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class AppFolders;
class HistoryRepository;
class PostalDirectory;
class RecipientRepository;
class SenderRepository;
class TextList;

// The two database files the program owns. Their tables are the repositories' business; only
// the store opens them.
enum class DataFile { Address, Members };

// The program's data in one place: the address book (recipients, senders), the members file
// (slip details, texts, sending history) and the postal-code directory, all in one database
// folder, or the first two on a PostgreSQL server shared by several PCs (the postal-code
// directory is always the local file). Every other layer reaches the data through the repositories handed out
// here and never builds a database file's name or writes SQL.
//
// A connection lives for one repository call, so a file replaced by a restore, or damaged by
// another program, is seen by the next call; KeptOpen keeps both files open (and their queries
// prepared) for a run that composes many slips. Copies name the same files and keep nothing
// open.
class DataStore
{
public:
    static QString addressFileName() { return QStringLiteral("addressXe2.db3"); }
    static QString membersFileName() { return QStringLiteral("membersXe2.db3"); }
    static QString postalFileName() { return QStringLiteral("zipcode.db3"); }

    // The engine is the configured one (configuredServer()).
    explicit DataStore(const QString &databaseFolder);
    explicit DataStore(const AppFolders &folders);
    // Files named one by one (a copy being checked, tests).
    DataStore(const QString &addressPath, const QString &membersPath, const QString &postalPath = QString());
    // The address book and the members' data on a server (connection: a libpq conninfo, URI or
    // "service=NAME"); the postal-code directory is the local file postalPath.
    static DataStore onServer(const QString &connection, const QString &postalPath = QString());
    DataStore(const DataStore &other);
    DataStore &operator=(const DataStore &other);
    ~DataStore();

    // The folder of the three files (the address file's folder for files named one by one).
    QString folder() const;
    QString addressPath() const { return m_addressPath; }
    QString membersPath() const { return m_membersPath; }
    QString postalPath() const { return m_postalPath; }
    QString path(DataFile file) const { return file == DataFile::Address ? m_addressPath : m_membersPath; }

    bool isServer() const { return !m_server.isEmpty(); }
    QString serverConnection() const { return m_server; }
    // The server as messages show it (never its password); empty for the local files.
    QString shownServer() const;
    // The server the stores opened from a database folder use, empty for the local files: the
    // environment variable OMBARO_DATABASE when set ("local": the files), otherwise what
    // setConfiguredServer gave (the program reads its setting at start-up).
    static QString configuredServer();
    static void setConfiguredServer(const QString &connection);
    // A server store's start-up check: empty when the server answers and holds the program's
    // tables, otherwise the message (Japanese, naming the server without its password).
    QString serverProblem() const;

    RecipientRepository recipients() const;
    SenderRepository senders() const;
    TextList texts() const;
    HistoryRepository history() const;
    PostalDirectory postalDirectory() const;

    // The tables a check reports on.
    enum class Table { Recipients, Senders, History, PostalCodes };
    // How many rows the table holds, read-only; -1 when its file has no such table. Throws
    // DatabaseError.
    qint64 rowCount(Table table) const;

    // Creates the file with the program's tables when it is missing; an existing file and its
    // tables are never altered. Throws DatabaseError. (A server's tables are made by
    // ServerSchema::create, never on the way.)
    void createTables(DataFile file) const;

    // Keeps both files open until the guard goes away (guards may nest).
    class KeptOpen
    {
    public:
        explicit KeptOpen(const DataStore &store);
        ~KeptOpen();
        KeptOpen(const KeptOpen &) = delete;
        KeptOpen &operator=(const KeptOpen &) = delete;

    private:
        const DataStore &m_store;
    };

    // Whether a KeptOpen guard of this very object keeps the files open.
    bool keptOpen() const;

    // A connection to one file: the one kept open, or one of its own that closes with it.
    class Connection
    {
    public:
        Database &operator*() const { return *m_db; }
        Database *operator->() const { return m_db; }

    private:
        friend class DataStore;
        std::unique_ptr<Database> m_own;
        Database *m_db = nullptr;
    };

    // For the repositories. ReadWriteCreate uses the connection kept open, if any; the other
    // modes always open a connection of their own.
    Connection open(DataFile file, Database::Mode mode = Database::Mode::ReadWriteCreate) const;
    // A connection of its own, whatever is kept open (a run's history, which holds its
    // transaction across slips).
    std::unique_ptr<Database> connect(DataFile file, Database::Mode mode) const;
    // The address file with the members file attached as "members": one transaction then
    // covers both files. Errors of the members file are named as its own.
    std::unique_ptr<Database> openBoth() const;
    // An error met on a connection of openBoth, naming the members file when that file is the
    // one at fault.
    DatabaseError bothFilesError(const DatabaseError &error) const;
    // The first row of a query, each column as text (empty when there is none). While the
    // files are kept open the query stays prepared for the next call.
    QStringList firstRow(DataFile file, const QString &sql, const QVariantList &params = {}) const;

private:
    struct Kept;

    QString m_folder;
    QString m_addressPath;
    QString m_membersPath;
    QString m_postalPath;
    QString m_server;
    mutable std::unique_ptr<Kept> m_kept;
};
