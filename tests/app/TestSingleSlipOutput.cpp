/*
 * Drives the paste-mail and reprint commands in-process and checks what ends up in singledata.txt,
 * the one-slip file in the edition's conf folder. Each test goes through run(), which parses the
 * arguments, hands them to SingleSlipOutput with string-backed streams and returns the exit code.
 * The codes seen here are 0 for a slip written, 3 for input that yields no slip and 4 for a mail
 * file that cannot be read. init() gives every test and data row its own application data folder,
 * so no slip or history record carries over.
 */
#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "app/SingleSlipOutput.h"
#include "base/CodePage932File.h"
#include "slip/SlipValues.h"
#include "store/HistoryRepository.h"
#include "store/HistoryWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class TestSingleSlipOutput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pasteMailWritesTheSingleSlip();
    void pasteOfAnotherTextWritesNothing();
    void reprintWritesTheRecord();
    void unreadableMails_data();
    void unreadableMails();
    void singleSlipThroughALinkRefused();
    void commandLine_data();
    void commandLine();

private:
    // Returns 2 without touching output when the arguments do not parse; otherwise output, if
    // given, receives the normal text for code 0 and the error text for any other code.
    int run(const QStringList &arguments, QString *output = nullptr);
    QString singleSlip() const { return QDir(m_env->confFolder()).filePath(u"singledata.txt"_s); }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so it is destroyed first, while its folder still exists.
    std::unique_ptr<AppEnvironment> m_env;
};

void TestSingleSlipOutput::init()
{
    // Assigning the new folder deletes the previous one. The variable is set before AppEnvironment
    // is built, so the new object cannot pick up the folder of the test before.
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("OMBARO_APPDATA", m_dir->filePath(u"appdata"_s).toUtf8());
    m_env = std::make_unique<AppEnvironment>(u"dokari_xe2"_s, QStringLiteral(OMBARO_PROGRAM_DIR));
}

int TestSingleSlipOutput::run(const QStringList &arguments, QString *output)
{
    CommandLine line;
    QString error;
    if (!CommandLine::parse(arguments, &line, &error))
        return 2;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const int code = SingleSlipOutput::run(*m_env, line, out, err);
    if (output)
        *output = code == 0 ? outText : errText;
    return code;
}

void TestSingleSlipOutput::pasteMailWritesTheSingleSlip()
{
    const QString mailPath = m_dir->filePath(u"mail.txt"_s);
    // The name is what stands between the [送付先] label and 様, without the reading in parentheses,
    // and the postal code is cut from the address. The full-width ～ and the ① check that
    // characters special to code page 932 survive both the mail and the slip file.
    QVERIFY(CodePage932File::writeLines(mailPath, {u"[送付先] 山田 花子 (ヤマダ) 様"_s,
                                                   u"〒100-0005 東京都千代田区丸の内1～3"_s,
                                                   u"(TEL) 090-1234-5678"_s, u"[商品]"_s, u"りんご①"_s}));
    QString output;
    QCOMPARE(run({u"--paste-mail"_s, mailPath}, &output), 0);
    QVERIFY(output.contains(u"山田 花子"_s));
    SlipValues slip;
    QVERIFY(slip.readFile(singleSlip()));
    QCOMPARE(slip.value(SlipSlots::RecipientName), u"山田 花子"_s);
    QCOMPARE(slip.value(SlipSlots::RecipientAddress1), u"東京都千代田区丸の内1～3"_s);
    QCOMPARE(slip.value(SlipSlots::RecipientTel), u"090-1234-5678"_s);
    QCOMPARE(slip.value(SlipSlots::Goods1), u"りんご①"_s);
}

void TestSingleSlipOutput::pasteOfAnotherTextWritesNothing()
{
    const QString mailPath = m_dir->filePath(u"note.txt"_s);
    QVERIFY(CodePage932File::writeLines(mailPath, {u"明日伺います"_s}));
    QString output;
    // The file is readable but has no mail labels, hence 3; the missing file below gives 4.
    // Neither may leave a slip file behind.
    QCOMPARE(run({u"--paste-mail"_s, mailPath}, &output), 3);
    QCOMPARE(output.trimmed(), u"楽天の売上メール形式ではありません"_s);
    QVERIFY(!QFile::exists(singleSlip()));
    QCOMPARE(run({u"--paste-mail"_s, m_dir->filePath(u"missing.txt"_s)}), 4);
}

