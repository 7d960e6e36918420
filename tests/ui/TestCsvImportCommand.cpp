/*
 * Exercises CsvImportCommand in a throw-away folder, with a small shell script in the place of the
 * external CSV tool. init() lays out fresh databases, a test then puts down a script or a finished
 * hand-over file, and the command is built from context(). Message boxes are clicked by a
 * BoxAnswerer that has to exist before the command runs. Results are read from the box texts, from
 * the recorded running states and from rows queried in the database files. Where a script runs,
 * the test waits for finished() first, because the script is a process of its own.
 */
#include "base/CodePage932File.h"
#include "exchange/CsvHandOver.h"
#include "store/CreateTables.h"
#include "store/DataStore.h"
#include "store/SqliteDatabase.h"
#include "ui/CsvImportCommand.h"
#include "ui/common/Messages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

// Answers every message box as it appears (the button given, or OK) and keeps its texts.
class BoxAnswerer : public QObject
{
public:
    // A modal box keeps the code that opened it waiting in a nested event loop, so the answer has
    // to come from a timer that fires inside that loop.
    explicit BoxAnswerer(QMessageBox::StandardButton answer) : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Text and informative text are joined with a bar; a box without informative text
            // therefore gives an entry that ends in "|".
            texts.append(box->text() + u'|' + box->informativeText());
            // button() returns null when the box does not offer the wanted answer. With Yes
            // wanted, a box that has just OK gets its first button clicked, so the test does not
            // hang.
            QAbstractButton *button = box->button(m_answer);
            (button ? button : box->buttons().constFirst())->click();
        });
        m_timer.start(20);
    }
    QStringList texts;

private:
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

class TestCsvImportCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void toolHandsOverAndTheImportFollows_data();
    void toolHandsOverAndTheImportFollows();
    void cancelledToolChangesNothing();
    void noSelectedSenderTakesTheFirstRealOne();
    void refusalNamesTheRow();
    void missingTool();
    void toolThatCannotStart();
    void folderWithCommaIsRefused();

private:
    QString tool(const QString &script);
    CsvImportCommand::Context context();
    int recipients();

    std::unique_ptr<QTemporaryDir> m_dir;
    // Built without paths because no folder exists yet; context() assigns the real ones.
    DataStore m_store{QString(), QString()};
    QWidget m_window;
    QAction m_command;
    // The values passed to setToolRunning, in order: a complete run leaves {true, false}.
    QList<bool> m_running;
};

void TestCsvImportCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(m_dir->filePath(u"conf"_s));
    CreateAddressTables(m_dir->filePath(u"address.db3"_s));
    CreateMemberTables(m_dir->filePath(u"members.db3"_s));
    // One test object serves all test functions, so the recorded states and the action are put
    // back by hand.
    m_running.clear();
    m_command.setEnabled(true);
}

