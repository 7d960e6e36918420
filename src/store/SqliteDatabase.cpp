/*
 * Runs SQL on one SQLite file through the C API and turns its error codes into DatabaseError.
 * Every statement keeps a reference to its database and reports failures through fail(), which
 * reads the last error of the shared connection. exec compiles its text on each call, while
 * execPrepared and insert reuse statements kept by SQL text. Statements handed out by prepare must
 * be destroyed before the database.
 */
#include "store/SqliteDatabase.h"

#include "store/SqlDialect.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

SqliteDatabase::SqliteDatabase(const QString &path, Mode mode) : m_path(path)
{
    const int flags = mode == Mode::ReadOnly    ? SQLITE_OPEN_READONLY
                      : mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE
                                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
        const QString detail =
            m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int systemError = m_db ? sqlite3_system_errno(m_db) : 0;
        // A failed open usually still yields a handle. The destructor does not run after a
        // throwing constructor, so it is closed here, once its error details are read.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError(path, detail, rc, systemError);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Another process (a second run, a backup copy, a second edition) may hold the file for a
    // while; every write of a run is one short transaction, so waiting is the right answer.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
}

SqliteDatabase::~SqliteDatabase()
{
    // sqlite3_close refuses while a statement is unfinalized, and the file would stay open.
    m_prepared.clear();
    sqlite3_close(m_db);
}

void SqliteDatabase::execPrepared(const QString &sql, const QVariantList &params)
{
    // A new text adds a null entry, which stays if compiling throws, so the next call compiles
    // again.
    std::unique_ptr<SqliteStatement> &statement = m_prepared[sql];
    if (!statement)
        statement = std::make_unique<SqliteStatement>(*this, sql);
    // A failed step leaves the statement reset for the next call.
    struct Reset
    {
        SqliteStatement &statement;
        ~Reset() { statement.reset(); }
    } reset{*statement};
    statement->bindAll(params);
    while (statement->step()) {
    }
}

void SqliteDatabase::fail(const QString &what) const
{
    QString detail = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (!what.isEmpty())
        detail = what + u": "_s + detail;
    throw DatabaseError(m_path, detail, sqlite3_extended_errcode(m_db), sqlite3_system_errno(m_db));
}

void SqliteDatabase::exec(const QString &sql, const QVariantList &params)
{
    // For "A; B", the first pass binds and runs A, then the tail " B" is compiled and run without
    // parameters. B can therefore use a table A created.
    QString rest = sql;
    bool first = true;
    while (!rest.trimmed().isEmpty()) {
        SqliteStatement statement(*this, rest);
        if (first)
            statement.bindAll(params);
        first = false;
        while (statement.step()) {
        }
        rest = statement.tail();
    }
}

bool SqliteDatabase::hasTable(const QString &name)
{
    return !rows(u"SELECT name FROM sqlite_master WHERE type='table' AND name=?"_s, {name}).isEmpty();
}

qint64 SqliteDatabase::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int SqliteDatabase::changes() const
{
    return sqlite3_changes(m_db);
}

qint64 SqliteDatabase::insert(const QString &sql, const QVariantList &params)
{
    // An insert that adds no row leaves the connection's previous ID in place, and that is
    // returned.
    execPrepared(sql, params);
    return lastInsertRowId();
}

std::unique_ptr<Statement> SqliteDatabase::prepare(const QString &sql)
{
    return std::make_unique<SqliteStatement>(*this, sql);
}

const SqlDialect &SqliteDatabase::dialect() const
{
    return SqlDialect::sqlite();
}

void SqliteDatabase::begin(Begin kind)
{
    // IMMEDIATE takes the write lock here, so waiting for another writer happens before any work
    // is done.
    exec(kind == Begin::Write ? u"BEGIN IMMEDIATE"_s : u"BEGIN"_s);
}

void SqliteDatabase::commit()
{
    exec(u"COMMIT"_s);
}

void SqliteDatabase::rollback() noexcept
{
    // Bypasses exec, which may throw. The result is ignored because SQLite may already have rolled
    // back by itself after an error.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

SqliteStatement::SqliteStatement(SqliteDatabase &db, const QString &sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &m_stmt, &tail) != SQLITE_OK)
        db.fail(QString());
    // The tail points into utf8, which ends with this constructor, so it is copied.
    if (tail && *tail)
        m_tail = QString::fromUtf8(tail);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::bind(int index, const QVariant &value)
{
    if (!m_stmt)
        return;
    int rc = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(m_stmt, index);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
        break;
    default: {
        // A null QString is stored as empty text. Other null values, such as a null date, become
        // NULL.
        if (value.isNull() && value.typeId() != QMetaType::QString) {
            rc = sqlite3_bind_null(m_stmt, index);
            break;
        }
        const QByteArray utf8 = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone before step() runs.
        rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        m_db.fail(QString());
}

bool SqliteStatement::step()
{
    if (!m_stmt)
        return false; // an empty statement (only blanks or a comment)
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db.fail(QString());
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    // A reset alone keeps the bound values, and a parameter not bound again would reuse the last
    // call's.
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString SqliteStatement::text(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // The text is fetched before its length because fetching may convert the value. NULL gives a
    // null QString.
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column)) : QString();
}

bool SqliteStatement::isNull(int column) const
{
    // Call this before text() or utf8() on the same column: SQLite leaves the type undefined after
    // a conversion.
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QByteArrayView SqliteStatement::utf8(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // The view points into SQLite's memory and ends with the next step, reset or destruction. NULL
    // looks like empty text here.
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView("", 0);
}
