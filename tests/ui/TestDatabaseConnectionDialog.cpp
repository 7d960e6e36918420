/*
 * Drives the database connection dialog as a user would and checks what it leaves on disk. init()
 * gives each test a new temporary folder and points the application data and the PostgreSQL
 * password file into it, so it has to run before a dialog or an AppFolders is made. The tests that
 * need a server go through runTest(), which fills the fields, presses the test button and hands
 * back the result the dialog signalled. They then look at the Save button, the setting file and
 * the password file, which together show whether an untested or failed connection can be stored.
 */
#include "settings/DatabaseConnectionSetting.h"
#include "settings/PasswordFile.h"
#include "store/ServerConnectionTest.h"
#include "ui/dialogs/DatabaseConnectionDialog.h"

#include "fixtures/TestPostgres.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// QSignalSpy keeps signal arguments as QVariant, and runTest() takes the result out again with
// value(), which needs the type known to the meta-type system.
Q_DECLARE_METATYPE(ServerConnectionResult)

class TestDatabaseConnectionDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows of one
    // test share no files either.
    void init();

    void localFilesByDefault();
    void failedTestSavesNothing_data();
    void failedTestSavesNothing();
    void serverSavedAfterPassingTest();
    void changedFieldNeedsAnotherTest();
    void backToLocalFilesKeepsTheServer();
    void missingFieldsAreNamed();

