/*
 * Runs SQL written with SQLite-style parameters on one PostgreSQL connection. A statement with
 * values has its parameters renumbered and its values turned into texts; the server's answer then
 * goes through checked, which either hands the result on or frees it and throws a DatabaseError
 * whose kind tells the caller what went wrong. Whoever receives a result from checked owns it and
 * must pass it to PQclear. PostgresStatement sends its text on the first step and then walks the
 * rows held in memory; it borrows the connection, so it must be gone before the database object
 * is.
 */
#include "store/PostgresDatabase.h"

#include "store/SqlDialect.h"

#include <libpq-fe.h>

using namespace Qt::StringLiterals;

namespace {

// The values as libpq takes them: UTF-8 texts, or no pointer for NULL. Every value goes as a
// text of unknown type, so the server reads it as the column or expression it meets needs.
struct Values
{
    // Both lists grow together, so a NULL also takes an empty entry in texts. The pointers borrow
    // the buffers of texts, so this object must live until the libpq call has returned.
    std::vector<QByteArray> texts;
    std::vector<const char *> pointers;

    explicit Values(const QVariantList &params)
    {
        texts.reserve(size_t(params.size()));
        pointers.reserve(size_t(params.size()));
        for (const QVariant &value : params) {
            // A null QString still counts as a text and is sent empty; an invalid QVariant or a
            // null of another type becomes NULL.
            const bool null = value.typeId() == QMetaType::UnknownType ||
                              (value.isNull() && value.typeId() != QMetaType::QString);
            if (null) {
                texts.emplace_back();
                pointers.push_back(nullptr);
                continue;
            }
            switch (value.typeId()) {
            case QMetaType::Bool:
                // The server reads "1" and "0" both for a boolean and for an integer column;
                // "true" would fail on the integer one.
                texts.push_back(value.toBool() ? "1" : "0");
                break;
            case QMetaType::Double:
                // Seventeen significant digits bring back exactly the same double: 0.1 goes out as
                // 0.10000000000000001.
                texts.push_back(QByteArray::number(value.toDouble(), 'g', 17));
                break;
            default:
                texts.push_back(value.toString().toUtf8());
                break;
            }
            pointers.push_back(texts.back().constData());
        }
    }
    int count() const { return int(pointers.size()); }
    const char *const *data() const { return pointers.empty() ? nullptr : pointers.data(); }
};

// The error's SQLSTATE class as what the user can act on.
DatabaseError::Kind kindOf(const char *state, bool connectionLost)
{
    // Without a result there is no state; the empty code then matches no case, and only
    // connectionLost can give anything but Other. The lost connection is tested first, so it
    // outranks whatever code came with it.
    const QByteArray code(state ? state : "");
    if (connectionLost || code.startsWith("08") || code == "57P01" || code == "57P02" || code == "57P03")
        return DatabaseError::Kind::Unreachable;
    if (code == "55P03" || code == "40001" || code == "40P01" || code == "57014")
        return DatabaseError::Kind::Locked;
    if (code == "42501" || code.startsWith("28") || code == "25006")
        return DatabaseError::Kind::Permission;
    if (code == "53100")
        return DatabaseError::Kind::DiskFull;
    if (code.startsWith("XX"))
        return DatabaseError::Kind::Damaged;
    return DatabaseError::Kind::Other;
}

QString serverText(const char *message)
{
    return QString::fromUtf8(message).trimmed();
}

} // namespace

PostgresDatabase::PostgresDatabase(const QString &connection, const QString &schema)
    : m_location(masked(connection))
{
    const QByteArray conninfo = connection.toUtf8();
    // Earlier keywords are defaults the connection text may override; later ones always hold.
    const char *keywords[] = {"connect_timeout", "application_name", "dbname", "client_encoding", nullptr};
    const char *values[] = {"10", "ombaro", conninfo.constData(), "UTF8", nullptr};
    // The last argument makes libpq expand the dbname entry as a whole connection text. A
    // connect_timeout=3 in it therefore replaces the 10, while client_encoding stays UTF8, which
    // the text conversions here rely on.
    m_conn = PQconnectdbParams(keywords, values, 1);
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it. A
        // failed connection object needs PQfinish as well.
        const QString detail = m_conn ? serverText(PQerrorMessage(m_conn)) : u"out of memory"_s;
        PQfinish(m_conn);
        m_conn = nullptr;
        throw DatabaseError::server(m_location, detail, DatabaseError::Kind::Unreachable);
    }
    // The server's notices ("already exists, skipping") are not the user's business.
    PQsetNoticeProcessor(
        m_conn, [](void *, const char *) {}, nullptr);
    // The schema name is one of the two fixed names above, never outside input.
    exec(u"SET search_path TO "_s + schema + u"; SET lock_timeout = "_s + QString::number(kLockTimeoutMs));
}

