/*
 * Checks that an output file shows up in its folder only once it is committed, and that a
 * cancelled, dropped or failed write leaves an earlier file as it was. The tests work on raw byte
 * paths, many of them not UTF-8, and look at the folder through system calls and byte helpers,
 * since a QString could not carry such names. Each run gets a fresh folder holding nothing but
 * what the test puts there, so a listing of it also exposes leftover temporary files. The same
 * folder serves to check the program's own text files and the reaching of a folder by its bytes.
 */
#include "base/CodePage932File.h"
#include "base/HeldPath.h"
#include "base/OutputFile.h"
#include "fixtures/RawFiles.h"
#include "fixtures/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Files that appear only complete, under exactly the bytes of their names.
class TestOutputFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void appearsOnlyWhenCommitted_data();
    void appearsOnlyWhenCommitted();
    void replacesAnEarlierFileOnlyOnCommit();
    void followsALink();
    void refusals_data();
    void refusals();
    void writeErrorLeavesNothing();
    void ownFilesAreNeverWrittenThroughLinks_data();
    void ownFilesAreNeverWrittenThroughLinks();
    void heldPathReachesAFolderByItsBytes();

private:
    // Kept as bytes, because names that are not UTF-8 are appended to it. It lies inside m_dir and
    // is set anew by init() for each test function and data row.
    QByteArray m_folder;
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

using RawFiles::entries;

// A failed QVERIFY returns from this helper only; the calling test is marked as failed but runs
// on.
void put(const QByteArray &path, const QByteArray &bytes)
{
    QVERIFY(RawFiles::write(path, bytes));
}

} // namespace

void TestOutputFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The tests use a subfolder, so that it can be removed on its own before the temporary
    // directory goes.
    m_folder = QFile::encodeName(m_dir->path()) + "/out";
    QVERIFY(::mkdir(m_folder.constData(), 0755) == 0);
}

void TestOutputFile::cleanup()
{
    // Qt cannot name what is not UTF-8, so it could not remove it either.
    QProcess::execute(u"rm"_s, {u"-rf"_s, QFile::decodeName(m_folder)});
    // The subfolder with its odd names is gone by now, so QTemporaryDir has only ordinary content
    // left to remove.
    m_dir.reset();
}

void TestOutputFile::appearsOnlyWhenCommitted_data()
{
    QTest::addColumn<QByteArray>("name");
    // The byte 0xFF does not occur in UTF-8, so a name that went through a QString on the way
    // would not reach the disk as given.
    QTest::newRow("byte 0xFF") << QByteArray("a\xff.pdf");
    QTest::newRow("Shift_JIS") << QByteArray("\x93\x60\x95\x5b.csv");
    QTest::newRow("Japanese UTF-8") << u"伝票.pdf"_s.toUtf8();
    QTest::newRow("plain") << QByteArray("out.png");
}

void TestOutputFile::appearsOnlyWhenCommitted()
{
    QFETCH(QByteArray, name);
    OutputFile file(SystemPath::fromBytes(m_folder + '/' + name));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(QByteArray(300 * 1024, 'x')), qint64(300 * 1024));
    QCOMPARE(file.write("end"), qint64(3));
    // The size counts all bytes taken so far, 307200 + 3 = 307203, although nothing has been
    // committed.
    QCOMPARE(file.size(), qint64(300 * 1024 + 3));
    // The listing must be empty, so a temporary file with a visible name in this folder would fail
    // here just as the final name would.
    QCOMPARE(entries(m_folder), QList<QByteArray>());
    QVERIFY2(file.commit(), qPrintable(file.errorString()));
    QCOMPARE(entries(m_folder), QList<QByteArray>{name});
    QCOMPARE(RawFiles::read(m_folder + '/' + name), QByteArray(300 * 1024, 'x') + "end");
}