void TestSingleSlipOutput::reprintWritesTheRecord()
{
    QString output;
    QCOMPARE(run({u"--reprint"_s, u"1"_s}, &output), 3); // the folders exist now, the history is empty
    SlipValues printed;
    printed.reset();
    printed.setValue(SlipSlots::RecipientName, u"履歴 次郎"_s);
    printed.setValue(SlipSlots::AmountCod, u"4200"_s);
    // The record is written straight to the store, and the id it returns is used for the reprint,
    // so the test does not depend on how ids are numbered.
    const HistoryWriteResult written =
        m_env->store().history().write(printed.texts(), EditionCode::Dokari, QDate(2026, 12, 1));
    QVERIFY(written.written);
    QCOMPARE(run({u"--reprint"_s, QString::number(written.recordId)}, &output), 0);
    SlipValues slip;
    QVERIFY(slip.readFile(singleSlip()));
    QCOMPARE(slip.value(SlipSlots::RecipientName), u"履歴 次郎"_s);
    QCOMPARE(slip.value(SlipSlots::AmountCod), u"4200"_s);
}

void TestSingleSlipOutput::unreadableMails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("a FIFO") << u"fifo"_s << u"通常のファイルではない"_s;
    QTest::newRow("a device") << u"device"_s << u"通常のファイルではない"_s;
    QTest::newRow("over 1 MB") << u"large"_s << u"上限 1.0 MB"_s;
}

// A mail is a small text file: what never ends, blocks or is past the cap is refused at once.
void TestSingleSlipOutput::unreadableMails()
{
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QString mailPath = m_dir->filePath(u"mail"_s);
    // Opening a FIFO for reading normally waits for a writer. None exists here, so a program that
    // simply opened the path would hang the test.
    if (kind == u"fifo"_s) {
        QVERIFY(::mkfifo(QFile::encodeName(mailPath).constData(), 0644) == 0);
    } else if (kind == u"device"_s) {
        // Reading /dev/zero never reaches an end of file, so a size check made only after reading
        // everything would not help.
        mailPath = u"/dev/zero"_s;
    } else {
        // 600 * 1024 = 614,400 characters of two bytes each in code page 932 make 1,228,800 bytes,
        // above the 1,048,576 of 1 MB. The rest has the shape of a proper mail, so only the size
        // can cause the refusal.
        QString name = u"[送付先] "_s + QString(600 * 1024, u'山') + u" 様"_s;
        QVERIFY(CodePage932File::writeLines(
            mailPath, {name, u"〒100-0005 東京都"_s, u"(TEL) 090"_s, u"[商品]"_s, u"りんご"_s}));
    }
    QString output;
    QCOMPARE(run({u"--paste-mail"_s, mailPath}, &output), 4);
    QVERIFY2(output.contains(says), qPrintable(output));
    QVERIFY(!QFile::exists(singleSlip()));
}

// The single-slip file is the program's own: a link put in its place is refused, and what it
// leads to (here the history) stays as it was.
void TestSingleSlipOutput::singleSlipThroughALinkRefused()
{
    QCOMPARE(run({u"--reprint"_s, u"1"_s}), 3); // the folders and databases exist now
    SlipValues printed;
    printed.reset();
    printed.setValue(SlipSlots::RecipientName, u"履歴 次郎"_s);
    const HistoryWriteResult written =
        m_env->store().history().write(printed.texts(), EditionCode::Dokari, QDate(2026, 12, 1));
    QVERIFY(written.written);
    QFile members(m_env->store().membersPath());
    QVERIFY(members.open(QIODevice::ReadOnly));
    // Taken after the history record was written, so the later comparison shows only what the
    // reprint did to the file.
    const QByteArray before = members.readAll();
    members.close();
    // The first argument is the target and the second the link to create: singledata.txt now leads
    // to the database.
    QVERIFY(QFile::link(m_env->store().membersPath(), singleSlip()));
    QString output;
    QVERIFY(run({u"--reprint"_s, QString::number(written.recordId)}, &output) != 0);
    QVERIFY(members.open(QIODevice::ReadOnly));
    QCOMPARE(members.readAll(), before);
    // The link must still be there too: the refusal neither follows it nor replaces it with a
    // regular file.
    QVERIFY(QFileInfo(singleSlip()).isSymLink());
}

void TestSingleSlipOutput::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("paste") << QStringList{u"--paste-mail"_s, u"mail.txt"_s} << true;
    QTest::newRow("reprint") << QStringList{u"--reprint"_s, u"12"_s} << true;
    QTest::newRow("reprint without number") << QStringList{u"--reprint"_s, u"x"_s} << false;
    QTest::newRow("paste without file") << QStringList{u"--paste-mail"_s} << false;
    // Each of the two commands is valid alone; it is the combination that the parser must turn
    // down.
    QTest::newRow("two commands") << QStringList{u"--reprint"_s, u"1"_s, u"--pdf"_s, u"a.pdf"_s} << false;
}

void TestSingleSlipOutput::commandLine()
{
    QFETCH(QStringList, arguments);
    CommandLine line;
    QString error;
    QTEST(CommandLine::parse(arguments, &line, &error), "accepted");
}

QTEST_GUILESS_MAIN(TestSingleSlipOutput)
#include "TestSingleSlipOutput.moc"