PostgresDatabase::~PostgresDatabase()
{
    PQfinish(m_conn);
}

QString PostgresDatabase::masked(const QString &connection)
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(connection.toUtf8().constData(), &error);
    if (!options) {
        // The parser's message is dropped rather than shown, because it can quote a piece of the
        // connection text.
        PQfreemem(error);
        return u"(接続文字列を読めません)"_s;
    }
    QStringList shown;
    for (const PQconninfoOption *option = options; option->keyword; ++option) {
        const QByteArray keyword(option->keyword);
        if (!option->val || !*option->val)
            continue;
        // Only the keywords named here are shown. A setting such as sslmode is left out, so a new
        // libpq option stays hidden until it is added to this list.
        if (keyword == "host" || keyword == "hostaddr" || keyword == "port" || keyword == "dbname" ||
            keyword == "user" || keyword == "service")
            shown.append(QString::fromUtf8(keyword) + u'=' + QString::fromUtf8(option->val));
        else if (keyword == "password")
            shown.append(u"password=****"_s);
    }
    PQconninfoFree(options);
    return shown.join(u' ');
}

// Example: "a = ? AND b = ?3 AND c = ?" becomes $1, $3 and $4, and count receives 4. A doubled
// quote inside a text closes and reopens it at once, so the text stays untouched. A PostgreSQL
// operator containing "?" cannot be used outside quotes, as it would be taken for a parameter.
QByteArray PostgresDatabase::numberedParameters(const QString &sql, int *count)
{
    QString out;
    out.reserve(sql.size() + 16);
    int highest = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            out.append(c);
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out.append(c);
            continue;
        }
        if (c != u'?') {
            out.append(c);
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size() && sql.at(end).isDigit())
            ++end;
        // A bare "?" takes the number after the highest so far, as SQLite numbers them.
        const int number = end > i + 1 ? sql.mid(i + 1, end - i - 1).toInt() : highest + 1;
        highest = std::max(highest, number);
        out.append(u'$' + QString::number(number));
        // The loop's own increment then lands on the first character after the digits.
        i = end - 1;
    }
    if (count)
        *count = highest;
    return out.toUtf8();
}

const SqlDialect &PostgresDatabase::dialect() const
{
    return SqlDialect::postgres();
}

void PostgresDatabase::fail(pg_result *result)
{
    // Takes over the result. Status, message and SQLSTATE are all read before PQclear, since the
    // texts live inside the result; the connection's message serves when there is no result or it
    // carries none.
    const bool lost = PQstatus(m_conn) != CONNECTION_OK;
    const QString detail = serverText(result && *PQresultErrorMessage(result) ? PQresultErrorMessage(result)
                                                                              : PQerrorMessage(m_conn));
    const DatabaseError::Kind kind =
        kindOf(result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr, lost);
    PQclear(result);
    throw DatabaseError::server(m_location, detail, kind);
}

pg_result *PostgresDatabase::checked(pg_result *result)
{
    // A null result counts as a fatal error, and an empty query fails too, as it has neither
    // accepted status.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(result);
    // Commands without a row count give an empty text, which becomes 0. Every checked statement
    // overwrites the number, so changes() must be read before the next one runs.
    m_changes = QByteArray(PQcmdTuples(result)).toInt();
    return result;
}

pg_result *PostgresDatabase::run(const QByteArray &sql, const QVariantList &params)
{
    const Values values(params);
    return checked(
        PQexecParams(m_conn, sql.constData(), values.count(), nullptr, values.data(), nullptr, nullptr, 0));
}

// With several statements in one text, libpq returns the last result, so changes() speaks for that
// one; an error stops the rest and throws.
void PostgresDatabase::exec(const QString &sql, const QVariantList &params)
{
    // Without values the text may hold several statements; with values it is one.
    PQclear(params.isEmpty() ? checked(PQexec(m_conn, sql.toUtf8().constData()))
                             : run(numberedParameters(sql), params));
}

bool PostgresDatabase::hasTable(const QString &name)
{
    // Unquoted names are stored in lower case, hence toLower. The lookup follows search_path, and
    // the boolean arrives as the text "t" or "f".
    return !scalar(u"SELECT to_regclass(?) IS NOT NULL"_s, {name.toLower()}).startsWith(u'f');
}

