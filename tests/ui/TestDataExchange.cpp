/*
 * Drives backup, restore, CSV and workbook export through the real main window, by triggering its
 * actions and clicking its button. Every test gets a new data folder and a window with three
 * recipients from init(). answer() swaps the file and folder dialogs for functions that return
 * fixed paths and note what was asked, and a MessageCatcher clicks the message boxes while a
 * command runs. Both must be in place before the command is triggered. The tests then compare the
 * messages, the window's list models and the files on disk.
 */
#include "app/AppEnvironment.h"
#include "app/HistoryModel.h"
#include "app/RecordListModel.h"
#include "base/CodePage932File.h"
#include "store/SqliteDatabase.h"
#include "ui/DataExchangeCommands.h"
#include "ui/HistoryView.h"
#include "ui/MainCommands.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Answers every message box with the button given (OK by default), keeping what it said.
class MessageCatcher
{
public:
    // Lives for one scope: boxes shown between its construction and the end of the block are
    // answered and recorded. The timer is needed because a modal box does not return to the test
    // until a button is clicked.
    explicit MessageCatcher(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                messages.append(box->text() + u'|' + box->informativeText());
                QAbstractButton *button = box->button(answer);
                // A box that lacks the wanted button is closed with OK. With Cancel wanted, a
                // question is cancelled while a plain notice still goes away.
                if (!button)
                    button = box->button(QMessageBox::Ok);
                button->click();
            }
        });
        m_timer.start(10);
    }
    QStringList messages;

private:
    QTimer m_timer;
};

} // namespace

// The window's data commands as a user meets them: the menu entries and the sender list's
// button run them, the dialogs are answered here, and the lists show the result.
class TestDataExchange : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commandsAreEnabled();
    void backupDeleteRestoreShowsRecipientsAgain();
    void restoreCancelledOrRefusedChangesNothing();
    void csvExportsAndCancel();
    void workbookUsesTheListsOrder();
    void exportFailuresSayWhy_data();
    void exportFailuresSayWhy();

private:
    void open();
    void addHistory(const QString &name, const QString &date);
    void answer(const QString &folder, const QString &file = QString());

    // Declared before m_window, so the window is destroyed first and the folder with its databases
    // is removed after it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    // What the last dialog was asked with: the caption for a folder, the start folder for a CSV
    // file, and "start|name" for a workbook.
    QString m_asked;
    // The address last passed to openFile; empty as long as nothing was to be opened.
    QUrl m_opened;
};

void TestDataExchange::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Set before open() creates the AppEnvironment, so that the window works in the temporary
    // folder and not in the user's own data.
    qputenv("OMBARO_APPDATA", m_dir->filePath(u"appdata"_s).toUtf8());
    m_asked.clear();
    m_opened.clear();
    open();
}

// Ends the window before the next init() replaces the folder its databases are in.
void TestDataExchange::cleanup()
{
    m_window.reset();
}

void TestDataExchange::open()
{
    m_window =
        std::make_unique<MainWindow>(AppEnvironment(u"miroha_xe2"_s, QStringLiteral(OMBARO_PROGRAM_DIR)));
    QString error;
    MessageCatcher closer; // start-up notices
    // A failing QVERIFY would just return from this helper and let the test go on with a
    // half-started window; qFatal ends the run instead.
    if (!m_window->prepare(&error) || !m_window->start(&error))
        qFatal("start-up failed: %s", qPrintable(error));
    m_window->show();
    // The rows are written past the window, straight into its database, so its list shows them
    // after readRecipients() and not before.
    SqliteDatabase db(m_window->environment().store().addressPath());
    for (const QString &name : {u"山田"_s, u"佐藤"_s, u"鈴木"_s})
        db.exec(u"INSERT INTO address (NAMAE1, zipcode, tel) VALUES (?, '1000001', '0312345678')"_s, {name});
    m_window->readRecipients();
}

// Writes straight into the members database; the history list shows the entry once it is read
// again.
void TestDataExchange::addHistory(const QString &name, const QString &date)
{
    SqliteDatabase db(m_window->environment().store().membersPath());
    db.exec(u"INSERT INTO sender (kind, namae1, senderdate, tel) VALUES (20, ?, ?, '0312345678')"_s,
            {name, date});
}

