#pragma once

#include "store/Database.h"

#include <QByteArray>

#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

// The PostgreSQL engine: one connection to a server through libpq. The address file's tables
// live in the schema "public", the members file's in the schema "members"; a connection for one
// of them finds that schema's tables unqualified (search_path), and "members.table" names the
// members' tables from any connection, as on the attached SQLite connection.
class PostgresDatabase : public Database
{
public:
    // The schema a connection reads unqualified names from.
    static QString addressSchema() { return QStringLiteral("public"); }
    static QString membersSchema() { return QStringLiteral("members"); }
    // How long a statement waits for a row another connection has locked.
    static constexpr int kLockTimeoutMs = 30000;

    // connection: a libpq conninfo ("host=... dbname=..."), URI ("postgresql://...") or
    // "service=...". Throws DatabaseError (naming the server without its password).
    PostgresDatabase(const QString &connection, const QString &schema);
    ~PostgresDatabase() override;

    // The connection as messages may show it: host, port, database and user; never the
    // password, whichever way the connection gives it.
    static QString masked(const QString &connection);
    // The statement with SQLite's "?" and "?N" parameters as libpq's "$N" (quoted texts and
    // names are left as they are); count receives the highest parameter number.
    static QByteArray numberedParameters(const QString &sql, int *count = nullptr);

    QString location() const override { return m_location; }
    const SqlDialect &dialect() const override;
    void exec(const QString &sql, const QVariantList &params = {}) override;
    bool hasTable(const QString &name) override;
    int changes() const override { return m_changes; }
    void execPrepared(const QString &sql, const QVariantList &params) override;
    qint64 insert(const QString &sql, const QVariantList &params) override;
    std::unique_ptr<Statement> prepare(const QString &sql) override;

    // Runs one statement (already numbered) with its values; the result is checked, counted for
    // changes() and handed over. For PostgresStatement.
    pg_result *run(const QByteArray &sql, const QVariantList &params);

private:
    void begin(Begin kind) override;
    void commit() override;
    void rollback() noexcept override;

    pg_result *checked(pg_result *result);
    pg_result *runPrepared(const QString &sql, const QVariantList &params);
    [[noreturn]] void fail(pg_result *result);

    pg_conn *m_conn = nullptr;
    QString m_location;
    int m_changes = 0;
    // Server-side statement names of execPrepared and insert, by their text.
    std::unordered_map<QString, QByteArray> m_prepared;
};

// A statement of a server connection: run when first stepped, its rows then read from the
// result in memory.
class PostgresStatement : public Statement
{
public:
    PostgresStatement(PostgresDatabase &db, const QString &sql);
    ~PostgresStatement() override;

    void bind(int index, const QVariant &value) override;
    bool step() override;
    void reset() override;
    int columnCount() const override;
    QString columnName(int column) const override;
    QString text(int column) const override;
    QByteArrayView utf8(int column) const override;

private:
    PostgresDatabase &m_db;
    QByteArray m_sql;
    QVariantList m_params;
    pg_result *m_result = nullptr;
    int m_row = -1;
};
