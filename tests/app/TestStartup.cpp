/*
 * Checks what happens at program start: choosing the edition from the program name, seeding its
 * folders, creating the databases and answering a command line. Most tests build a small program
 * folder, call prepareFolders() and then prepareDatabases() on an AppEnvironment, and inspect the
 * files. Calling these again on the same object stands for a second start, which must respect what
 * the user changed or removed. The --check and command-line tests run the built programs as child
 * processes instead, and these inherit the data folder that init() puts in OMBARO_APPDATA.
 */
#include "app/AppEnvironment.h"
#include "base/Edition.h"
#include "base/FileSystem.h"
#include "store/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Creates missing parent folders and replaces earlier content. A failed QVERIFY here marks the
// test as failed but returns only from this helper, so the calling test runs on. The file is
// closed on return, so its bytes can be read back at once.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty file; compare with
// non-empty content where existence matters.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void editionFromProgramName_data();
    void editionFromProgramName();
    void seedsFoldersOnceAndNeverOverwrites();
    void renamesOldAddressList();
    void editionsShareTheDatabaseFolder();
    void folderThatCannotBeCreatedIsReported_data();
    void folderThatCannotBeCreatedIsReported();
    void createsDatabasesWithSeedSenders();
    void zipDirectoryCopiedOrReportedMissing();
    void damagedDatabaseIsReportedAndLeftAlone();
    void checkReportsEachEdition_data();
    void checkReportsEachEdition();
    void checkFailsOnUnwritableFolder();
    void commandLineMistakesNeedNoDisplay_data();
    void commandLineMistakesNeedNoDisplay();
    void copyReplacesFilesButNeverLosesOne();
    void seedingGoesOnPastAnUnreadableFile();

private:
    // A small installation: the program folder's seed folders.
    QString makeProgramFolder(bool withZip = true);

    // Replaced by init() before each test and data row, which deletes the folder of the previous
    // one.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestStartup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("OMBARO_APPDATA", m_dir->filePath(u"appdata"_s).toUtf8());
}

// Lays out style, conf and databaseXe2 below a folder named program. There is no ini folder among
// them, so a test that finds one in the work folder knows it was created and not copied.
QString TestStartup::makeProgramFolder(bool withZip)
{
    const QString program = m_dir->filePath(u"program"_s);
    writeFile(program + u"/style/miroha.sle"_s, "header;Ver1.1;0;0;0;0;401;100;\r\n");
    writeFile(program + u"/style/logo.png"_s, "png");
    writeFile(program + u"/conf/seed.conf"_s, "[Version]=1.00\r\n");
    writeFile(program + u"/databaseXe2/readme.txt"_s, "seed");
    if (withZip) {
        // The table has no rows. A directory without postal codes still counts as present, which
        // is all these tests need.
        SqliteDatabase zip(program + u"/databaseXe2/zipcode.db3"_s);
        zip.exec(u"CREATE TABLE ZIPCODE (ZIP_CODE TEXT, AREA TEXT, CITY TEXT, LOCATION TEXT)"_s);
    }
    return program;
}

void TestStartup::editionFromProgramName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<EditionCode>("code");
    QTest::addColumn<QString>("folder");
    QTest::newRow("senbaru") << u"senbaru_xe2"_s << EditionCode::Senbaru << u"senbaru_xe2"_s;
    QTest::newRow("miroha") << u"miroha_xe2"_s << EditionCode::Miroha << u"miroha_xe2"_s;
    QTest::newRow("dokari") << u"dokari_xe2"_s << EditionCode::Dokari << u"dokari_xe2"_s;
    QTest::newRow("tegiru") << u"tegiru_xe2"_s << EditionCode::Tegiru << u"tegiru_xe2"_s;
    QTest::newRow("wanoke") << u"wanoke_xe2"_s << EditionCode::Wanoke << u"wanoke_xe2"_s;
    QTest::newRow("izumaro") << u"izumaro_xe2"_s << EditionCode::Izumaro << u"izumaro_xe2"_s;
    // The name is matched with case, and whatever does not match falls back to Senbaru. Dokari_xe2
    // therefore works in senbaru_xe2, not in a folder spelled like the name given.
    QTest::newRow("capital letter") << u"Dokari_xe2"_s << EditionCode::Senbaru << u"senbaru_xe2"_s;
    QTest::newRow("other name") << u"ombaro"_s << EditionCode::Senbaru << u"senbaru_xe2"_s;