// An empty folder or file stands for a cancelled dialog. The functions hold copies of the paths
// and can be called after this method has returned; a later call replaces them.
void TestDataExchange::answer(const QString &folder, const QString &file)
{
    DataExchangeCommands::Context dialogs;
    dialogs.chooseFolder = [this, folder](const QString &caption, const QString &) {
        m_asked = caption;
        return folder;
    };
    dialogs.chooseCsvFile = [this, file](const QString &start, const QString &) {
        m_asked = start;
        return file;
    };
    dialogs.chooseWorkbookFile = [this, file](const QString &start, const QString &name) {
        m_asked = start + u'|' + name;
        return file;
    };
    // Returning false makes the window report that nothing could open the file, which gives the
    // tests a message to check.
    dialogs.openFile = [this](const QUrl &url) {
        m_opened = url;
        return false; // no program for it here: the window names the file instead
    };
    m_window->dataCommands()->replaceDialogs(dialogs);
}

void TestDataExchange::commandsAreEnabled()
{
    MainCommands *c = m_window->commands();
    for (const QString &name : {u"ActionCsvOut"_s, u"ActionCompanyCsvOut"_s, u"ActionRirekiExcelout"_s,
                                u"ActionBackup"_s, u"ActionRestore"_s})
        QVERIFY2(c->action(name)->isEnabled(), qPrintable(name));
    auto *button = m_window->findChild<QPushButton *>(u"Button8"_s);
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), u"CSV出力"_s);
}

// Makes a full round: back up, delete every recipient, add a history entry, restore. Both
// databases are changed after the backup, so the final counts show that both were put back: three
// recipients again and no history entry.
void TestDataExchange::backupDeleteRestoreShowsRecipientsAgain()
{
    const QString folder = m_dir->filePath(u"backup"_s);
    QVERIFY(QDir().mkpath(folder));
    answer(folder);
    {
        MessageCatcher catcher;
        m_window->commands()->action(u"ActionBackup"_s)->trigger();
        QCOMPARE(m_asked, u"保存先にフォルダを選択してください"_s);
        QCOMPARE(catcher.messages.size(), 1);
        QVERIFY2(catcher.messages.first().contains(u"バックアップしました。"_s),
                 qPrintable(catcher.messages.first()));
    }
    QVERIFY(QFile::exists(folder + u"/addressXe2.db3"_s));
    QVERIFY(QFile::exists(folder + u"/membersXe2.db3"_s));

    // A second backup into the same folder is refused with the file named.
    {
        MessageCatcher catcher;
        m_window->commands()->action(u"ActionBackup"_s)->trigger();
        QCOMPARE(catcher.messages.size(), 1);
        QVERIFY(catcher.messages.first().contains(u"addressXe2.db3"_s));
    }

    // Check every recipient, then delete them all.
    RecordListModel *list = m_window->recipientModel();
    QCOMPARE(list->rowCount(), 3);
    m_window->selectAll();
    QCOMPARE(m_window->printSelection().size(), 3);
    {
        // The catcher answers whatever deleteChecked() asks; without it an open box would stop the
        // test here.
        MessageCatcher catcher;
        m_window->deleteChecked();
    }
    QCOMPARE(list->rowCount(), 0);
    // Comes after the backup on purpose: it must be gone once the members database is restored.
    addHistory(u"印刷後"_s, u"2026/12/15"_s);
    m_window->historyView()->readHistory();
    QCOMPARE(m_window->historyView()->model()->recordIds().size(), 1);
    m_window->selectAll();

    {
        MessageCatcher catcher;
        m_window->commands()->action(u"ActionRestore"_s)->trigger();
        QCOMPARE(m_asked, u"バックアップファイルの保存先フォルダを選択してください"_s);
        // The first message is the question, the second the report that it is done.
        QCOMPARE(catcher.messages.size(), 2);
        QVERIFY2(catcher.messages.at(0).contains(u"実行してもよろしいですか？"_s),
                 qPrintable(catcher.messages.at(0)));
        QVERIFY2(catcher.messages.at(1).contains(u"リストアしました。"_s),
                 qPrintable(catcher.messages.at(1)));
    }
    // Back in the list without a restart, nothing checked, the history as it was backed up.
    QCOMPARE(list->rowCount(), 3);
    QVERIFY(m_window->printSelection().isEmpty());
    QCOMPARE(m_window->historyView()->model()->recordIds().size(), 0);
    QCOMPARE(m_window->senderModel()->rowCount(), 4);
}

