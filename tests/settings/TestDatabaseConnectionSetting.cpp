#include "base/AppFolders.h"
#include "base/SettingsFileReader.h"
#include "settings/DatabaseConnectionSetting.h"
#include "settings/PasswordFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {
int modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}
} // namespace

class TestDatabaseConnectionSetting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void masked_data();
    void masked();

    void missingFileMeansLocalFiles();
    void environmentWins_data();
    void environmentWins();
    void writeThenRead_data();
    void writeThenRead();
    void writeRefuses_data();
    void writeRefuses();
    void damagedFile_data();
    void damagedFile();
    void refusedFile();
    void fileInTheSharedFolder();

    void splitAndJoin_data();
    void splitAndJoin();
    void passwordLine_data();
    void passwordLine();
    void passwordEntryAsLibpqLooksItUp();
    void passwordFileOwnerOnly();

private:
    AppFolders folders() const;
    void writeRaw(const QByteArray &bytes) const;

    std::unique_ptr<QTemporaryDir> m_appData;
};

void TestDatabaseConnectionSetting::init()
{
    m_appData = std::make_unique<QTemporaryDir>();
    QVERIFY(m_appData->isValid());
    qputenv("OMBARO_APPDATA", QFile::encodeName(m_appData->path()));
    qunsetenv("OMBARO_DATABASE");
}

void TestDatabaseConnectionSetting::cleanup()
{
    qunsetenv("OMBARO_DATABASE");
}

AppFolders TestDatabaseConnectionSetting::folders() const
{
    return AppFolders(u"miroha_xe2"_s, QString::fromUtf8(OMBARO_PROGRAM_DIR));
}

void TestDatabaseConnectionSetting::writeRaw(const QByteArray &bytes) const
{
    const QString path = databaseConnectionSettingPath(folders());
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestDatabaseConnectionSetting::masked_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("masked");
    QTest::addColumn<bool>("hasPassword");

    QTest::newRow("no password") << u"host=pc1 port=5432 dbname=ombaro user=shop"_s
                                 << u"host=pc1 port=5432 dbname=ombaro user=shop"_s << false;
    QTest::newRow("service") << u"service=shop"_s << u"service=shop"_s << false;
    QTest::newRow("bare value") << u"host=pc1 password=s3cret user=shop"_s
                                << u"host=pc1 password=**** user=shop"_s << true;
    QTest::newRow("last value") << u"host=pc1 password=s3cret"_s << u"host=pc1 password=****"_s << true;
    QTest::newRow("spaces around =") << u"host=pc1 password = s3cret dbname=x"_s
                                     << u"host=pc1 password = **** dbname=x"_s << true;
    QTest::newRow("quoted with space and escaped quote")
        << u"password='a b\\' c' user=shop"_s << u"password=**** user=shop"_s << true;
    QTest::newRow("quoted backslash before the end")
        << u"password='a\\\\' user=shop"_s << u"password=**** user=shop"_s << true;
    QTest::newRow("escaped space in a bare value")
        << u"password=a\\ b user=shop"_s << u"password=**** user=shop"_s << true;
    QTest::newRow("key that only ends in password")
        << u"host=pc1 mypassword=x"_s << u"host=pc1 mypassword=x"_s << false;
    QTest::newRow("password as another key's value")
        << u"user=password dbname=password"_s << u"user=password dbname=password"_s << false;
    QTest::newRow("empty password") << u"password='' host=pc1"_s << u"password=**** host=pc1"_s << true;
    QTest::newRow("upper case key") << u"PASSWORD=x host=pc1"_s << u"PASSWORD=**** host=pc1"_s << true;
    QTest::newRow("two passwords") << u"password=a host=h password=b"_s
                                   << u"password=**** host=h password=****"_s << true;
    // libpq refuses these; whatever follows the fault stays hidden.
    QTest::newRow("unterminated quote")
        << u"host=pc1 password='abc def"_s << u"host=pc1 password=****"_s << true;
    QTest::newRow("key without =") << u"host=pc1 s3cret"_s << u"host=pc1 ****"_s << true;

    QTest::newRow("uri without password")
        << u"postgresql://shop@pc1:5432/ombaro"_s << u"postgresql://shop@pc1:5432/ombaro"_s << false;
    QTest::newRow("uri user:password@") << u"postgresql://shop:s3cret@pc1:5432/ombaro"_s
                                        << u"postgresql://shop:****@pc1:5432/ombaro"_s << true;
    QTest::newRow("uri short scheme")
        << u"postgres://shop:s3cret@pc1/ombaro"_s << u"postgres://shop:****@pc1/ombaro"_s << true;
    QTest::newRow("uri percent-encoded @ in password")
        << u"postgresql://shop:a%40b@pc1/ombaro"_s << u"postgresql://shop:****@pc1/ombaro"_s << true;
    QTest::newRow("uri colon after the host is a port")
        << u"postgresql://pc1:5432/ombaro?user=a"_s << u"postgresql://pc1:5432/ombaro?user=a"_s << false;
    QTest::newRow("uri query password")
        << u"postgresql://pc1/ombaro?user=shop&password=s3cret&sslmode=require"_s
        << u"postgresql://pc1/ombaro?user=shop&password=****&sslmode=require"_s << true;
    QTest::newRow("uri encoded query key") << u"postgresql://pc1/ombaro?pass%77ord=s3cret"_s
                                           << u"postgresql://pc1/ombaro?pass%77ord=****"_s << true;
    QTest::newRow("uri both") << u"postgresql://u:p1@h/db?password=p2"_s
                              << u"postgresql://u:****@h/db?password=****"_s << true;
    QTest::newRow("empty") << QString() << QString() << false;
}