#ifdef Q_OS_WIN
    // Only Windows strips the .exe suffix. Elsewhere it is part of the name, so the same text
    // falls back to Senbaru.
    QTest::newRow("with exe") << u"wanoke_xe2.exe"_s << EditionCode::Wanoke << u"wanoke_xe2"_s;
#else
    QTest::newRow("exe is another name here")
        << u"wanoke_xe2.exe"_s << EditionCode::Senbaru << u"senbaru_xe2"_s;
#endif
}

void TestStartup::editionFromProgramName()
{
    QFETCH(QString, name);
    QFETCH(EditionCode, code);
    QFETCH(QString, folder);
    QCOMPARE(Edition::codeFromProgramFileName(name), code);
    // No folder is prepared here: the paths follow from the name and OMBARO_APPDATA alone. The
    // work folder ends in the edition's folder name, while the database folder is the same for
    // each row.
    const AppEnvironment env(name, m_dir->path());
    QCOMPARE(env.editionCode(), code);
    QCOMPARE(env.workFolder(), m_dir->filePath(u"appdata/ombaro/"_s + folder));
    QCOMPARE(env.databaseFolder(), m_dir->filePath(u"appdata/ombaro/database"_s));
}

void TestStartup::seedsFoldersOnceAndNeverOverwrites()
{
    const QString program = makeProgramFolder();
    AppEnvironment env(u"miroha_xe2"_s, program);
    QString error;
    QVERIFY2(env.prepareFolders(&error), qPrintable(error));
    // The program folder has no ini seeds, yet the folder must exist after the first start.
    QVERIFY(QFileInfo(env.iniFolder()).isDir());
    QCOMPARE(readFile(env.styleFolder() + u"/miroha.sle"_s),
             QByteArray("header;Ver1.1;0;0;0;0;401;100;\r\n"));
    QVERIFY(QFile::exists(env.confFolder() + u"/seed.conf"_s));
    QVERIFY(QFile::exists(env.databaseFolder() + u"/zipcode.db3"_s));

    // The user changes a layout, deletes a seed file and empties conf: a second start
    // restores nothing into existing folders.
    writeFile(env.styleFolder() + u"/miroha.sle"_s, "mine");
    QFile::remove(env.styleFolder() + u"/logo.png"_s);
    QFile::remove(env.confFolder() + u"/seed.conf"_s);
    // What counts is whether the folder exists, not which files it holds. If missing files were
    // filled in one by one, logo.png and seed.conf would come back here.
    QVERIFY(env.prepareFolders(&error));
    QCOMPARE(readFile(env.styleFolder() + u"/miroha.sle"_s), QByteArray("mine"));
    QVERIFY(!QFile::exists(env.styleFolder() + u"/logo.png"_s));
    QVERIFY(!QFile::exists(env.confFolder() + u"/seed.conf"_s));

    // A deleted style folder is seeded again.
    QVERIFY(QDir(env.styleFolder()).removeRecursively());
    QVERIFY(env.prepareFolders(&error));
    QVERIFY(QFile::exists(env.styleFolder() + u"/logo.png"_s));
}