private:
    // Built anew on each call, so it is made after init() has set the environment for the running
    // test.
    AppFolders folders() const { return AppFolders(u"miroha_xe2"_s, QString::fromUtf8(OMBARO_PROGRAM_DIR)); }
    template <typename T> static T *child(QWidget *dialog, const QString &name)
    {
        T *found = dialog->findChild<T *>(name);
        // A missing control ends the whole test program, so callers can use the returned pointer
        // without a null check.
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    // Fills the server fields, presses 接続テスト and waits for its result.
    static ServerConnectionResult runTest(DatabaseConnectionDialog *dialog, const QString &port,
                                          const QString &database, const QString &user,
                                          const QString &password);
    QString pgpassPath() const { return m_folder->filePath(u"pgpass"_s); }

    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestDatabaseConnectionDialog::init()
{
    // Assigning the new folder destroys the previous QTemporaryDir, which removes its directory
    // with the files of the test before.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    qputenv("OMBARO_APPDATA", QFile::encodeName(m_folder->path()));
    // libpq reads this variable in place of the password file in the home directory, so the real
    // one of the person running the tests plays no part.
    qputenv("PGPASSFILE", QFile::encodeName(pgpassPath()));
    // The environment belongs to the whole process. A value set in the shell, or left by a test
    // that stopped at a failed check before its own qunsetenv(), would decide over the setting
    // file.
    qunsetenv("OMBARO_DATABASE");
}

ServerConnectionResult TestDatabaseConnectionDialog::runTest(DatabaseConnectionDialog *dialog,
                                                             const QString &port, const QString &database,
                                                             const QString &user, const QString &password)
{
    // The choice comes first: with local files chosen the host field and the test button are
    // disabled, and click() on a disabled button does nothing.
    child<QRadioButton>(dialog, u"ServerChoice"_s)->click();
    child<QLineEdit>(dialog, u"ServerHost"_s)->setText(TestPostgres::option(u"host"_s));
    child<QLineEdit>(dialog, u"ServerPort"_s)->setText(port);
    child<QLineEdit>(dialog, u"ServerDatabase"_s)->setText(database);
    child<QLineEdit>(dialog, u"ServerUser"_s)->setText(user);
    auto *passwordEdit = child<QLineEdit>(dialog, u"ServerPassword"_s);
    passwordEdit->clear();
    // Key clicks emit textEdited as well as textChanged, while setText() emits only the latter.
    // The field is cleared first because typed keys are added to the text already there.
    QTest::keyClicks(passwordEdit, password);
    QSignalSpy tested(dialog, &DatabaseConnectionDialog::connectionTested);
    child<QPushButton>(dialog, u"ConnectionTestButton"_s)->click();
    // wait() runs the event loop and counts only signals that arrive while it runs, so the result
    // has to come after click() has returned. Without one in 30 seconds the caller gets a
    // default-constructed result.
    if (!tested.wait(30000))
        return ServerConnectionResult();
    return tested.at(0).at(0).value<ServerConnectionResult>();
}

void TestDatabaseConnectionDialog::localFilesByDefault()
{
    // The folder from init() holds no setting file yet, so this is the state of a first start.
    DatabaseConnectionDialog dialog(folders());
    dialog.show();
    QVERIFY(child<QRadioButton>(&dialog, u"LocalFilesChoice"_s)->isChecked());
    QVERIFY(!child<QLineEdit>(&dialog, u"ServerHost"_s)->isEnabled());
    QVERIFY(!child<QPushButton>(&dialog, u"ConnectionTestButton"_s)->isEnabled());
    auto *save = child<QPushButton>(&dialog, u"SaveButton"_s);
    QVERIFY(save->isEnabled());
    save->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QString error;
    const DatabaseConnectionSetting setting = readDatabaseConnectionSetting(folders(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!setting.server);
    // Without this check the reading above would prove little, since a missing file could give the
    // local choice as well. Saving the default has to write it down.
    QVERIFY(QFile::exists(databaseConnectionSettingPath(folders())));
}

void TestDatabaseConnectionDialog::failedTestSavesNothing_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("rightPassword");
    QTest::addColumn<bool>("databaseExists");
    QTest::addColumn<ServerConnectionResult::Kind>("kind");

    // Each row breaks one thing and keeps the other two right, so the kind found can be put down
    // to that one cause. An empty port stands for the port of the test server.
    QTest::newRow("wrong port") << u"1"_s << true << true << ServerConnectionResult::Kind::Unreachable;
    QTest::newRow("wrong password") << QString() << false << true
                                    << ServerConnectionResult::Kind::AuthenticationFailed;
    QTest::newRow("missing database")
        << QString() << true << false << ServerConnectionResult::Kind::DatabaseMissing;
}

void TestDatabaseConnectionDialog::failedTestSavesNothing()
{
    QFETCH(QString, port);
    QFETCH(bool, rightPassword);
    QFETCH(bool, databaseExists);
    QFETCH(ServerConnectionResult::Kind, kind);
    OMBARO_REQUIRE_TEST_PG();
    TestPostgres::ScratchRole role;
    QVERIFY2(role.error().isEmpty(), qPrintable(role.error()));
    TestPostgres::ScratchDatabase scratch;
    QVERIFY2(scratch.error().isEmpty(), qPrintable(scratch.error()));

    DatabaseConnectionDialog dialog(folders());
    dialog.show();
    const QString password = rightPassword ? role.password() : u"wrong"_s + role.password();
    const ServerConnectionResult found =
        runTest(&dialog, port.isEmpty() ? TestPostgres::option(u"port"_s) : port,
                databaseExists ? scratch.name() : scratch.name() + u"_missing"_s, role.name(), password);
    QVERIFY2(found.kind == kind, qPrintable(found.message));
    const QString shown = child<QLabel>(&dialog, u"ConnectionTestResult"_s)->text();
    // The label holds HTML, so the message is looked for in its escaped form: a quoted name such
    // as "shop" appears there as &quot;shop&quot;.
    QVERIFY2(shown.contains(found.message.toHtmlEscaped()), qPrintable(shown));
    QVERIFY(!shown.contains(password));

    auto *save = child<QPushButton>(&dialog, u"SaveButton"_s);
    QVERIFY(!save->isEnabled());
    // Clicking the disabled button must change nothing: the dialog stays open and neither the
    // setting file nor the password file comes into being.
    save->click();
    QVERIFY(dialog.isVisible());
    QVERIFY(!QFile::exists(databaseConnectionSettingPath(folders())));
    QVERIFY(!QFile::exists(pgpassPath()));
}

void TestDatabaseConnectionDialog::serverSavedAfterPassingTest()
{
    OMBARO_REQUIRE_TEST_PG();
    TestPostgres::ScratchRole role;
    QVERIFY2(role.error().isEmpty(), qPrintable(role.error()));
    TestPostgres::ScratchDatabase scratch;
    QVERIFY2(scratch.error().isEmpty(), qPrintable(scratch.error()));
    {
        QFile other(pgpassPath());
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("# kept\nelsewhere:5432:*:someone:x\n");
    }

    DatabaseConnectionDialog dialog(folders());
    dialog.show();
    const QString port = TestPostgres::option(u"port"_s);
    const ServerConnectionResult found = runTest(&dialog, port, scratch.name(), role.name(), role.password());
    // A database without content counts as a passed test: the kind is EmptyDatabase and Save is
    // enabled all the same.
    QVERIFY2(found.kind == ServerConnectionResult::Kind::EmptyDatabase, qPrintable(found.message));
    auto *save = child<QPushButton>(&dialog, u"SaveButton"_s);
    QVERIFY(save->isEnabled());
    save->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // The setting: the server, without the password.
    QString error;
    const DatabaseConnectionSetting setting = readDatabaseConnectionSetting(folders(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(setting.server);
    QList<std::pair<QString, QString>> pairs;
    QVERIFY(splitConnection(setting.connection, &pairs));
    // The lists are compared pair by pair in order, so an extra key, such as a password, would
    // fail here too.
    const QList<std::pair<QString, QString>> expected = {{u"host"_s, TestPostgres::option(u"host"_s)},
                                                         {u"port"_s, port},
                                                         {u"dbname"_s, scratch.name()},
                                                         {u"user"_s, role.name()}};
    QCOMPARE(pairs, expected);
    // The raw bytes are searched as well, which finds the password wherever in the file it might
    // stand.
    QFile conf(databaseConnectionSettingPath(folders()));
    QVERIFY(conf.open(QIODevice::ReadOnly));
    QVERIFY(!conf.readAll().contains(role.password().toUtf8()));

    // The password: in the user's password file alone, readable by the user only, the other
    // lines kept.
    QFile pgpass(pgpassPath());
    QVERIFY(pgpass.open(QIODevice::ReadOnly));
    // The new line follows the kept ones in the form host:port:database:user:password. With host
    // h, port 5432, database d, user u and password p it reads h:5432:d:u:p.
    QCOMPARE(pgpass.readAll(), "# kept\nelsewhere:5432:*:someone:x\n" +
                                   TestPostgres::option(u"host"_s).toUtf8() + ':' + port.toUtf8() + ':' +
                                   scratch.name().toUtf8() + ':' + role.name().toUtf8() + ':' +
                                   role.password().toUtf8() + '\n');
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(pgpassPath()).constData(), &info), 0);
    // The mask drops the file type and keeps the permission bits: a regular file with mode 0100600
    // gives 0600. libpq ignores a password file that group or others can access.
    QCOMPARE(int(info.st_mode & 07777), 0600);

    // What a later start does: the saved connection gets in with the password file alone.
    const ServerConnectionResult later = testServerConnection(setting.connection);
    QVERIFY2(later.usable(), qPrintable(later.message));

    // Opened again: the saved server is shown.
    DatabaseConnectionDialog again(folders());
    QVERIFY(child<QRadioButton>(&again, u"ServerChoice"_s)->isChecked());
    QCOMPARE(child<QLineEdit>(&again, u"ServerDatabase"_s)->text(), scratch.name());
    QCOMPARE(child<QLineEdit>(&again, u"ServerUser"_s)->text(), role.name());
    QVERIFY(child<QLineEdit>(&again, u"ServerPassword"_s)->text().isEmpty());
    // The password field stays empty and Save stays off although the shown values are the saved
    // ones: a passed test counts only for the dialog it was run in.
    QVERIFY(!child<QPushButton>(&again, u"SaveButton"_s)->isEnabled());
    // Without typing the password again, the test passes through the password file.
    QSignalSpy tested(&again, &DatabaseConnectionDialog::connectionTested);
    child<QPushButton>(&again, u"ConnectionTestButton"_s)->click();
    QVERIFY(tested.wait(30000));
    QVERIFY(child<QPushButton>(&again, u"SaveButton"_s)->isEnabled());
}

void TestDatabaseConnectionDialog::changedFieldNeedsAnotherTest()
{
    OMBARO_REQUIRE_TEST_PG();
    TestPostgres::ScratchRole role;
    QVERIFY2(role.error().isEmpty(), qPrintable(role.error()));
    TestPostgres::ScratchDatabase scratch;
    QVERIFY2(scratch.error().isEmpty(), qPrintable(scratch.error()));

    DatabaseConnectionDialog dialog(folders());
    dialog.show();
    const ServerConnectionResult found =
        runTest(&dialog, TestPostgres::option(u"port"_s), scratch.name(), role.name(), role.password());
    QVERIFY2(found.usable(), qPrintable(found.message));
    auto *save = child<QPushButton>(&dialog, u"SaveButton"_s);
    QVERIFY(save->isEnabled());
    auto *database = child<QLineEdit>(&dialog, u"ServerDatabase"_s);
    // The cursor stands at the end after setText(), so a database named shop becomes shopx here
    // and shop again after the Backspace below.
    QTest::keyClick(database, Qt::Key_X);
    QVERIFY(!save->isEnabled());
    // The old message has to go as well, or it would seem to speak for the changed values.
    QVERIFY(
        !child<QLabel>(&dialog, u"ConnectionTestResult"_s)->text().contains(found.message.toHtmlEscaped()));
    QTest::keyClick(database, Qt::Key_Backspace);
    // The same values as tested again.
    QVERIFY(save->isEnabled());
    QTest::keyClicks(child<QLineEdit>(&dialog, u"ServerPassword"_s), u"x"_s);
    QVERIFY(!save->isEnabled());
}

void TestDatabaseConnectionDialog::backToLocalFilesKeepsTheServer()
{
    QString error;
    // The setting is written directly and no connection test is run, so this test needs no
    // PostgreSQL server.
    QVERIFY(writeDatabaseConnectionSetting(
        folders(), {true, u"host=pc1 dbname=ombaro user=shop sslmode=require"_s}, &error));
    DatabaseConnectionDialog dialog(folders());
    dialog.show();
    QVERIFY(child<QRadioButton>(&dialog, u"ServerChoice"_s)->isChecked());
    QCOMPARE(child<QLineEdit>(&dialog, u"ServerHost"_s)->text(), u"pc1"_s);
    // Keys without a field of their own stay in the connection.
    QCOMPARE(dialog.serverConnection(), u"host=pc1 dbname=ombaro user=shop sslmode=require"_s);
    child<QRadioButton>(&dialog, u"LocalFilesChoice"_s)->click();
    // Local files need no connection test, so Save works at once even though the server was never
    // tried.
    child<QPushButton>(&dialog, u"SaveButton"_s)->click();
    const DatabaseConnectionSetting setting = readDatabaseConnectionSetting(folders(), &error);
    QVERIFY(!setting.server);
    // The choice and the connection are stored side by side. Only the choice changes, and a later
    // return to the server finds the connection unchanged, sslmode included.
    QCOMPARE(setting.connection, u"host=pc1 dbname=ombaro user=shop sslmode=require"_s);

    // OMBARO_DATABASE decides over the file: the dialog says so.
    qputenv("OMBARO_DATABASE", "service=shop");
    // The variable is set before this dialog is constructed. The dialog need not be shown, as the
    // label's text can be read from a hidden widget.
    DatabaseConnectionDialog told(folders());
    QVERIFY(child<QLabel>(&told, u"ConnectionNotice"_s)->text().contains(u"OMBARO_DATABASE"_s));
    qunsetenv("OMBARO_DATABASE");
}

void TestDatabaseConnectionDialog::missingFieldsAreNamed()
{
    DatabaseConnectionDialog dialog(folders());
    dialog.show();
    child<QRadioButton>(&dialog, u"ServerChoice"_s)->click();
    QVERIFY(!child<QPushButton>(&dialog, u"SaveButton"_s)->isEnabled());
    // The test button stays enabled with empty fields so that pressing it can name what is
    // missing. testRunning() being false right after the click shows that no connection attempt
    // was begun.
    child<QPushButton>(&dialog, u"ConnectionTestButton"_s)->click();
    QVERIFY(!dialog.testRunning());
    QVERIFY(child<QLabel>(&dialog, u"ConnectionTestResult"_s)
                ->text()
                .contains(u"データベースを入れてください"_s));
}

// The macro creates the QApplication that widgets need. The moc include belongs below it because a
// class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestDatabaseConnectionDialog)
#include "TestDatabaseConnectionDialog.moc"
