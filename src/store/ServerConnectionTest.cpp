#include "store/ServerConnectionTest.h"

#include <QByteArray>
#include <QList>

#include <libpq-fe.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Kind = ServerConnectionResult::Kind;

// The sentences of the test, in one place.
QString invalidText()
{
    return u"接続先の書き方が正しくありません。"_s;
}
QString unreachableText(const QString &server)
{
    return u"サーバー %1 に接続できません(サーバーが動いているか、ホスト名とポート番号を確かめてください)。"_s
        .arg(server);
}
QString busyText(const QString &server)
{
    return u"サーバー %1 は今は接続を受け付けていません(起動中か、接続数が上限です)。"_s.arg(server);
}
QString passwordNeededText(const QString &user)
{
    return u"ユーザー %1 のパスワードを入れてください。"_s.arg(user);
}
QString authenticationText(const QString &user)
{
    return u"ユーザー %1 でログインできません(ユーザー名かパスワードが違うか、サーバーがこのパソコンからの接続を認めていません)。"_s
        .arg(user);
}
QString noConnectPermissionText(const QString &user, const QString &database)
{
    return u"ユーザー %1 にはデータベース %2 に接続する権限がありません。"_s.arg(user, database);
}
QString noVersionPermissionText(const QString &user, const QString &database)
{
    return u"ユーザー %1 にはデータベース %2 のスキーマの版を読む権限がありません。"_s.arg(user, database);
}
QString databaseMissingText(const QString &database)
{
    return u"データベース %1 がサーバーにありません。"_s.arg(database);
}
QString emptyText(const QString &database)
{
    return u"データベース %1 に接続できました(まだ空なので、スキーマを作成できます)。"_s.arg(database);
}
QString otherVersionText(const QString &database, int found)
{
    return u"データベース %1 のスキーマの版 %2 は、このプログラムの版 %3 と違います。"_s.arg(database)
        .arg(found)
        .arg(ServerSchema::kVersion);
}
QString foreignTablesText(const QString &database)
{
    return u"データベース %1 にはこのプログラムのものでない表があります。"_s.arg(database);
}
QString okText(const QString &database)
{
    return u"データベース %1 に接続できました。"_s.arg(database);
}

// The maintenance databases every cluster has, to tell a missing database from a refused login.
const char *const kMaintenanceDatabases[] = {"postgres", "template1"};

struct ConnectionDeleter
{
    void operator()(PGconn *connection) const { PQfinish(connection); }
};
using Connection = std::unique_ptr<PGconn, ConnectionDeleter>;

struct ResultDeleter
{
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The connection given as libpq's keyword/value arrays: the text first (expanded as a connection
// string, so it may be a URI or a service), then what overrides it. Empty values are ignored by
// libpq, so an empty password leaves ~/.pgpass in charge.
class ConnectionParameters
{
public:
    ConnectionParameters(const QString &connection, const QString &password, int timeoutSeconds)
    {
        add("dbname", connection.toUtf8());
        add("password", password.toUtf8());
        add("connect_timeout", QByteArray::number(qMax(1, timeoutSeconds)));
        add("fallback_application_name", "ombaro");
        // A second dbname is taken as a plain database name; empty until a caller sets one.
        m_databaseOverride = m_values.size();
        add("dbname", QByteArray());
    }
    void setDatabase(const char *database) { m_values[m_databaseOverride] = database; }

    Connection connect()
    {
        pointers();
        return Connection(PQconnectdbParams(m_keywordPointers.data(), m_valuePointers.data(), 1));
    }
    PGPing ping()
    {
        pointers();
        return PQpingParams(m_keywordPointers.data(), m_valuePointers.data(), 1);
    }

private:
    void add(const char *keyword, const QByteArray &value)
    {
        m_keywords.append(keyword);
        m_values.append(value);
    }
    void pointers()
    {
        m_keywordPointers.clear();
        m_valuePointers.clear();
        for (qsizetype i = 0; i < m_keywords.size(); ++i) {
            m_keywordPointers.append(m_keywords[i].constData());
            m_valuePointers.append(m_values[i].constData());
        }
        m_keywordPointers.append(nullptr);
        m_valuePointers.append(nullptr);
    }

    QList<QByteArray> m_keywords;
    QList<QByteArray> m_values;
    qsizetype m_databaseOverride = 0;
    QList<const char *> m_keywordPointers;
    QList<const char *> m_valuePointers;
};

// Host, port, database and user the connection names, as libpq parses it (empty where it leaves
// them to its defaults).
struct Target
{
    QString host;
    QString port;
    QString database;
    QString user;