void TestStartup::renamesOldAddressList()
{
    const QString program = makeProgramFolder();
    AppEnvironment env(u"tegiru_xe2"_s, program);
    // This creates conf before the first start, so conf counts as existing and is not seeded; the
    // rename has to work in such a folder too.
    writeFile(env.confFolder() + u"/addresslist.dat"_s, "old");
    QString error;
    QVERIFY(env.prepareFolders(&error));
    QCOMPARE(readFile(env.confFolder() + u"/addresslist.lst"_s), QByteArray("old"));
    QVERIFY(!QFile::exists(env.confFolder() + u"/addresslist.dat"_s));

    // With both present nothing moves.
    writeFile(env.confFolder() + u"/addresslist.dat"_s, "second");
    // Renaming now would destroy the newer list, so addresslist.lst keeps "old" and the .dat file
    // stays beside it.
    QVERIFY(env.prepareFolders(&error));
    QCOMPARE(readFile(env.confFolder() + u"/addresslist.lst"_s), QByteArray("old"));
    QVERIFY(QFile::exists(env.confFolder() + u"/addresslist.dat"_s));
}

void TestStartup::editionsShareTheDatabaseFolder()
{
    const QString program = makeProgramFolder();
    AppEnvironment first(u"miroha_xe2"_s, program);
    AppEnvironment second(u"dokari_xe2"_s, program);
    QString error;
    QVERIFY(first.prepareFolders(&error));
    // The second edition finds the shared database folder already made by the first and must
    // accept it as it is.
    QVERIFY(second.prepareFolders(&error));
    QVERIFY(first.workFolder() != second.workFolder());
    QCOMPARE(first.databaseFolder(), second.databaseFolder());
}

void TestStartup::folderThatCannotBeCreatedIsReported_data()
{
    QTest::addColumn<QString>("folder");
    // An empty name stands for the work folder itself; the other rows block one folder inside it.
    QTest::newRow("working folder") << QString();
    QTest::newRow("style") << u"style"_s;
    QTest::newRow("conf") << u"conf"_s;
    QTest::newRow("ini") << u"ini"_s;
}

