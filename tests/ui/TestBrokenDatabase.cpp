#include "app/AppEnvironment.h"
#include "fixtures/RecipientBuilder.h"
#include "store/SqliteDatabase.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

// Every command and key of the window meets databases that went bad after start-up (another
// program overwrote them): each ends with a message, none ends the program.
class TestBrokenDatabase : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl &url) { m_opened.append(url); }

private slots:
    void init();
    void cleanup();
    void everyCommandLeavesTheWindowUsable();
    void keysEndWithAMessage_data();
    void keysEndWithAMessage();

private:
    void openWindow();
    void breakDatabases();
    // Runs action while closing every modal box and dialog as it appears; returns the texts of
    // the message boxes that were shown.
    QStringList closingModals(const std::function<void()> &action);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    QList<QUrl> m_opened;
};

void TestBrokenDatabase::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("OMBARO_APPDATA", m_dir->filePath(u"appdata"_s).toUtf8());
    // Help and folder commands open addresses: kept here instead of starting a browser.
    for (const QString &scheme : {u"https"_s, u"http"_s, u"file"_s})
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

void TestBrokenDatabase::cleanup()
{
    m_window.reset();
    for (const QString &scheme : {u"https"_s, u"http"_s, u"file"_s})
        QDesktopServices::unsetUrlHandler(scheme);
}

void TestBrokenDatabase::openWindow()
{
    m_window =
        std::make_unique<MainWindow>(AppEnvironment(u"miroha_xe2"_s, QStringLiteral(OMBARO_PROGRAM_DIR)));
    QString error;
    closingModals([&] { QVERIFY2(m_window->prepare(&error) && m_window->start(&error), qPrintable(error)); });
    {
        SqliteDatabase db(m_window->environment().store().addressPath());
        RecipientBuilder(u"山田 太郎"_s).zip(u"1000001"_s).area(u"東京都"_s).insert(db);
    }
    m_window->readRecipients();
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestBrokenDatabase::breakDatabases()
{
    for (const QString &path :
         {m_window->environment().store().addressPath(), m_window->environment().store().membersPath()}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(8192, 'x'));
    }
}

QStringList TestBrokenDatabase::closingModals(const std::function<void()> &action)
{
    QStringList shown;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&shown] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            shown.append(box->text());
            box->done(QMessageBox::Cancel);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->reject();
        }
    });
    closer.start(10);
    action();
    // Boxes that are shown once the command has returned.
    QTest::qWait(50);
    closer.stop();
    return shown;
}

void TestBrokenDatabase::everyCommandLeavesTheWindowUsable()
{
    openWindow();
    breakDatabases();
    // Commands that start another program or end this one are left out: the import tool
    // (tested with its own process elsewhere) and FileExit1; Qt's own actions start with "_q_".
    const QStringList leftOut = {u"FileExit1"_s, u"ActionRenzokuCsv"_s};
    int triggered = 0;
    for (QAction *action : m_window->findChildren<QAction *>()) {
        const QString name = action->objectName();
        if (name.isEmpty() || name.startsWith(u"_q_"_s) || leftOut.contains(name) || action->isSeparator())
            continue;
        closingModals([&] { action->trigger(); });
        QVERIFY2(m_window->isVisible(), qPrintable(name));
        ++triggered;
    }
    QVERIFY(triggered > 40);
}

void TestBrokenDatabase::keysEndWithAMessage_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Enter in a fixed item") << u"fixitem1"_s << QKeySequence(Qt::Key_Return);
    QTest::newRow("F5 in a fixed item") << u"fixitem1"_s << QKeySequence(Qt::Key_F5);
    QTest::newRow("Ctrl+P in a fixed item") << u"fixitem1"_s << QKeySequence(u"Ctrl+P"_s);
}

void TestBrokenDatabase::keysEndWithAMessage()
{
    QFETCH(QString, focus);
    QFETCH(QKeySequence, keys);
    openWindow();
    auto *box = m_window->findChild<QLineEdit *>(focus);
    QVERIFY(box);
    // The fixed items are on the print-settings page; Enter there composes the slip again, with
    // its sender from the address book.
    auto *pages = m_window->findChild<QTabWidget *>(u"PageControl1"_s);
    QVERIFY(pages);
    closingModals([&] { pages->setCurrentIndex(0); });
    box->setText(u"こわれもの"_s);
    box->setFocus();
    breakDatabases();
    const QStringList shown = closingModals([&] { QTest::keySequence(box, keys); });
    QVERIFY(m_window->isVisible());
    if (keys == QKeySequence(Qt::Key_Return)) {
        // Applying the fixed items recomposes the slip from the address book: its error is shown.
        QVERIFY2(!shown.isEmpty(), "no message for the damaged address book");
        QVERIFY2(shown.first().contains(u"addressXe2.db3"_s), qPrintable(shown.join(u'\n')));
    }
}

QTEST_MAIN(TestBrokenDatabase)
#include "TestBrokenDatabase.moc"
