#pragma once

#include "store/DatabaseError.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class SqlDialect;
class Statement;

// One connection to the program's data, whichever engine holds it (a local SQLite file or a
// PostgreSQL server). Statements are written once, in the SQL both engines read; parameters are
// always bound, as "?" (numbered in order) or "?N". What the engines spell differently comes
// from dialect(), never from the callers. Every failure throws DatabaseError.
class Database
{
public:
    // ReadWrite opens existing data only; ReadOnly never writes (a server connection treats
    // both like ReadWriteCreate: its tables are made by --create-schema, not by opening).
    enum class Mode { ReadWriteCreate, ReadWrite, ReadOnly };

    virtual ~Database() = default;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The file's path, or the server's connection with its password masked: what messages name.
    virtual QString location() const = 0;
    virtual const SqlDialect &dialect() const = 0;

    // Runs every statement of sql; params are bound to the first one.
    virtual void exec(const QString &sql, const QVariantList &params = {}) = 0;
    // All rows of a query, each column as text (NULL reads as an empty text).
    QList<QStringList> rows(const QString &sql, const QVariantList &params = {});
    // The first column of the first row, or an empty text when there is no row.
    QString scalar(const QString &sql, const QVariantList &params = {});
    virtual bool hasTable(const QString &name) = 0;
    // Rows changed by the last insert, update or delete of this connection.
    virtual int changes() const = 0;
    // exec that reports a failed statement as false instead of throwing.
    bool tryExec(const QString &sql, const QVariantList &params = {});
    // exec of one statement run many times (a run's history rows): prepared on first use and
    // kept with the connection, so each call only binds and runs.
    virtual void execPrepared(const QString &sql, const QVariantList &params) = 0;
    // An INSERT into a table whose key column is ID; returns the new row's ID, given by this
    // very insert on this connection. Prepared and kept like execPrepared.
    virtual qint64 insert(const QString &sql, const QVariantList &params) = 0;
    // A statement for callers that step through rows themselves.
    virtual std::unique_ptr<Statement> prepare(const QString &sql) = 0;

protected:
    Database() = default;
    enum class Begin { Write, Read };

private:
    friend class Transaction;
    virtual void begin(Begin kind) = 0;
    virtual void commit() = 0;
    // Never throws: it runs while an exception unwinds.
    virtual void rollback() noexcept = 0;
};

// A prepared statement of an open connection.
class Statement
{
public:
    virtual ~Statement() = default;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds values to the parameters 1, 2, ... in order.
    void bindAll(const QVariantList &params);
    virtual void bind(int index, const QVariant &value) = 0;
    // True while a row is available; false when done. Throws on error.
    virtual bool step() = 0;
    // Ready to bind and run again; the bound values are cleared.
    virtual void reset() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual QString text(int column) const = 0;
    // The column's UTF-8 bytes, followed by a NUL; valid until the next step or reset. Spares
    // the conversion where the bytes go on as UTF-8.
    virtual QByteArrayView utf8(int column) const = 0;

protected:
    Statement() = default;
};

// One transaction: the write lock is taken at once (Write, waiting up to the engine's busy
// timeout), committed by commit(); anything else rolls back when the object goes away, so an
// exception never leaves half of a run's rows behind. The only way the program begins, commits
// or rolls back a transaction.
class Transaction
{
public:
    // Write for writing; Read takes no lock until the first statement and sees one snapshot
    // (a read-only connection can take no write lock), or fills a temporary table.
    enum class Kind { Write, Read };

    explicit Transaction(Database &db, Kind kind = Kind::Write);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Database &m_db;
    bool m_open = true;
};
