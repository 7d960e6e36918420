/*
 * Checks how testServerConnection() sorts a connection attempt into a Kind, and what its message
 * and schema version say. The cases that need PostgreSQL create a scratch role and database,
 * prepare the database through the fixture's own connection and then connect as the scratch role.
 * The remaining cases use connection strings that are malformed or lead nowhere. initTestCase()
 * points libpq at a password file that does not exist yet; one test creates it and has to remove
 * it again, or later cases without a password would find one.
 */
#include "store/ServerConnectionTest.h"

#include "fixtures/TestPostgres.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using Kind = ServerConnectionResult::Kind;

// Lets Kind be used as a column type in the data tables, which pass their values through Qt's meta
// type system.
Q_DECLARE_METATYPE(ServerConnectionResult::Kind)

class TestServerConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void againstTheServer_data();
    void againstTheServer();
    void passwordFromThePasswordFile();
    void uriAndQuotedValues();
    void withoutServer_data();
    void withoutServer();

private:
    QTemporaryDir m_home;
};

void TestServerConnection::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The user's own ~/.pgpass stays out of the tests: only what a case gives counts.
    qputenv("PGPASSFILE", QFile::encodeName(m_home.filePath(u"no-pgpass"_s)));
    qunsetenv("PGSERVICEFILE");
}

// A schema version of -1 means that none could be read. A version is reported for "ok" and also
// for "newer schema", where the number helps to explain the refusal.
void TestServerConnection::againstTheServer_data()
{
    QTest::addColumn<QString>("port");     // empty: the server's
    QTest::addColumn<QString>("password"); // "right", "wrong" or "none"
    QTest::addColumn<QString>("database"); // what the database holds, or "missing"
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("schemaVersion");
    QTest::addColumn<QString>("named"); // the message names this ("db", "user", "server" or text)

    QTest::newRow("wrong port") << u"1"_s << u"right"_s << u"current"_s << Kind::Unreachable << -1
                                << u"server"_s;
    QTest::newRow("wrong password") << QString() << u"wrong"_s << u"current"_s << Kind::AuthenticationFailed
                                    << -1 << u"user"_s;
    QTest::newRow("no password") << QString() << u"none"_s << u"current"_s << Kind::AuthenticationFailed << -1
                                 << u"パスワードを入れて"_s;
    QTest::newRow("missing database")
        << QString() << u"right"_s << u"missing"_s << Kind::DatabaseMissing << -1 << u"db"_s;
    // PostgreSQL checks the password before it looks for the database, so with both wrong the
    // password is what gets reported.
    QTest::newRow("missing database, wrong password")
        << QString() << u"wrong"_s << u"missing"_s << Kind::AuthenticationFailed << -1 << u"user"_s;
    QTest::newRow("database closed to the user")
        << QString() << u"right"_s << u"closed"_s << Kind::NoPermission << -1 << u"db"_s;
    QTest::newRow("empty database") << QString() << u"right"_s << u"empty"_s << Kind::EmptyDatabase << -1
                                    << u"db"_s;
    QTest::newRow("ok") << QString() << u"right"_s << u"current"_s << Kind::Ok << ServerSchema::kVersion
                        << u"db"_s;
    QTest::newRow("newer schema") << QString() << u"right"_s << u"newer"_s << Kind::OtherSchema
                                  << ServerSchema::kVersion + 1 << u"%1"_s.arg(ServerSchema::kVersion + 1);
    // Tables exist but the version table does not, which must not be mistaken for an empty
    // database that is free to use.
    QTest::newRow("another program's tables")
        << QString() << u"right"_s << u"foreign"_s << Kind::OtherSchema << -1 << u"db"_s;
    QTest::newRow("version not readable")
        << QString() << u"right"_s << u"unreadable"_s << Kind::NoPermission << -1 << u"db"_s;
}