// Writes the script to the same path that context() gives as toolPath. Without the owner's execute
// bit the system would refuse to start it.
QString TestCsvImportCommand::tool(const QString &script)
{
    const QString path = m_dir->filePath(u"kanpuro"_s);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(script.toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Call it after init(), since the paths come from the current m_dir. The context points at
// m_store, m_window and m_command, which outlive the command a test builds on its stack.
CsvImportCommand::Context TestCsvImportCommand::context()
{
    CsvImportCommand::Context c;
    c.window = &m_window;
    c.command = &m_command;
    c.toolPath = m_dir->filePath(u"kanpuro"_s);
    c.handOverFolder = m_dir->filePath(u"conf"_s);
    c.editionCode = EditionCode::Miroha;
    m_store = DataStore(m_dir->filePath(u"address.db3"_s), m_dir->filePath(u"members.db3"_s));
    c.store = &m_store;
    c.selectedSenderId = [] { return u"3"_s; };
    c.setToolRunning = [this](bool running) { m_running.append(running); };
    c.showRecipients = [] {};
    return c;
}

int TestCsvImportCommand::recipients()
{
    SqliteDatabase db(m_dir->filePath(u"address.db3"_s));
    return db.scalar(u"SELECT COUNT(*) FROM address"_s).toInt();
}

// The count serves twice: as the number of recipients afterwards and as the userid of the imported
// item. The existing entry has ID 1, so a further entry gets 2.
void TestCsvImportCommand::toolHandsOverAndTheImportFollows_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("count");
    QTest::newRow("answer No: the existing entry is updated") << int(QMessageBox::No) << 1;
    QTest::newRow("answer Yes: a further entry") << int(QMessageBox::Yes) << 2;
}

// The script splits its single argument at the commas. The part before the first one is the folder
// to write into, and the next part is put in the row where %s stands, so a value handed to the
// tool can be followed into the members database.
void TestCsvImportCommand::toolHandsOverAndTheImportFollows()
{
    QFETCH(int, answer);
    QFETCH(int, count);
    {
        // Same name as in the row the script writes, so the import meets a duplicate.
        SqliteDatabase db(m_dir->filePath(u"address.db3"_s));
        db.exec(u"INSERT INTO address(NAMAE1, namae2) VALUES ('田中', '様')"_s);
    }
    // The tool writes what it was given into the hand-over file (UTF-8 with its mark, which the
    // reader honours like code page 932), as kanpuro would its rows.
    tool(
        u"#!/bin/sh\nfolder=\"${1%%,*}\"\nrest=\"${1#*,}\"\n"
        u"printf '\\357\\273\\277田中,様,100-0001,東京都千代田区,,,,,,%s,品,,,,\\r\\n' \"${rest%%,*}\" > \"$folder/csvImport.tmp\"\n"_s);
    CsvImportCommand command(context());
    // The spy has to be connected before start(), or an early signal would be missed.
    QSignalSpy finished(&command, &CsvImportCommand::finished);
    // Braces are needed: with parentheses this line would declare a function named boxes.
    BoxAnswerer boxes{QMessageBox::StandardButton(answer)};
    command.start();
    QVERIFY(command.toolRunning());
    QVERIFY(!m_command.isEnabled());
    QVERIFY(finished.wait(10000));
    QCOMPARE(m_running, (QList<bool>{true, false}));
    QVERIFY(m_command.isEnabled());
    QCOMPARE(boxes.texts, (QStringList{u"名前の重複している人がいる場合、別データとして取り込みますか？|"_s,
                                       u"確認|CSVファイルから取り込みました。"_s}));
    QCOMPARE(recipients(), count);
    SqliteDatabase members(m_dir->filePath(u"members.db3"_s));
    // The edition code reached the tool and came back as the amount; the sender is the selected one.
    QCOMPARE(members.rows(u"SELECT userid, companyID, uriage, itemname1 FROM memberitem"_s),
             (QList<QStringList>{{QString::number(count), u"3"_s, u"20"_s, u"品"_s}}));
}

// A tool that ends normally but leaves no hand-over file counts as cancelled: no box appears and
// no recipient is added.
void TestCsvImportCommand::cancelledToolChangesNothing()
{
    tool(u"#!/bin/sh\nexit 0\n"_s);
    CsvImportCommand command(context());
    QSignalSpy finished(&command, &CsvImportCommand::finished);
    BoxAnswerer boxes(QMessageBox::Ok);
    command.start();
    QVERIFY(finished.wait(10000));
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(recipients(), 0);
}

void TestCsvImportCommand::noSelectedSenderTakesTheFirstRealOne()
{
    // Sender 3 is given a name, and the import is expected to choose it when the selected ID is
    // empty.
    SqliteDatabase(m_dir->filePath(u"address.db3"_s))
        .exec(u"UPDATE company SET NAMAE1 = '山田商店' WHERE ID = 3"_s);
    QVERIFY(CodePage932File::writeLines(m_dir->filePath(u"conf/"_s + CsvHandOver::importFileName()),
                                        {u"佐藤,一郎,,,,,,,,500,品,,,,"_s}));
    CsvImportCommand::Context c = context();
    c.selectedSenderId = [] { return QString(); }; // no sender row clicked since start-up
    CsvImportCommand command(c);
    BoxAnswerer boxes(QMessageBox::Ok);
    command.importHandOver(ResultNo);
    QCOMPARE(SqliteDatabase(m_dir->filePath(u"members.db3"_s)).rows(u"SELECT companyID FROM memberitem"_s),
             (QList<QStringList>{{u"3"_s}}));
}

// The first row is acceptable and the second has a name of 41 characters. No recipient may remain,
// not even from the first row, and the message counts rows from one.
void TestCsvImportCommand::refusalNamesTheRow()
{
    QVERIFY(
        CodePage932File::writeLines(m_dir->filePath(u"conf/"_s + CsvHandOver::importFileName()),
                                    {u"佐藤,一郎,,,,,,,,,,,,,"_s, QString(41, u'名') + u",,,,,,,,,,,,,,"_s}));
    CsvImportCommand command(context());
    BoxAnswerer boxes(QMessageBox::Ok);
    command.importHandOver(ResultNo);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains(u"名前1が長すぎます。"_s), qPrintable(boxes.texts.first()));
    QVERIFY2(boxes.texts.first().contains(u"(2 件目のデータ)"_s), qPrintable(boxes.texts.first()));
    QCOMPARE(recipients(), 0);
}

void TestCsvImportCommand::missingTool()
{
    CsvImportCommand command(context());
    BoxAnswerer boxes(QMessageBox::Ok);
    command.start();
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.at(0).startsWith(u"確認|CSVエディタ－がインストールされていません\n"_s));
    QVERIFY(m_running.isEmpty());
}

void TestCsvImportCommand::toolThatCannotStart()
{
    // The file exists and is executable, but its interpreter does not, so the failure comes from
    // starting it and gives another message than a missing tool.
    tool(u"#!/no/such/interpreter\n"_s);
    CsvImportCommand command(context());
    QSignalSpy finished(&command, &CsvImportCommand::finished);
    BoxAnswerer boxes(QMessageBox::Ok);
    command.start();
    // The failure may be signalled inside start() or later. wait() sees just the signals that come
    // after it is called, hence the count first.
    QVERIFY(finished.count() == 1 || finished.wait(10000));
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.at(0).startsWith(u"確認|CSV取込プログラムを起動できませんでした。"_s));
    QCOMPARE(m_running, (QList<bool>{true, false}));
    QVERIFY(m_command.isEnabled());
}

// A comma separates the parts of the tool's argument, so a folder name containing one would be cut
// short. The script would leave kanpuro.ran beside itself if it were started.
void TestCsvImportCommand::folderWithCommaIsRefused()
{
    tool(u"#!/bin/sh\ntouch \"$0.ran\"\n"_s);
    CsvImportCommand::Context c = context();
    c.handOverFolder = m_dir->filePath(u"a,b"_s);
    QDir().mkpath(c.handOverFolder);
    CsvImportCommand command(c);
    BoxAnswerer boxes(QMessageBox::Ok);
    command.start();
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.at(0).contains(u"「,」が含まれているため"_s));
    QVERIFY(!command.toolRunning());
    // Gives a script started against the rule time to leave its mark before the check.
    QTest::qWait(100);
    QVERIFY(!QFile::exists(m_dir->filePath(u"kanpuro.ran"_s)));
}

QTEST_MAIN(TestCsvImportCommand)
#include "TestCsvImportCommand.moc"