void TestDatabaseConnectionSetting::masked()
{
    QFETCH(QString, connection);
    QFETCH(QString, masked);
    QFETCH(bool, hasPassword);
    QCOMPARE(maskedConnection(connection), masked);
    QCOMPARE(connectionHasPassword(connection), hasPassword);
}

void TestDatabaseConnectionSetting::missingFileMeansLocalFiles()
{
    QString error = u"untouched"_s;
    const DatabaseConnectionSetting setting = readDatabaseConnectionSetting(folders(), &error);
    QVERIFY(!setting.server);
    QVERIFY(setting.connection.isEmpty());
    QCOMPARE(error, u"untouched"_s);

    writeRaw(QByteArray());
    QVERIFY(!readDatabaseConnectionSetting(folders(), &error).server);
    QCOMPARE(error, u"untouched"_s);
}

void TestDatabaseConnectionSetting::environmentWins_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("connection");

    // The file says server=pc1.
    QTest::newRow("server") << QByteArray("host=pc2 dbname=other") << true << u"host=pc2 dbname=other"_s;
    QTest::newRow("trimmed") << QByteArray("  service=shop \n") << true << u"service=shop"_s;
    QTest::newRow("local") << QByteArray("local") << false << QString();
    QTest::newRow("empty: the file") << QByteArray("") << true << u"host=pc1 dbname=ombaro"_s;
}

void TestDatabaseConnectionSetting::environmentWins()
{
    QFETCH(QByteArray, variable);
    QFETCH(bool, server);
    QFETCH(QString, connection);

    QString error;
    QVERIFY2(writeDatabaseConnectionSetting(folders(), {true, u"host=pc1 dbname=ombaro"_s}, &error),
             qPrintable(error));
    qputenv("OMBARO_DATABASE", variable);
    const DatabaseConnectionSetting setting = readDatabaseConnectionSetting(folders(), &error);
    QCOMPARE(setting.server, server);
    QCOMPARE(setting.connection, connection);
}

void TestDatabaseConnectionSetting::writeThenRead_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("connection");

    QTest::newRow("local") << false << QString();
    QTest::newRow("local keeps the server for later") << false << u"host=pc1 dbname=ombaro"_s;
    QTest::newRow("conninfo") << true << u"host=pc1 port=5433 dbname=ombaro user=shop"_s;
    QTest::newRow("quoted value with = and #") << true << u"host=pc1 dbname='a=b #c' user=ショップ"_s;
    QTest::newRow("uri") << true << u"postgresql://shop@pc1:5432/ombaro?sslmode=require"_s;
    QTest::newRow("service") << true << u"service=shop"_s;
}

