#pragma once

#include "store/Database.h"

#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement;

// The SQLite engine: one open database file. Opening a missing file creates it (unless
// read-only); every other failure throws DatabaseError. The file is closed when the object goes
// away.
class SqliteDatabase : public Database
{
public:
    // ReadWrite opens an existing file only; opened so, SQLite rolls back a journal left by a
    // process that was killed mid-transaction.
    using Mode = Database::Mode;

    // How long a statement waits for a lock another process holds (a second run, a backup, a
    // database viewer) before it fails as "locked".
    static constexpr int kBusyTimeoutMs = 30000;

    explicit SqliteDatabase(const QString &path, Mode mode = Mode::ReadWriteCreate);
    ~SqliteDatabase() override;

    QString path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }

    QString location() const override { return m_path; }
    const SqlDialect &dialect() const override;
    void exec(const QString &sql, const QVariantList &params = {}) override;
    bool hasTable(const QString &name) override;
    int changes() const override;
    void execPrepared(const QString &sql, const QVariantList &params) override;
    qint64 insert(const QString &sql, const QVariantList &params) override;
    std::unique_ptr<Statement> prepare(const QString &sql) override;
    qint64 lastInsertRowId() const;

    [[noreturn]] void fail(const QString &what) const;

private:
    void begin(Begin kind) override;
    void commit() override;
    void rollback() noexcept override;

    QString m_path;
    sqlite3 *m_db = nullptr;
    // Statements of execPrepared by their text; finalized before the connection closes.
    std::unordered_map<QString, std::unique_ptr<SqliteStatement>> m_prepared;
};

// A Transaction of a file under SQLite's names: Immediate is BEGIN IMMEDIATE, Deferred BEGIN.
class SqliteTransaction : public Transaction
{
public:
    enum class Kind { Immediate, Deferred };

    explicit SqliteTransaction(SqliteDatabase &db, Kind kind = Kind::Immediate)
        : Transaction(db, kind == Kind::Immediate ? Transaction::Kind::Write : Transaction::Kind::Read)
    {
    }
};

// A prepared statement of an open file.
class SqliteStatement : public Statement
{
public:
    SqliteStatement(SqliteDatabase &db, const QString &sql);
    ~SqliteStatement() override;

    void bind(int index, const QVariant &value) override;
    bool step() override;
    void reset() override;
    int columnCount() const override;
    QString columnName(int column) const override;
    QString text(int column) const override;
    QByteArrayView utf8(int column) const override;
    bool isNull(int column) const;
    // The SQL text after the first statement, when the text held more than one.
    QString tail() const { return m_tail; }

private:
    SqliteDatabase &m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_tail;
};