// Three ways for a restore to come to nothing: the question is cancelled, a file is absent from
// the backup folder, or the folder dialog is cancelled.
void TestDataExchange::restoreCancelledOrRefusedChangesNothing()
{
    const QString folder = m_dir->filePath(u"backup"_s);
    QVERIFY(QDir().mkpath(folder));
    answer(folder);
    {
        MessageCatcher catcher;
        m_window->commands()->action(u"ActionBackup"_s)->trigger();
    }
    {
        MessageCatcher catcher;
        m_window->deleteChecked(); // nothing checked: nothing deleted
    }
    // Makes the live data differ from the backup, two recipients against three. A restore that
    // went ahead by mistake would show as a count of 3.
    SqliteDatabase(m_window->environment().store().addressPath())
        .exec(u"DELETE FROM address WHERE NAMAE1 = '山田'"_s);
    m_window->readRecipients();
    QCOMPARE(m_window->recipientModel()->rowCount(), 2);

    // The question answered with Cancel.
    {
        MessageCatcher catcher(QMessageBox::Cancel);
        m_window->commands()->action(u"ActionRestore"_s)->trigger();
        // One message means that the question was asked and nothing was reported after it.
        QCOMPARE(catcher.messages.size(), 1);
    }
    QCOMPARE(m_window->recipientModel()->rowCount(), 2);

    // A folder with only one of the two files: named, and nothing is asked.
    QVERIFY(QFile::remove(folder + u"/membersXe2.db3"_s));
    {
        MessageCatcher catcher;
        m_window->commands()->action(u"ActionRestore"_s)->trigger();
        // The single message is the refusal, so the files are looked for before the question is
        // put.
        QCOMPARE(catcher.messages.size(), 1);
        QVERIFY2(catcher.messages.first().contains(u"データベースファイルが見つかりません。"_s),
                 qPrintable(catcher.messages.first()));
        QVERIFY(catcher.messages.first().contains(QDir::toNativeSeparators(folder + u"/membersXe2.db3"_s)));
    }
    // Reads the database again, so that a file replaced without the list being refreshed would be
    // noticed too.
    m_window->readRecipients();
    QCOMPARE(m_window->recipientModel()->rowCount(), 2);

    // Cancelling the folder dialog does nothing at all.
    answer(QString());
    MessageCatcher catcher;
    m_window->commands()->action(u"ActionRestore"_s)->trigger();
    m_window->commands()->action(u"ActionBackup"_s)->trigger();
    QVERIFY(catcher.messages.isEmpty());
}

void TestDataExchange::csvExportsAndCancel()
{
    const QString file = m_dir->filePath(u"address.csv"_s);
    answer(QString(), file);
    {
        MessageCatcher catcher;
        m_window->commands()->action(u"ActionCsvOut"_s)->trigger();
        QCOMPARE(m_asked, m_window->environment().workFolder());
        QCOMPARE(catcher.messages.size(), 1);
        QVERIFY(catcher.messages.first().contains(u"CSVファイル出力しました。"_s));
        QVERIFY(catcher.messages.first().contains(QDir::toNativeSeparators(file)));
    }
    QStringList lines;
    QVERIFY(CodePage932File::readLines(file, &lines));
    // One line more than the three recipients; the sender file below likewise has five lines for
    // four senders.
    QCOMPARE(lines.size(), 4);

    const QString senders = m_dir->filePath(u"senders.csv"_s);
    answer(QString(), senders);
    {
        MessageCatcher catcher;
        // The sender export is run from the button in the sender list, not from a menu action.
        m_window->findChild<QPushButton *>(u"Button8"_s)->click();
        QCOMPARE(catcher.messages.size(), 1);
    }
    QVERIFY(CodePage932File::readLines(senders, &lines));
    QCOMPARE(lines.size(), 5);

    // Cancelled: no file, no message.
    const QString never = m_dir->filePath(u"never.csv"_s);
    answer(QString(), QString());
    MessageCatcher catcher;
    m_window->commands()->action(u"ActionCsvOut"_s)->trigger();
    QVERIFY(catcher.messages.isEmpty());
    QVERIFY(!QFile::exists(never));
}