void TestDatabaseConnectionSetting::writeThenRead()
{
    QFETCH(bool, server);
    QFETCH(QString, connection);

    QString error;
    QVERIFY2(writeDatabaseConnectionSetting(folders(), {server, connection}, &error), qPrintable(error));
    error.clear();
    const DatabaseConnectionSetting setting = readDatabaseConnectionSetting(folders(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(setting.server, server);
    QCOMPARE(setting.connection, connection);
    // Nothing but the file itself in the folder: no temporary left behind.
    QCOMPARE(QDir(QFileInfo(databaseConnectionSettingPath(folders())).path())
                 .entryList(QDir::Files | QDir::Hidden),
             QStringList{u"database.conf"_s});
}

void TestDatabaseConnectionSetting::writeRefuses_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("connection");

    QTest::newRow("password") << true << u"host=pc1 password=s3cret"_s;
    QTest::newRow("uri password") << true << u"postgresql://shop:s3cret@pc1/ombaro"_s;
    QTest::newRow("password while local") << false << u"host=pc1 password=s3cret"_s;
    QTest::newRow("server without connection") << true << u"  "_s;
    QTest::newRow("two lines") << true << u"host=pc1\nmode=local"_s;
}

void TestDatabaseConnectionSetting::writeRefuses()
{
    QFETCH(bool, server);
    QFETCH(QString, connection);

    QString error;
    QVERIFY(writeDatabaseConnectionSetting(folders(), {true, u"host=before"_s}, &error));
    QVERIFY(!writeDatabaseConnectionSetting(folders(), {server, connection}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!error.contains(u"s3cret"_s));
    // The file before stays as it was.
    const DatabaseConnectionSetting setting = readDatabaseConnectionSetting(folders());
    QVERIFY(setting.server);
    QCOMPARE(setting.connection, u"host=before"_s);
}

void TestDatabaseConnectionSetting::damagedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("named");

    QTest::newRow("unknown mode") << QByteArray("mode=cloud\nconnection=host=x\n") << u"mode=cloud"_s;
    QTest::newRow("server without connection") << QByteArray("mode=server\n") << u"空"_s;
    QTest::newRow("unknown key") << QByteArray("mode=server\nhost=pc1\n") << u"2行目"_s;
    QTest::newRow("line without =") << QByteArray("# c\n\nhunter2\n") << u"3行目"_s;
}

void TestDatabaseConnectionSetting::damagedFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);

    writeRaw(bytes);
    QString error;
    const DatabaseConnectionSetting setting = readDatabaseConnectionSetting(folders(), &error);
    QVERIFY(!setting.server);
    QVERIFY2(error.contains(named), qPrintable(error));
    QVERIFY2(error.contains(u"database.conf"_s), qPrintable(error));
    QVERIFY(!error.contains(u"hunter2"_s));
}

void TestDatabaseConnectionSetting::refusedFile()
{
    const QString path = databaseConnectionSettingPath(folders());
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    QString error;
    QVERIFY(!readDatabaseConnectionSetting(folders(), &error).server);
    QVERIFY(!error.isEmpty());
    QVERIFY(QFile::remove(path));

    writeRaw("mode=server\nconnection=host=x\n#" + QByteArray(SettingsFileReader::kSettingsCap, 'x'));
    error.clear();
    QVERIFY(!readDatabaseConnectionSetting(folders(), &error).server);
    QVERIFY(!error.isEmpty());
}

void TestDatabaseConnectionSetting::fileInTheSharedFolder()
{
    // Every edition of this computer reads the same file.
    const AppFolders other(u"dokari_xe2"_s, QString::fromUtf8(OMBARO_PROGRAM_DIR));
    QCOMPARE(databaseConnectionSettingPath(other), databaseConnectionSettingPath(folders()));
    QCOMPARE(databaseConnectionSettingPath(folders()), m_appData->path() + u"/ombaro/conf/database.conf"_s);
    QCOMPARE(QFileInfo(folders().databaseFolder()).path(), folders().sharedFolder());
}

void TestDatabaseConnectionSetting::splitAndJoin_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<bool>("splits");
    QTest::addColumn<QStringList>("pairs"); // key, value, key, value ...

    QTest::newRow("plain") << u"host=pc1 port=5432"_s << true
                           << QStringList{u"host"_s, u"pc1"_s, u"port"_s, u"5432"_s};
    QTest::newRow("quoted") << u"dbname='a b' user='it\\'s' x = '' "_s << true
                            << QStringList{u"dbname"_s, u"a b"_s, u"user"_s, u"it's"_s, u"x"_s, QString()};
    QTest::newRow("backslashes") << u"host=a\\\\b"_s << true << QStringList{u"host"_s, u"a\\b"_s};
    QTest::newRow("uri") << u"postgresql://pc1/db"_s << false << QStringList();
    QTest::newRow("broken") << u"host=pc1 port"_s << false << QStringList();
}

