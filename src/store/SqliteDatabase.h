#pragma once

#include "store/DatabaseError.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement;

// One open database file. Opening a missing file creates it (unless read-only); every other
// failure throws DatabaseError. The file is closed when the object goes away.
class SqliteDatabase
{
public:
    // ReadWrite opens an existing file only; opened so, SQLite rolls back a journal left by a
    // process that was killed mid-transaction.
    enum class Mode { ReadWriteCreate, ReadWrite, ReadOnly };

    // How long a statement waits for a lock another process holds (a second run, a backup, a
    // database viewer) before it fails as "locked".
    static constexpr int kBusyTimeoutMs = 30000;

    explicit SqliteDatabase(const QString &path, Mode mode = Mode::ReadWriteCreate);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    QString path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }

    // Runs every statement of sql; params are bound to the first one.
    void exec(const QString &sql, const QVariantList &params = {});
    // All rows of a query, each column as text (NULL reads as an empty text).
    QList<QStringList> rows(const QString &sql, const QVariantList &params = {});
    // The first column of the first row, or an empty text when there is no row.
    QString scalar(const QString &sql, const QVariantList &params = {});
    bool hasTable(const QString &name);
    qint64 lastInsertRowId() const;
    // Rows changed by the last insert, update or delete of this connection.
    int changes() const;
    // exec that reports a failed statement as false instead of throwing.
    bool tryExec(const QString &sql, const QVariantList &params = {});
    // exec of one statement run many times (a run's history rows): prepared on first use and
    // kept with the connection, so each call only binds and steps.
    void execPrepared(const QString &sql, const QVariantList &params);

    [[noreturn]] void fail(const QString &what) const;

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
    // Statements of execPrepared by their text; finalized before the connection closes.
    std::unordered_map<QString, std::unique_ptr<SqliteStatement>> m_prepared;
};

// One transaction: BEGIN IMMEDIATE (the write lock is taken at once, waiting up to the busy
// timeout), COMMIT by commit(); anything else rolls back when the object goes away, so an
// exception never leaves half of a run's rows behind. The only way the program begins, commits
// or rolls back a transaction.
class SqliteTransaction
{
public:
    // Immediate for writing; Deferred takes no lock until the first statement, for a read
    // snapshot (a read-only connection can take no write lock) or a temporary table's rows.
    enum class Kind { Immediate, Deferred };

    explicit SqliteTransaction(SqliteDatabase &db, Kind kind = Kind::Immediate);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;

    void commit();

private:
    SqliteDatabase &m_db;
    bool m_open = true;
};

// A prepared statement of an open database, for callers that step results themselves.
class SqliteStatement
{
public:
    SqliteStatement(SqliteDatabase &db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Binds values to the parameters 1, 2, ... in order.
    void bindAll(const QVariantList &params);
    void bind(int index, const QVariant &value);
    // True while a row is available; false when done. Throws on error.
    bool step();
    void reset();
    int columnCount() const;
    QString columnName(int column) const;
    QString text(int column) const;
    // The column's UTF-8 bytes as SQLite holds them, followed by a NUL; valid until the next
    // step or reset. Spares the conversion where the bytes go on as UTF-8.
    QByteArrayView utf8(int column) const;
    // The SQL text after the first statement, when the text held more than one.
    QString tail() const { return m_tail; }

private:
    SqliteDatabase &m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_tail;
};
