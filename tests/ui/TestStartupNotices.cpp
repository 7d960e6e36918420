/*
 * Starts a window with one of its own files replaced by something it cannot read, and checks that
 * the start succeeds and that one message names the file and the reason. Each data row picks the
 * file, the kind of damage and the words expected; the test plants that file in a fresh data
 * folder while a timer closes and records the message boxes.
 */
#include "app/AppEnvironment.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Files of the window's own that cannot be used at start-up (the single slip, the window's
// placement): the window says so once, naming the file, and starts with the defaults.
class TestStartupNotices : public QObject
{
    Q_OBJECT

private slots:
    void unusableFileIsNamedOnce_data();
    void unusableFileIsNamedOnce();
};

void TestStartupNotices::unusableFileIsNamedOnce_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("single slip, FIFO") << u"single"_s << u"fifo"_s << u"通常のファイルではない"_s;
    QTest::newRow("single slip, too large") << u"single"_s << u"large"_s << u"大きすぎる"_s;
    QTest::newRow("placement, FIFO") << u"placement"_s << u"fifo"_s << u"通常のファイルではない"_s;
    QTest::newRow("placement, too large") << u"placement"_s << u"large"_s << u"大きすぎる"_s;
    QTest::newRow("placement, damaged") << u"placement"_s << u"damaged"_s << u"読み込めません"_s;
}

void TestStartupNotices::unusableFileIsNamedOnce()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QTemporaryDir dir;
    qputenv("OMBARO_APPDATA", dir.filePath(u"appdata"_s).toUtf8());
    AppEnvironment env(u"tegiru_xe2"_s, QStringLiteral(OMBARO_PROGRAM_DIR));
    QString error;
    // Creates the folders first, as the unusable file is planted before the window exists.
    QVERIFY2(env.prepareFolders(&error), qPrintable(error));
    const QString path = file == u"single"_s ? QDir(env.confFolder()).filePath(u"singledata.txt"_s)
                                             : QDir(env.iniFolder()).filePath(env.settingsFileName(u"xml"_s));
    // mkfifo() fails if the path is already taken.
    QFile::remove(path);
    if (kind == u"fifo"_s) {
        // Opening a FIFO for reading normally blocks until something writes to it, so a plain open
        // at start-up would hang.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
    } else {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The large file is 307200 bytes of x; the damaged one is XML that breaks off inside a
        // tag.
        out.write(kind == u"large"_s ? QByteArray(300 * 1024, 'x') : QByteArray("<tegiru_xe2><Form><Form"));
    }

    QStringList shown;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown.append(box->text() + u'\n' + box->informativeText());
            box->accept();
        }
    });
    // Must run before prepare() and start(), which would otherwise wait in a message box.
    closer.start(20);
    MainWindow window(env);
    QElapsedTimer clock;
    clock.start();
    const bool started = window.prepare(&error) && window.start(&error);
    closer.stop();
    QVERIFY2(started, qPrintable(error));
    QVERIFY(clock.elapsed() < 20000);

    // Other notices may appear at start-up, so only those containing this path are counted.
    const QStringList aboutTheFile = shown.filter(QDir::toNativeSeparators(path));
    QCOMPARE(aboutTheFile.size(), 1);
    QVERIFY2(aboutTheFile.first().contains(says), qPrintable(aboutTheFile.first()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

QTEST_MAIN(TestStartupNotices)
#include "TestStartupNotices.moc"