void TestOutputFile::replacesAnEarlierFileOnlyOnCommit()
{
    const QByteArray path = m_folder + "/\xff.csv";
    put(path, "earlier");
    // An unusual mode, so that the last check can tell a mode taken over from the earlier file
    // from a default one.
    QVERIFY(::chmod(path.constData(), 0600) == 0);
    {
        OutputFile cancelled(SystemPath::fromBytes(path));
        QVERIFY(cancelled.open(QIODevice::WriteOnly));
        cancelled.write("never");
        cancelled.cancelWriting();
    }
    {
        // Neither committed nor cancelled: leaving the scope has to discard the text just as
        // cancelWriting() does above.
        OutputFile dropped(SystemPath::fromBytes(path));
        QVERIFY(dropped.open(QIODevice::WriteOnly));
        dropped.write("never either");
    }
    QCOMPARE(RawFiles::read(path), QByteArray("earlier"));
    OutputFile file(SystemPath::fromBytes(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("new");
    QVERIFY2(file.commit(), qPrintable(file.errorString()));
    QCOMPARE(RawFiles::read(path), QByteArray("new"));
    // Three writers have been at this path, and none may leave a second entry behind.
    QCOMPARE(entries(m_folder), QList<QByteArray>{"\xff.csv"});
    struct stat info;
    QVERIFY(::stat(path.constData(), &info) == 0);
    // The mask drops the file type and keeps the permission bits. The replacement must have the
    // 0600 of the file it replaced.
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
}

void TestOutputFile::followsALink()
{
    const QByteArray target = m_folder + "/\xfe-target.pdf";
    const QByteArray link = m_folder + "/\xfe-link.pdf";
    put(target, "earlier");
    // The link holds a bare file name, which the system resolves from the link's own folder and
    // not from the working folder of the run.
    QVERIFY(::symlink("\xfe-target.pdf", link.constData()) == 0);
    OutputFile file(SystemPath::fromBytes(link));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("new");
    QVERIFY(file.commit());
    QCOMPARE(RawFiles::read(target), QByteArray("new"));
    struct stat info;
    // lstat looks at the link itself. Replacing the link by a regular file would also give the
    // right text when read, but would fail here.
    QVERIFY(::lstat(link.constData(), &info) == 0 && S_ISLNK(info.st_mode));
}

void TestOutputFile::refusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("a FIFO") << u"fifo"_s << u"通常のファイルではありません"_s;
    QTest::newRow("a folder") << u"folder"_s << u"フォルダー"_s;
    QTest::newRow("no folder") << u"nofolder"_s << u"フォルダーがありません"_s;
    QTest::newRow("a read-only file") << u"readonly"_s << u"権限がありません"_s;
}

void TestOutputFile::refusals()
{
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QByteArray path = m_folder + "/\xff";
    if (kind == u"fifo"_s) {
        QVERIFY(::mkfifo(path.constData(), 0644) == 0);
    } else if (kind == u"folder"_s) {
        QVERIFY(::mkdir(path.constData(), 0755) == 0);
    } else if (kind == u"nofolder"_s) {
        // The folder "\xff" is not created for this kind, so the file's parent is missing.
        path += "/\xff.pdf";
    } else {
        put(path, "kept");
        QVERIFY(::chmod(path.constData(), 0444) == 0);
    }
    // Taken after the obstacle is set up, so that the comparison at the end shows both that it is
    // still there and that nothing was added.
    const QList<QByteArray> before = entries(m_folder);
    // The read-only file is refused to its owner, an ordinary user (the superuser may write it).
    QByteArrayList handedOver = {QFile::encodeName(m_dir->path()), m_folder};
    // With the parent folder missing there is no such path to hand over.
    if (kind != u"nofolder"_s)
        handedOver.append(path);
    const bool refused = Unprivileged::run(handedOver, [&] {
        OutputFile file(SystemPath::fromBytes(path));
        if (file.open(QIODevice::WriteOnly))
            return false;
        // The lambda returns only yes or no, so the message is printed for whoever has to find out
        // why a row failed.
        std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
        return file.errorString().contains(says);
    });
    QVERIFY(refused);
    QCOMPARE(entries(m_folder), before);
}

void TestOutputFile::ownFilesAreNeverWrittenThroughLinks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("written");
    QTest::newRow("a link to another file") << u"symlink"_s << false;
    QTest::newRow("a link to nothing") << u"dangling"_s << false;
    QTest::newRow("a FIFO") << u"fifo"_s << false;
    // This succeeds because the name is given to a new file: the other name keeps the old file and
    // its text. Writing into the existing file would change both.
    QTest::newRow("a second name of another file") << u"hardlink"_s << true;
    QTest::newRow("a plain earlier file") << u"plain"_s << true;
}