void TestDatabaseConnectionSetting::splitAndJoin()
{
    QFETCH(QString, connection);
    QFETCH(bool, splits);
    QFETCH(QStringList, pairs);

    QList<std::pair<QString, QString>> split;
    QCOMPARE(splitConnection(connection, &split), splits);
    if (!splits)
        return;
    QStringList flat;
    for (const auto &[key, value] : split)
        flat << key << value;
    QCOMPARE(flat, pairs);
    // Joined and split again: the same values.
    QList<std::pair<QString, QString>> again;
    QVERIFY(splitConnection(joinConnection(split), &again));
    QCOMPARE(again, split);
}

void TestDatabaseConnectionSetting::passwordLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("after");

    // The entry is pc1:5432:ombaro:shop.
    QTest::newRow("new file") << QByteArray() << u"pw"_s << QByteArray("pc1:5432:ombaro:shop:pw\n");
    QTest::newRow("appended, others kept")
        << QByteArray("# mine\nother:5432:*:me:x\n") << u"pw"_s
        << QByteArray("# mine\nother:5432:*:me:x\npc1:5432:ombaro:shop:pw\n");
    QTest::newRow("same line replaced in place")
        << QByteArray("a:1:b:c:d\npc1:5432:ombaro:shop:old\nz:1:b:c:d") << u"new"_s
        << QByteArray("a:1:b:c:d\npc1:5432:ombaro:shop:new\nz:1:b:c:d\n");
    QTest::newRow("before a wildcard line that would hide it")
        << QByteArray("*:*:*:shop:old\npc1:5432:ombaro:shop:older\n") << u"new"_s
        << QByteArray("pc1:5432:ombaro:shop:new\n*:*:*:shop:old\n");
    QTest::newRow("colon and backslash escaped")
        << QByteArray() << u"a:b\\c"_s << QByteArray("pc1:5432:ombaro:shop:a\\:b\\\\c\n");
    QTest::newRow("escaped line of another user kept")
        << QByteArray("pc1:5432:ombaro:sh\\:op:x\r\n") << u"pw"_s
        << QByteArray("pc1:5432:ombaro:sh\\:op:x\r\npc1:5432:ombaro:shop:pw\n");
}

void TestDatabaseConnectionSetting::passwordLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, password);
    QFETCH(QByteArray, after);

    const PasswordFileEntry entry =
        PasswordFileEntry::forConnection(u"pc1"_s, u"5432"_s, u"ombaro"_s, u"shop"_s);
    QCOMPARE(PasswordFile::withPassword(before, entry, password), after);
}

void TestDatabaseConnectionSetting::passwordEntryAsLibpqLooksItUp()
{
    PasswordFileEntry entry =
        PasswordFileEntry::forConnection(u"/run/postgresql"_s, QString(), QString(), u"shop"_s);
    QCOMPARE(entry.host, u"localhost"_s);
    QCOMPARE(entry.port, u"5432"_s);
    QCOMPARE(entry.database, u"shop"_s);
    entry = PasswordFileEntry::forConnection(QString(), u"5433"_s, u"db"_s, u"u"_s);
    QCOMPARE(entry.host, u"localhost"_s);
    QCOMPARE(entry.port, u"5433"_s);
}

void TestDatabaseConnectionSetting::passwordFileOwnerOnly()
{
    const QString path = m_appData->filePath(u"pgpass"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep:1:2:3:4\n");
    }
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                            QFile::ReadOther));
    const PasswordFileEntry entry = PasswordFileEntry::forConnection(u"pc1"_s, QString(), u"db"_s, u"u"_s);
    QString error;
    QVERIFY2(PasswordFile::store(path, entry, u"s3cret"_s, &error), qPrintable(error));
    QCOMPARE(modeOf(path), 0600);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep:1:2:3:4\npc1:5432:db:u:s3cret\n"));

    // A new file is the user's alone from the start.
    const QString fresh = m_appData->filePath(u"fresh-pgpass"_s);
    QVERIFY2(PasswordFile::store(fresh, entry, u"s3cret"_s, &error), qPrintable(error));
    QCOMPARE(modeOf(fresh), 0600);

    QVERIFY(!PasswordFile::store(fresh, entry, u"two\nlines"_s, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!error.contains(u"two"_s));
}

QTEST_GUILESS_MAIN(TestDatabaseConnectionSetting)
#include "TestDatabaseConnectionSetting.moc"