void TestServerConnection::againstTheServer()
{
    QFETCH(QString, port);
    QFETCH(QString, password);
    QFETCH(QString, database);
    QFETCH(Kind, kind);
    QFETCH(int, schemaVersion);
    QFETCH(QString, named);
    OMBARO_REQUIRE_TEST_PG();

    TestPostgres::ScratchRole role;
    QVERIFY2(role.error().isEmpty(), qPrintable(role.error()));
    // Declared after the role and therefore destroyed before it. PostgreSQL refuses to drop a role
    // while privileges in some database still refer to it.
    TestPostgres::ScratchDatabase scratch;
    QVERIFY2(scratch.error().isEmpty(), qPrintable(scratch.error()));

    QString prepare;
    const QString grantVersion =
        u"GRANT SELECT ON %1 TO %2;"_s.arg(QLatin1String(ServerSchema::kVersionTable), role.name());
    // This arg() call fills both %1 markers with the table name and leaves %2 open. The branches
    // below fill it with a second arg(), so version 3 would end as "VALUES (3);".
    const QString versionTable =
        u"CREATE TABLE %1 (version integer NOT NULL); INSERT INTO %1 VALUES (%2);"_s.arg(
            QLatin1String(ServerSchema::kVersionTable));
    // "empty" and "missing" have no branch and leave the database untouched. "unreadable" differs
    // from "current" just by the absent GRANT, so the scratch role sees that the table exists but
    // may not read it.
    if (database == u"current"_s)
        prepare = versionTable.arg(ServerSchema::kVersion) + grantVersion;
    else if (database == u"newer"_s)
        prepare = versionTable.arg(ServerSchema::kVersion + 1) + grantVersion;
    else if (database == u"unreadable"_s)
        prepare = versionTable.arg(ServerSchema::kVersion);
    else if (database == u"foreign"_s)
        prepare = u"CREATE TABLE customers (id integer);"_s;
    else if (database == u"closed"_s)
        prepare = versionTable.arg(ServerSchema::kVersion) + grantVersion;
    if (!prepare.isEmpty()) {
        const QString error = TestPostgres::exec(scratch.connection(), prepare);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    if (database == u"closed"_s) {
        // PostgreSQL lets PUBLIC connect to a new database by default, and the scratch role has no
        // other right to enter. The version table is already in place and readable, so the refusal
        // can come from the connect right alone.
        const QString error = TestPostgres::exec(
            TestPostgres::connection(), u"REVOKE CONNECT ON DATABASE %1 FROM PUBLIC"_s.arg(scratch.name()));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // The suffix yields a name for which no database was created.
    const QString databaseName = database == u"missing"_s ? scratch.name() + u"_missing"_s : scratch.name();
    const QString connection = u"host=%1 port=%2 dbname=%3 user=%4"_s.arg(
        TestPostgres::option(u"host"_s), port.isEmpty() ? TestPostgres::option(u"port"_s) : port,
        databaseName, role.name());
    // Stays null for "none", so that no password is passed on.
    QString typed;
    if (password == u"right"_s)
        typed = role.password();
    else if (password == u"wrong"_s)
        typed = u"wrong-"_s + role.password();

    const ServerConnectionResult found = testServerConnection(connection, typed, 5);
    QVERIFY2(found.kind == kind, qPrintable(found.message));
    QCOMPARE(found.schemaVersion, schemaVersion);
    // An empty database is as usable as one with the current schema; any other outcome is not.
    QCOMPARE(found.usable(), kind == Kind::Ok || kind == Kind::EmptyDatabase);
    QVERIFY(!found.message.isEmpty());
    QVERIFY(found.message.endsWith(u'。'));
    // The wrong password contains the right one after "wrong-", so this check also catches a
    // message that repeats what was typed.
    QVERIFY2(!found.message.contains(role.password()), qPrintable(found.message));
    // Turns the placeholder of the data row into the real name; any other text is searched for as
    // it stands. "server" needs a port in the row, as in "wrong port", where the message must
    // contain the host followed by ":1".
    QString expectedName = named;
    if (named == u"db"_s)
        expectedName = databaseName;
    else if (named == u"user"_s)
        expectedName = role.name();
    else if (named == u"server"_s)
        expectedName = TestPostgres::option(u"host"_s) + u':' + port;
    QVERIFY2(found.message.contains(expectedName), qPrintable(found.message));
}

void TestServerConnection::passwordFromThePasswordFile()
{
    OMBARO_REQUIRE_TEST_PG();
    TestPostgres::ScratchRole role;
    QVERIFY2(role.error().isEmpty(), qPrintable(role.error()));
    TestPostgres::ScratchDatabase scratch;
    QVERIFY2(scratch.error().isEmpty(), qPrintable(scratch.error()));

    // As a saved setting is used: no password in the connection, libpq finds it in the file.
    const QString connection = u"host=%1 port=%2 dbname=%3 user=%4"_s.arg(
        TestPostgres::option(u"host"_s), TestPostgres::option(u"port"_s), scratch.name(), role.name());
    // Shows first that the role cannot enter without a password, so the success further down must
    // come from the file.
    QCOMPARE(testServerConnection(connection).kind, Kind::AuthenticationFailed);

    // The path that PGPASSFILE has named since initTestCase(); libpq reads it at the next
    // connection attempt.
    QFile file(m_home.filePath(u"no-pgpass"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The fields are host, port, database, user and password. The wildcards leave the user as the
    // only condition.
    file.write("*:*:*:" + role.name().toUtf8() + ':' + role.password().toUtf8() + '\n');
    file.close();
    // On Unix, libpq ignores a password file that group or others can access.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    const ServerConnectionResult found = testServerConnection(connection);
    // Removed before the result is checked, because a failing QVERIFY2 returns at once and would
    // leave the file for the tests that follow.
    QFile::remove(file.fileName());
    QVERIFY2(found.kind == Kind::EmptyDatabase, qPrintable(found.message));
}

void TestServerConnection::uriAndQuotedValues()
{
    OMBARO_REQUIRE_TEST_PG();
    TestPostgres::ScratchRole role;
    QVERIFY2(role.error().isEmpty(), qPrintable(role.error()));
    TestPostgres::ScratchDatabase scratch;
    QVERIFY2(scratch.error().isEmpty(), qPrintable(scratch.error()));

    const QString socket = TestPostgres::option(u"host"_s);
    // The host goes in as a query parameter and percent-encoded, since a socket directory contains
    // slashes. All values must be passed in one arg() call: "/tmp" becomes "%2Ftmp", and a chained
    // arg() would take that "%2" for a place marker.
    const QString uri = u"postgresql://%1@/%2?host=%3&port=%4"_s.arg(
        role.name(), scratch.name(), QString::fromUtf8(QUrl::toPercentEncoding(socket)),
        TestPostgres::option(u"port"_s));
    ServerConnectionResult found = testServerConnection(uri, role.password());
    QVERIFY2(found.kind == Kind::EmptyDatabase, qPrintable(found.message));

    // The keyword form allows quoted values and spaces around '=', and both must lead to the same
    // result as the URI.
    const QString quoted = u"host='%1' port = %2 dbname='%3' user='%4'"_s.arg(
        socket, TestPostgres::option(u"port"_s), scratch.name(), role.name());
    found = testServerConnection(quoted, role.password());
    QVERIFY2(found.kind == Kind::EmptyDatabase, qPrintable(found.message));
}

// The first four strings fail while being parsed, before any connection is tried. The last two are
// well formed and fail on connecting; a host that starts with a slash names a Unix socket
// directory.
void TestServerConnection::withoutServer_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<Kind>("kind");

    QTest::newRow("missing =") << u"host=127.0.0.1 port"_s << Kind::InvalidConnection;
    QTest::newRow("unknown keyword") << u"host=127.0.0.1 colour=blue"_s << Kind::InvalidConnection;
    QTest::newRow("unterminated quote") << u"host='127.0.0.1"_s << Kind::InvalidConnection;
    QTest::newRow("bad uri") << u"postgresql://[::1/x"_s << Kind::InvalidConnection;
    QTest::newRow("closed tcp port") << u"host=127.0.0.1 port=1 dbname=x user=y"_s << Kind::Unreachable;
    QTest::newRow("no socket") << u"host=/nonexistent port=5432 dbname=x user=y"_s << Kind::Unreachable;
}

void TestServerConnection::withoutServer()
{
    QFETCH(QString, connection);
    QFETCH(Kind, kind);

    const ServerConnectionResult found = testServerConnection(connection, u"s3cret"_s, 2);
    QVERIFY2(found.kind == kind, qPrintable(found.message));
    // A password is passed in each case, so neither a parse error nor a connection error may quote
    // it in the message.
    QVERIFY(!found.message.contains(u"s3cret"_s));
    QVERIFY(!found.usable());
}

QTEST_GUILESS_MAIN(TestServerConnection)
#include "TestServerConnection.moc"