void TestStartup::folderThatCannotBeCreatedIsReported()
{
    QFETCH(QString, folder);
    const QString program = makeProgramFolder();
    // A file where a folder of the edition should be.
    AppEnvironment env(u"wanoke_xe2"_s, program);
    // For the style row this gives .../wanoke_xe2/style, and a plain file there keeps a folder of
    // that name from being made.
    const QString path = folder.isEmpty() ? env.workFolder() : env.workFolder() + u'/' + folder;
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    writeFile(path, "in the way");
    QString error;
    QVERIFY(!env.prepareFolders(&error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY(error.contains(u"作成できません"_s));
    // The obstacle may be something the user put there, so a failed start must not remove or
    // overwrite it.
    QCOMPARE(readFile(path), QByteArray("in the way"));
}

void TestStartup::createsDatabasesWithSeedSenders()
{
    const QString program = makeProgramFolder();
    AppEnvironment env(u"miroha_xe2"_s, program);
    QString error;
    QVERIFY(env.prepareFolders(&error));
    AppEnvironment::DatabaseState state;
    // The database files go into the folder that prepareFolders() has made, so the two calls keep
    // this order.
    QVERIFY2(env.prepareDatabases(&state, &error), qPrintable(error));
    QVERIFY(!state.zipDirectoryMissing);

    // Opens the file on its own connection, so the checks see what was really stored. Values come
    // back as text, which is why the ids and counts are compared with strings.
    SqliteDatabase address(env.store().addressPath());
    QCOMPARE(
        address.rows(u"SELECT ID, NAMAE1 FROM company ORDER BY ID"_s),
        (QList<QStringList>{
            {u"1"_s, u"会社名1"_s}, {u"2"_s, u"会社名2"_s}, {u"3"_s, u"会社名3"_s}, {u"4"_s, u"会社名4"_s}}));
    QCOMPARE(address.scalar(u"SELECT count(*) FROM address"_s), u"0"_s);
    // The company counter is the first row of the sequence table.
    QCOMPARE(address.scalar(u"SELECT name FROM sqlite_sequence"_s), u"company"_s);

    SqliteDatabase members(env.store().membersPath());
    for (const QString &table : {u"memberitem"_s, u"sender"_s, u"items"_s, u"ordersheet"_s, u"orderitem"_s}) {
        QVERIFY2(members.hasTable(table), qPrintable(table));
        QCOMPARE(members.scalar(u"SELECT count(*) FROM "_s + table), u"0"_s);
    }

    // A second start alters nothing: a removed table stays removed, rows stay.
    members.exec(u"DROP TABLE memberitem"_s);
    address.exec(u"DELETE FROM company WHERE ID = 4"_s);
    QVERIFY(env.prepareDatabases(&state, &error));
    QVERIFY(!members.hasTable(u"memberitem"_s));
    QCOMPARE(address.scalar(u"SELECT count(*) FROM company"_s), u"3"_s);
}

void TestStartup::zipDirectoryCopiedOrReportedMissing()
{
    const QString program = makeProgramFolder();
    AppEnvironment env(u"miroha_xe2"_s, program);
    QString error;
    QVERIFY(env.prepareFolders(&error));
    AppEnvironment::DatabaseState state;

    // Missing in the database folder, present in the installation: copied, nothing reported.
    QVERIFY(QFile::remove(env.store().postalPath()));
    QVERIFY(env.prepareDatabases(&state, &error));
    QVERIFY(!state.zipDirectoryMissing);
    QVERIFY(QFile::exists(env.store().postalPath()));

    // Missing in both: reported, start-up goes on and creates the other files.
    QVERIFY(QFile::remove(env.store().postalPath()));
    QVERIFY(QFile::remove(program + u"/databaseXe2/zipcode.db3"_s));
    // The address database is removed as well, so finding it afterwards proves that start-up went
    // on past the missing directory.
    QVERIFY(QFile::remove(env.store().addressPath()));
    QVERIFY(env.prepareDatabases(&state, &error));
    QVERIFY(state.zipDirectoryMissing);
    // An empty problem text tells a directory that is merely absent from one that is damaged;
    // zipDirectoryMissing is set in both cases.
    QVERIFY(state.zipDirectoryProblem.isEmpty());
    QVERIFY(QFile::exists(env.store().addressPath()));
    QVERIFY(!QFile::exists(env.store().postalPath()));

    // Damaged: reported with its name and left alone, and start-up still goes on, since only
    // postal-code lookups need it.
    const QByteArray garbage = QByteArray("not a postal-code directory\n").repeated(40);
    writeFile(env.store().postalPath(), garbage);
    QVERIFY(QFile::remove(env.store().membersPath()));
    QVERIFY2(env.prepareDatabases(&state, &error), qPrintable(error));
    QVERIFY(state.zipDirectoryMissing);
    QVERIFY2(state.zipDirectoryProblem.contains(QDir::toNativeSeparators(env.store().postalPath())),
             qPrintable(state.zipDirectoryProblem));
    QVERIFY(QFile::exists(env.store().membersPath()));
    QCOMPARE(readFile(env.store().postalPath()), garbage);
}

void TestStartup::damagedDatabaseIsReportedAndLeftAlone()
{
    const QString program = makeProgramFolder();
    AppEnvironment env(u"miroha_xe2"_s, program);
    QString error;
    QVERIFY(env.prepareFolders(&error));
    const QByteArray garbage = QByteArray("this is not a database file, but a spreadsheet\n").repeated(40);
    writeFile(env.store().membersPath(), garbage);
    AppEnvironment::DatabaseState state;
    // Unlike the postal-code directory, the members database is essential, so damage to it makes
    // the whole call fail.
    QVERIFY(!env.prepareDatabases(&state, &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(env.store().membersPath())), qPrintable(error));
    QCOMPARE(readFile(env.store().membersPath()), garbage);
    // SQLite keeps its rollback journal under this name. One left behind would mean that a write
    // to the damaged file had been started.
    QVERIFY(!QFile::exists(env.store().membersPath() + u"-journal"_s));
}

void TestStartup::checkReportsEachEdition_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<EditionCode>("code");
    for (const EditionInfo &edition : Edition::all())
        QTest::newRow(qPrintable(edition.programName)) << edition.programName << edition.code;
    // Expects Senbaru's number although a Dokari edition exists, since the capital letter makes it
    // an unknown name.
    QTest::newRow("Dokari_xe2") << u"Dokari_xe2"_s << EditionCode::Senbaru;
}

void TestStartup::checkReportsEachEdition()
{
    QFETCH(QString, name);
    QFETCH(EditionCode, code);
    // The program as a user would have it: started through a link carrying the edition's name.
    const QString link = m_dir->filePath(name);
    // Each row links to the same senbaru_xe2 program, so a different edition number in the output
    // can come only from the name of the link.
    QVERIFY(QFile::link(QStringLiteral(OMBARO_PROGRAM_DIR "/senbaru_xe2"), link));
    QProcess process;
    process.start(link, {u"--check"_s});
    // Waits up to 60 seconds; the result is also false if the program could not be started, so the
    // checks below do not run on empty output.
    QVERIFY(process.waitForFinished(60000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(out.contains(u"edition: %1\n"_s.arg(toInt(code))), qPrintable(out));
    // The data folder is fresh, so the counts are those of new databases: the four seed senders
    // and nothing else.
    QVERIFY(out.contains(u"senders: 4\n"_s));
    QVERIFY(out.contains(u"recipients: 0\n"_s));
    QVERIFY(out.contains(u"history records: 0\n"_s));
    QVERIFY(out.contains(u"postal codes: present"_s));
    QVERIFY(out.contains(u"database folder: "_s +
                         QDir::toNativeSeparators(m_dir->filePath(u"appdata/ombaro/database"_s))));
}

void TestStartup::checkFailsOnUnwritableFolder()
{
    // The file takes the place of the folder above both the work and the database folder, so
    // neither can be created.
    writeFile(m_dir->filePath(u"appdata/ombaro"_s), "a file in the way");
    QProcess process;
    process.start(QStringLiteral(OMBARO_PROGRAM_DIR "/miroha_xe2"), {u"--check"_s});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // One line naming the folder (Qt may add its own warnings on other lines).
    const QStringList lines = err.split(u'\n').filter(u"データフォルダを作成できません"_s);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(QDir::toNativeSeparators(m_dir->filePath(u"appdata/ombaro"_s))),
             qPrintable(err));
}

void TestStartup::copyReplacesFilesButNeverLosesOne()
{
    const QString source = m_dir->filePath(u"factory"_s);
    const QString target = m_dir->filePath(u"user"_s);
    QVERIFY(QDir().mkpath(source + u"/sub"_s));
    writeFile(source + u"/a.sle"_s, "factory a");
    writeFile(source + u"/b.sle"_s, "factory b");
    QVERIFY(QDir().mkpath(target));
    // Longer than the nine bytes of "factory a": if the copy wrote over the file without
    // truncating it, the tail of the user's text would remain and the comparison would fail.
    writeFile(target + u"/a.sle"_s, "user a, longer than the factory file");
    writeFile(target + u"/c.sle"_s, "user c");
    QVERIFY(CopyFolderContents(source + u"/*"_s, target));
    QCOMPARE(readFile(target + u"/a.sle"_s), QByteArray("factory a"));
    QCOMPARE(readFile(target + u"/b.sle"_s), QByteArray("factory b"));
    QCOMPARE(readFile(target + u"/c.sle"_s), QByteArray("user c"));
    QVERIFY(!QFileInfo::exists(target + u"/sub"_s)); // files only

#ifdef Q_OS_LINUX
    // A source file that opens but cannot be read (even for root): the file it was to replace
    // stays as it was.
    QFile probe(u"/proc/self/mem"_s);
    // Reading starts at address 0, which is normally not mapped, so the open succeeds and the read
    // fails. Where the system behaves otherwise the case cannot be set up, and the test is
    // skipped.
    if (!probe.open(QIODevice::ReadOnly) || probe.read(1).size() == 1)
        QSKIP("no unreadable file to copy from");
    probe.close();
    writeFile(target + u"/mem"_s, "user data");
    // The source is a single path without a pattern, and the copy takes its file name, so
    // target/mem is the file at stake. An attempt that emptied the target before reading would
    // lose "user data".
    QVERIFY(!CopyFolderContents(u"/proc/self/mem"_s, target));
    QCOMPARE(readFile(target + u"/mem"_s), QByteArray("user data"));
#endif
}

void TestStartup::seedingGoesOnPastAnUnreadableFile()
{
#ifdef Q_OS_LINUX
    // A factory file that opens but cannot be read (even for root).
    QFile probe(u"/proc/self/mem"_s);
    if (!probe.open(QIODevice::ReadOnly) || probe.read(1).size() == 1)
        QSKIP("no unreadable file to copy from");
    probe.close();
    const QString program = makeProgramFolder();
    // The link lies among the style seeds, so the failure comes in the middle of seeding and not
    // before it.
    QVERIFY(QFile::link(u"/proc/self/mem"_s, program + u"/style/broken.sle"_s));
    AppEnvironment env(u"miroha_xe2"_s, program);
    QString error;
    QVERIFY2(env.prepareFolders(&error), qPrintable(error));
    // Everything else is seeded: the style folder, conf and the databases.
    QCOMPARE(readFile(env.styleFolder() + u"/miroha.sle"_s),
             QByteArray("header;Ver1.1;0;0;0;0;401;100;\r\n"));
    QVERIFY(QFile::exists(env.styleFolder() + u"/logo.png"_s));
    QVERIFY(QFile::exists(env.confFolder() + u"/seed.conf"_s));
    QVERIFY(QFile::exists(env.databaseFolder() + u"/readme.txt"_s));
    // The list names the source in the program folder, while the message for the user needs only
    // to mention the file name.
    QCOMPARE(env.unseededFiles(), QStringList{program + u"/style/broken.sle"_s});
    QVERIFY(env.unseededMessage().contains(u"broken.sle"_s));
    // Reported once: the next start finds the folders there and seeds nothing.
    QVERIFY(env.prepareFolders(&error));
    // The list describes the latest call, not all calls so far. The style folder now exists, so
    // broken.sle is not tried again.
    QVERIFY(env.unseededFiles().isEmpty());
    QVERIFY(env.unseededMessage().isEmpty());
#else
    QSKIP("needs /proc");
#endif
}

void TestStartup::commandLineMistakesNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown option") << QStringList{u"--bogus"_s} << u"不明な指定です: --bogus"_s;
    QTest::newRow("missing value") << QStringList{u"--pdf"_s} << u"--pdf の後に値がありません。"_s;
    // The message names --png, the second mode, because --check has already been accepted when it
    // is reached.
    QTest::newRow("two modes") << QStringList{u"--check"_s, u"--png"_s, u"a.png"_s}
                               << u"--png は他の動作指定と同時に使えません。"_s;
}

void TestStartup::commandLineMistakesNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    // As a shop script runs it: no display at all.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the display variables go. OMBARO_APPDATA stays in the copied environment, so the child
    // still works in the temporary folder.
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.remove(u"XDG_RUNTIME_DIR"_s);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(OMBARO_PROGRAM_DIR "/tegiru_xe2"), arguments);
    QVERIFY(process.waitForFinished(60000));
    // Checked before the exit code, which means something only after a normal exit. Qt aborts when
    // a GUI application finds no usable platform, and that would show up here.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    // The whole of standard error is compared, so even one extra warning line from Qt fails the
    // row.
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), reason + u'\n');
}

QTEST_GUILESS_MAIN(TestStartup)
#include "TestStartup.moc"