// The program's own files (settings, hand-over files, the single-slip file) are replaced by new
// files: what a link or a second name leads to is never written, and a link or what is no regular
// file is refused.
void TestOutputFile::ownFilesAreNeverWrittenThroughLinks()
{
    QFETCH(QString, kind);
    QFETCH(bool, written);
    const QByteArray precious = m_folder + "/addressXe2.db3";
    const QByteArray own = m_folder + "/singledata.txt";
    put(precious, "precious");
    if (kind == u"symlink"_s)
        QVERIFY(::symlink(precious.constData(), own.constData()) == 0);
    else if (kind == u"dangling"_s)
        QVERIFY(::symlink((m_folder + "/elsewhere").constData(), own.constData()) == 0);
    else if (kind == u"fifo"_s)
        QVERIFY(::mkfifo(own.constData(), 0644) == 0);
    else if (kind == u"hardlink"_s)
        QVERIFY(::link(precious.constData(), own.constData()) == 0);
    else
        put(own, "earlier");
    // Each kind sets up the same name differently, and the one call below must report success
    // exactly where the row says so.
    QString error;
    QCOMPARE(CodePage932File::writeLines(QFile::decodeName(own), {u"新しい値"_s}, &error), written);
    QCOMPARE(RawFiles::read(precious), QByteArray("precious"));
    // Writing through the dangling link would have created its target.
    QVERIFY(!QFile::exists(QFile::decodeName(m_folder + "/elsewhere")));
    struct stat info;
    // lstat and not stat, so that a refused link is seen as a link and not as the file it leads
    // to.
    QVERIFY(::lstat(own.constData(), &info) == 0);
    if (written) {
        QVERIFY(S_ISREG(info.st_mode));
        // The line was passed without an ending; the file has it in code page 932, closed by CR
        // LF.
        QCOMPARE(RawFiles::read(own), CodePage932File::encode(u"新しい値\r\n"_s));
    } else {
        QVERIFY2(!error.isEmpty(), "a refusal says why");
        QVERIFY(!S_ISREG(info.st_mode));
    }
    // The precious file and the own name, for every kind. A leftover temporary file would be a
    // third entry.
    QCOMPARE(entries(m_folder).size(), 2);
}

// A write that fails (here: past the file-size limit, as on a full disk) ends in nothing new and
// the earlier file as it was.
void TestOutputFile::writeErrorLeavesNothing()
{
    const QByteArray path = m_folder + "/\xff.pdf";
    put(path, "earlier");
    // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call fails and returns an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous;
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &previous) == 0);
    rlimit small = previous;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary user may raise the soft
    // one back afterwards.
    small.rlim_cur = 64 * 1024;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    OutputFile file(SystemPath::fromBytes(path));
    // Results are kept in variables until the limit is restored: a failing QVERIFY returns at once
    // and would leave the 64 KiB limit on all later tests.
    const bool opened = file.open(QIODevice::WriteOnly);
    // 1 MiB against a limit of 64 KiB. The return value is not looked at, since commit() has to
    // report the failure even to a caller who missed it here.
    file.write(QByteArray(1024 * 1024, 'x'));
    const bool committed = file.commit();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    QVERIFY(opened);
    QVERIFY(!committed);
    QVERIFY(file.failed());
    QVERIFY2(file.errorString().contains(u"上限"_s), qPrintable(file.errorString()));
    QCOMPARE(RawFiles::read(path), QByteArray("earlier"));
    QCOMPARE(entries(m_folder), QList<QByteArray>{"\xff.pdf"});
}

void TestOutputFile::heldPathReachesAFolderByItsBytes()
{
    const QByteArray folder = m_folder + "/\xff\xfe";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    put(folder + "/inside.txt", "found");
    const SystemPath name = SystemPath::fromBytes(folder);
    QVERIFY(!name.isText());
    const HeldPath held(name);
    // QFile takes a QString, which cannot hold the folder's bytes, so the file is opened through
    // the path that held provides.
    QFile inside(held.path() + u"/inside.txt"_s);
    QVERIFY(inside.open(QIODevice::ReadOnly));
    QCOMPARE(inside.readAll(), QByteArray("found"));
    // In a message, the path used for access is exchanged for the readable form of the real name.
    QCOMPARE(held.named(u"no %1/x"_s.arg(QDir::toNativeSeparators(held.path()))),
             u"no %1/x"_s.arg(name.shown()));
}

QTEST_GUILESS_MAIN(TestOutputFile)
#include "TestOutputFile.moc"