pg_result *PostgresDatabase::runPrepared(const QString &sql, const QVariantList &params)
{
    // The map is keyed by the text before renumbering and keeps its entries as long as the
    // connection, so changing values belong in params, not in the SQL. An entry is added only
    // after the server accepted the statement; a failed one is tried again next time.
    auto found = m_prepared.find(sql);
    if (found == m_prepared.end()) {
        const QByteArray name = "ombaro_" + QByteArray::number(qulonglong(m_prepared.size() + 1));
        PQclear(
            checked(PQprepare(m_conn, name.constData(), numberedParameters(sql).constData(), 0, nullptr)));
        found = m_prepared.emplace(sql, name).first;
    }
    const Values values(params);
    return checked(PQexecPrepared(m_conn, found->second.constData(), values.count(), values.data(), nullptr,
                                  nullptr, 0));
}

void PostgresDatabase::execPrepared(const QString &sql, const QVariantList &params)
{
    PQclear(runPrepared(sql, params));
}

qint64 PostgresDatabase::insert(const QString &sql, const QVariantList &params)
{
    pg_result *result = runPrepared(dialect().insertReturningId(sql), params);
    // The new ID is the first column of the row the statement itself returns; without a row it is
    // 0.
    const qint64 id = PQntuples(result) > 0 ? QByteArray(PQgetvalue(result, 0, 0)).toLongLong() : 0;
    PQclear(result);
    return id;
}

std::unique_ptr<Statement> PostgresDatabase::prepare(const QString &sql)
{
    // Nothing is sent to the server yet, so a mistake in the SQL shows up at the first step.
    return std::make_unique<PostgresStatement>(*this, sql);
}

void PostgresDatabase::begin(Begin kind)
{
    // A read sees one snapshot throughout, as a read transaction of SQLite does.
    exec(kind == Begin::Write ? u"BEGIN"_s : u"BEGIN ISOLATION LEVEL REPEATABLE READ"_s);
}

void PostgresDatabase::commit()
{
    pg_result *result = checked(PQexec(m_conn, "COMMIT"));
    // A transaction that met an error ends with COMMIT answered by ROLLBACK: nothing was kept.
    const bool rolledBack = QByteArray(PQcmdStatus(result)) == "ROLLBACK";
    PQclear(result);
    if (rolledBack)
        throw DatabaseError::server(m_location, u"COMMIT: the transaction was rolled back"_s,
                                    DatabaseError::Kind::Other);
}

void PostgresDatabase::rollback() noexcept
{
    // The result is not checked because this must not throw; a failed ROLLBACK goes unreported.
    PQclear(PQexec(m_conn, "ROLLBACK"));
}

PostgresStatement::PostgresStatement(PostgresDatabase &db, const QString &sql)
    : m_db(db), m_sql(PostgresDatabase::numberedParameters(sql))
{
}

PostgresStatement::~PostgresStatement()
{
    PQclear(m_result);
}

void PostgresStatement::bind(int index, const QVariant &value)
{
    if (index < 1)
        return;
    // Gaps are filled with invalid values, which go out as NULL: binding only index 3 sends NULL,
    // NULL and the value.
    while (m_params.size() < index)
        m_params.append(QVariant());
    m_params[index - 1] = value;
}

bool PostgresStatement::step()
{
    if (!m_result) {
        // Blank SQL ends here, since checked would treat the server's empty-query answer as an
        // error.
        if (m_sql.trimmed().isEmpty())
            return false;
        m_result = m_db.run(m_sql, m_params);
        m_row = -1;
    }
    // The first step moves from -1 to row 0. An UPDATE has run by then although this returns
    // false.
    return ++m_row < PQntuples(m_result);
}

void PostgresStatement::reset()
{
    // The bound values go too, unlike with sqlite3_reset, so a loop must bind everything again
    // before each step.
    PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
    m_params.clear();
}

int PostgresStatement::columnCount() const
{
    // The columns are known only from the result, so before the first step the count is 0.
    return m_result ? PQnfields(m_result) : 0;
}

QString PostgresStatement::columnName(int column) const
{
    return m_result ? QString::fromUtf8(PQfname(m_result, column)) : QString();
}

QString PostgresStatement::text(int column) const
{
    if (!m_result || m_row < 0 || m_row >= PQntuples(m_result) || PQgetisnull(m_result, m_row, column))
        return QString();
    return QString::fromUtf8(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
}

// NULL and an empty text look the same here. The view points into the result's memory and is valid
// until reset or destruction.
QByteArrayView PostgresStatement::utf8(int column) const
{
    if (!m_result || m_row < 0 || m_row >= PQntuples(m_result))
        return QByteArrayView("", 0);
    return QByteArrayView(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
}