// The older entry is inserted first and gets ID 1, the newer gets 2. Newest first therefore means
// {2, 1}, the reverse of the order of insertion.
void TestDataExchange::workbookUsesTheListsOrder()
{
    addHistory(u"古い"_s, u"2026/12/01"_s);
    addHistory(u"新しい"_s, u"2026/12/14"_s);
    const QString file = m_dir->filePath(u"history.xlsx"_s);
    answer(QString(), file);
    // The list was never shown: the export reads it first, newest first.
    {
        MessageCatcher catcher;
        m_window->commands()->action(u"ActionRirekiExcelout"_s)->trigger();
        QVERIFY2(
            m_asked.endsWith(u"|送付履歴_"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".xlsx"_s),
            qPrintable(m_asked));
        // The workbook is handed on to be opened as a local file address.
        QCOMPARE(m_opened, QUrl::fromLocalFile(file));
        // No program opened it: the message names the file.
        QCOMPARE(catcher.messages.size(), 1);
        QVERIFY(catcher.messages.first().contains(QDir::toNativeSeparators(file)));
    }
    QCOMPARE(m_window->historyView()->model()->recordIds(), (QVector<qint64>{2, 1}));
    QVERIFY(QFile::exists(file));
}

// The target is a keyword that exportFailuresSayWhy() turns into a path: "missing", "fifo" and
// "own" have their own branches, and any other word makes a folder at the place of the file.
void TestDataExchange::exportFailuresSayWhy_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("says");
    QTest::newRow("csv, missing folder") << u"ActionCsvOut"_s << u"missing"_s << u"フォルダーがありません"_s;
    QTest::newRow("csv, FIFO") << u"ActionCsvOut"_s << u"fifo"_s << u"通常のファイルではありません"_s;
    QTest::newRow("workbook, missing folder")
        << u"ActionRirekiExcelout"_s << u"missing"_s << u"フォルダーがありません"_s;
    QTest::newRow("workbook, folder") << u"ActionRirekiExcelout"_s << u"folder"_s << u"フォルダー"_s;
    QTest::newRow("csv, the address book") << u"ActionCsvOut"_s << u"own"_s << u"データファイル"_s;
    QTest::newRow("workbook, the members file")
        << u"ActionRirekiExcelout"_s << u"own"_s << u"データファイル"_s;
}

// A file the window cannot write is named with what stands in the way, and nothing is written.
void TestDataExchange::exportFailuresSayWhy()
{
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(QString, says);
    QString file = m_dir->filePath(u"out"_s);
    // "own" depends on the action: the CSV export is aimed at the address database and the
    // workbook at the members database. For the FIFO the command has to refuse before opening it,
    // because opening a FIFO for writing waits until somebody reads from it.
    if (target == u"missing"_s)
        file = m_dir->filePath(u"no-such-folder/out.csv"_s);
    else if (target == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
    else if (target == u"own"_s)
        file = action == u"ActionCsvOut"_s ? m_window->environment().store().addressPath()
                                           : m_window->environment().store().membersPath();
    else
        QVERIFY(QDir().mkdir(file));
    QFile original(file);
    // The target is compared first, so the file is opened for "own" alone. Reading from the FIFO
    // here would block the test for good.
    const QByteArray before =
        target == u"own"_s && original.open(QIODevice::ReadOnly) ? original.readAll() : QByteArray();
    original.close();
    answer(QString(), file);
    MessageCatcher catcher;
    m_window->commands()->action(action)->trigger();
    QCOMPARE(catcher.messages.size(), 1);
    QVERIFY2(catcher.messages.first().contains(QDir::toNativeSeparators(file)),
             qPrintable(catcher.messages.first()));
    QVERIFY2(catcher.messages.first().contains(says), qPrintable(catcher.messages.first()));
    // A failed export must not go on to open a file.
    QVERIFY(m_opened.isEmpty());
    if (target == u"own"_s) {
        // Opened anew to read from the start: the database has to be the same byte for byte.
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), before);
    } else {
        // isFile() is true for regular files alone, so the FIFO and the folder may still be there,
        // but no exported file may have taken their place.
        QVERIFY(!QFileInfo(file).isFile());
    }
}

QTEST_MAIN(TestDataExchange)
#include "TestDataExchange.moc"
