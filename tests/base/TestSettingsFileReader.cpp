/*
 * Checks a reader that takes a small file whole, up to a given number of bytes, and answers with
 * read, missing or refused. A missing file is no error, while a refusal comes with a message and
 * no bytes. The refused cases are built on disk first and then read against the clock, since some
 * of them could keep a careless reader waiting or busy.
 */
#include "base/SettingsFileReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Small files of the program read in one piece: regular files only, and never more than their cap.
class TestSettingsFileReader : public QObject
{
    Q_OBJECT

private slots:
    void regularAndMissing();
    void refused_data();
    void refused();

private:
    // One folder for all tests and rows, so each of them uses a file name of its own.
    QTemporaryDir m_dir;
};

void TestSettingsFileReader::regularAndMissing()
{
    const QString path = m_dir.filePath(u"a.conf"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // These are exactly 16 bytes, the cap passed below: a file as large as the cap is still read.
    file.write("[ItemFix]=True\r\n");
    file.close();
    QByteArray bytes;
    QString error;
    QCOMPARE(SettingsFileReader::read(path, 16, &bytes, &error), SettingsFileReader::Result::Read);
    QCOMPARE(bytes, "[ItemFix]=True\r\n"_ba);
    QCOMPARE(SettingsFileReader::read(m_dir.filePath(u"none.conf"_s), 16, &bytes, &error),
             SettingsFileReader::Result::Missing);
    // The buffer still held the text of the first read, so it must have been emptied. The error
    // stays empty because a missing file is an ordinary answer.
    QVERIFY(bytes.isEmpty());
    QVERIFY(error.isEmpty());
}

void TestSettingsFileReader::refused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("one byte over the cap") << u"large"_s << u"大きすぎる"_s;
    QTest::newRow("folder") << u"folder"_s << u"通常のファイルではない"_s;
#ifdef Q_OS_UNIX
    // A plain open of a FIFO for reading waits until someone opens it for writing, which nobody
    // does here.
    QTest::newRow("FIFO without a writer") << u"fifo"_s << u"通常のファイルではない"_s;
    QTest::newRow("link to /dev/zero") << u"zero"_s << u"通常のファイルではない"_s;
    QTest::newRow("3 GB sparse file") << u"sparse"_s << u"大きすぎる"_s;
#endif
}

void TestSettingsFileReader::refused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(kind + u".conf"_s);
    if (kind == u"large"_s || kind == u"sparse"_s) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 1025 is one byte over the cap of 1024. 3LL << 30 is 3221225472, too large for an int,
        // hence the LL; resizing leaves a hole, so hardly any disk space is used.
        QVERIFY(file.resize(kind == u"large"_s ? 1025 : 3LL << 30));
    } else if (kind == u"folder"_s) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"fifo"_s) {
        QCOMPARE(QProcess::execute(u"mkfifo"_s, {path}), 0);
    } else {
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    }
    QByteArray bytes;
    QString error;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(SettingsFileReader::read(path, 1024, &bytes, &error), SettingsFileReader::Result::Refused);
    // The kind and the size have to be judged before the content is gone through; a refusal after
    // reading gigabytes would come too late.
    QVERIFY(timer.elapsed() < 1000);
    QVERIFY(bytes.isEmpty());
    // The message must name the file, written with the platform's separators.
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestSettingsFileReader)
#include "TestSettingsFileReader.moc"