    QString server() const
    {
        const QString shown = host.isEmpty() ? u"localhost"_s : host;
        return port.isEmpty() ? shown : shown + u':' + port;
    }
};

bool parseTarget(const QString &connection, Target *target)
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(connection.toUtf8().constData(), &error);
    PQfreemem(error);
    if (!options)
        return false;
    for (PQconninfoOption *option = options; option->keyword; ++option) {
        const QString value = option->val ? QString::fromUtf8(option->val) : QString();
        const QByteArray keyword(option->keyword);
        if (keyword == "host" || (keyword == "hostaddr" && target->host.isEmpty()))
            target->host = value;
        else if (keyword == "port")
            target->port = value;
        else if (keyword == "dbname")
            target->database = value;
        else if (keyword == "user")
            target->user = value;
        else if (keyword == "service" && !value.isEmpty() && target->host.isEmpty())
            target->host = u"service=%1"_s.arg(value);
    }
    PQconninfoFree(options);
    return true;
}

ServerConnectionResult result(Kind kind, const QString &message, int schemaVersion = -1)
{
    ServerConnectionResult found;
    found.kind = kind;
    found.message = message;
    found.schemaVersion = schemaVersion;
    return found;
}

Result exec(PGconn *connection, const char *sql, const QByteArray &parameter = QByteArray())
{
    const char *values[] = {parameter.constData()};
    return Result(
        PQexecParams(connection, sql, parameter.isNull() ? 0 : 1, nullptr, values, nullptr, nullptr, 0));
}

// Connected: what the database holds.
ServerConnectionResult inspectSchema(PGconn *connection, const QString &database, const QString &user)
{
    const Result tables = exec(connection, "SELECT count(*) FROM pg_catalog.pg_class c"
                                           " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                           " WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f')"
                                           " AND n.nspname NOT IN ('pg_catalog', 'information_schema')"
                                           " AND n.nspname NOT LIKE 'pg\\_toast%'");
    if (PQresultStatus(tables.get()) != PGRES_TUPLES_OK)
        return result(Kind::NoPermission, noVersionPermissionText(user, database));
    if (QByteArray(PQgetvalue(tables.get(), 0, 0)) == "0")
        return result(Kind::EmptyDatabase, emptyText(database));

    // The version table is looked up as the program's statements will find it: by the search path.
    const Result present =
        exec(connection, "SELECT pg_catalog.to_regclass($1) IS NOT NULL", ServerSchema::kVersionTable);
    if (PQresultStatus(present.get()) != PGRES_TUPLES_OK ||
        QByteArray(PQgetvalue(present.get(), 0, 0)) != "t")
        return result(Kind::OtherSchema, foreignTablesText(database));
    const QByteArray query = "SELECT max(version) FROM " + QByteArray(ServerSchema::kVersionTable);
    const Result version = exec(connection, query.constData());
    if (PQresultStatus(version.get()) != PGRES_TUPLES_OK)
        return result(Kind::NoPermission, noVersionPermissionText(user, database));
    bool numeric = false;
    const int found = QByteArray(PQgetvalue(version.get(), 0, 0)).toInt(&numeric);
    if (!numeric)
        return result(Kind::OtherSchema, foreignTablesText(database));
    if (found != ServerSchema::kVersion)
        return result(Kind::OtherSchema, otherVersionText(database, found), found);
    return result(Kind::Ok, okText(database), found);
}

} // namespace

ServerConnectionResult testServerConnection(const QString &connection, const QString &password,
                                            int timeoutSeconds)
{
    Target target;
    if (!parseTarget(connection, &target))
        return result(Kind::InvalidConnection, invalidText());

    ConnectionParameters parameters(connection, password, timeoutSeconds);
    switch (parameters.ping()) {
    case PQPING_OK:
        break;
    case PQPING_REJECT:
        return result(Kind::Unreachable, busyText(target.server()));
    case PQPING_NO_RESPONSE:
        return result(Kind::Unreachable, unreachableText(target.server()));
    case PQPING_NO_ATTEMPT:
        return result(Kind::InvalidConnection, invalidText());
    }

    const Connection connected = parameters.connect();
    // libpq fills in its defaults (the login name as user, the user as database).
    const QString user = QString::fromUtf8(PQuser(connected.get()));
    const QString database = QString::fromUtf8(PQdb(connected.get()));
    if (PQstatus(connected.get()) == CONNECTION_OK)
        return inspectSchema(connected.get(), database, user);
    if (PQconnectionNeedsPassword(connected.get()))
        return result(Kind::AuthenticationFailed, passwordNeededText(user));

    // The server answers but refused. The database is only looked for once the login passed, so
    // if the same login gets into a maintenance database, the database is missing or closed to
    // the user; a login refused there too is the login's fault.
    for (const char *maintenance : kMaintenanceDatabases) {
        parameters.setDatabase(maintenance);
        const Connection other = parameters.connect();
        if (PQstatus(other.get()) != CONNECTION_OK)
            continue;
        const Result exists =
            exec(other.get(), "SELECT 1 FROM pg_catalog.pg_database WHERE datname = $1", database.toUtf8());
        if (PQresultStatus(exists.get()) == PGRES_TUPLES_OK && PQntuples(exists.get()) == 0)
            return result(Kind::DatabaseMissing, databaseMissingText(database));
        return result(Kind::NoPermission, noConnectPermissionText(user, database));
    }
    return result(Kind::AuthenticationFailed, authenticationText(user));
}
