/*
 * Checks how text files are encoded, split into lines and read back. Writing uses code page 932
 * with CR LF after each line and changes the whole file to UTF-8 with a byte order mark when a
 * character does not fit. Reading goes by the mark if there is one and otherwise by the bytes. The
 * data rows hold exact bytes, so the file format itself is fixed and not merely the round trip.
 */
#include "base/CodePage932File.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCodePage932File : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void readsByteOrderMarksAndLoneLineFeeds_data();
    void readsByteOrderMarksAndLoneLineFeeds();
    void missingFileIsAnError();

private:
    // Shared by all tests and rows, which write round.txt and in.txt anew each time.
    QTemporaryDir m_dir;
};

void TestCodePage932File::roundTrip_data()
{
    QTest::addColumn<QStringList>("lines");
    // In the first row the literal is split after \x60, since the digits 14 would otherwise be
    // read as part of that hex escape.
    QTest::addColumn<QByteArray>("bytes");
    // "～" is FF5E in code page 932's mapping, not the wave dash; "①" and "㈱" are NEC extensions.
    QTest::newRow("code page 932") << QStringList{u"12時～14時①㈱"_s, u"header;Ver1.1;"_s}
                                   << QByteArray("12\x8e\x9e\x81\x60"
                                                 "14\x8e\x9e\x87\x40\x87\x8a\r\n"
                                                 "header;Ver1.1;\r\n");
    // One character outside the code page, 𠮷, moves the plain "abc" line to UTF-8 as well;
    // encodings are not mixed within a file.
    QTest::newRow("beyond code page 932 falls back to UTF-8 with BOM")
        << QStringList{u"𠮷野家"_s, u"abc"_s}
        << (QByteArray("\xEF\xBB\xBF") + u"𠮷野家\r\nabc\r\n"_s.toUtf8());
    // The first EF BB BF is the mark and the second is the text's own U+FEFF, so a reader must
    // strip exactly one.
    QTest::newRow("a first line beginning with U+FEFF keeps it")
        << QStringList{u"\uFEFFa"_s, u"b"_s} << (QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") + "a\r\nb\r\n");
    QTest::newRow("empty lines kept")
        << QStringList{u"a"_s, QString(), u"b"_s} << QByteArray("a\r\n\r\nb\r\n");
}

void TestCodePage932File::roundTrip()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(u"round.txt"_s);
    QString error;
    QVERIFY2(CodePage932File::writeLines(path, lines, &error), qPrintable(error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Comparing the raw bytes first keeps a mistake made alike in writing and reading from
    // cancelling out.
    QCOMPARE(file.readAll(), bytes);
    file.close();

    QStringList read;
    QVERIFY(CodePage932File::readLines(path, &read));
    QCOMPARE(read, lines);
}

void TestCodePage932File::readsByteOrderMarksAndLoneLineFeeds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("UTF-8 BOM") << (QByteArray("\xEF\xBB\xBF") + u"東京都\r\n"_s.toUtf8())
                               << QStringList{u"東京都"_s};
    QByteArray utf16("\xFF\xFE");
    const QString text = u"千代田区\r\nx"_s;
    // Seven UTF-16 units give 14 bytes after the mark. They are copied in the machine's own byte
    // order, which agrees with FF FE on a little-endian machine.
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QTest::newRow("UTF-16LE BOM, last line unterminated") << utf16 << QStringList{u"千代田区"_s, u"x"_s};
    QTest::newRow("lone LF") << QByteArray("a\nb\n") << QStringList{u"a"_s, u"b"_s};
    // No bytes means no lines, not one empty line.
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringList{u"a"_s, u"b"_s};
    // CR LF counts as one break, so only the CR LF directly after "c\n" yields an empty line, and
    // the unterminated d still counts.
    QTest::newRow("CR, LF and CR LF mixed, empty line kept")
        << QByteArray("a\r\nb\rc\n\r\nd") << QStringList{u"a"_s, u"b"_s, u"c"_s, QString(), u"d"_s};
    // 東京都 alone would also pass as code page 932; the full-width ＭＳ brings in EF bytes, which
    // start no character there, and so decides for UTF-8.
    QTest::newRow("UTF-8 without BOM")
        << u"東京都;ＭＳ 明朝\r\n"_s.toUtf8() << QStringList{u"東京都;ＭＳ 明朝"_s};
    // C3 A9 would be é in UTF-8 but is two half-width katakana in code page 932, which has
    // precedence when there is no mark.
    QTest::newRow("code page 932 that is also valid UTF-8 stays code page 932")
        << QByteArray("\xC3\xA9\r\n") << QStringList{u"ﾃｩ"_s};
}

void TestCodePage932File::readsByteOrderMarksAndLoneLineFeeds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const QString path = m_dir.filePath(u"in.txt"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    QStringList read;
    QVERIFY(CodePage932File::readLines(path, &read));
    QCOMPARE(read, lines);
}

void TestCodePage932File::missingFileIsAnError()
{
    QStringList read;
    QString error;
    QVERIFY(!CodePage932File::readLines(m_dir.filePath(u"nothing.txt"_s), &read, &error));
    QVERIFY(!error.isEmpty());
    // The writer does not create missing folders; it reports failure.
    QVERIFY(!CodePage932File::writeLines(m_dir.filePath(u"no/such/folder.txt"_s), {u"a"_s}, &error));
}

QTEST_APPLESS_MAIN(TestCodePage932File)
#include "TestCodePage932File.moc"
