/*
 * Drives the CSV import window from loading a file to the hand-over files it writes. Each run has
 * a temporary directory with a "conf" subfolder that plays the hand-over folder. A file is loaded
 * into the grid, its columns are assigned to items in row 0, and writing then produces the data in
 * csvImport.tmp and the assignment in csvHeader.tmp, which is used again on a later load. If no
 * usable folder is given, loading still works but nothing may be written.
 */
#include "CsvGridModel.h"
#include "CsvImportWindow.h"
#include "base/CodePage932File.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestCsvImportWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void titles_data();
    void titles();
    void startRemovesAnEarlierHandOver();
    void loadAssignAndHandOver();
    void rememberedAssignmentOnLoading();
    void unreadableFileKeepsTheGrid();
    void withoutFolderNothingIsWritten_data();
    void withoutFolderNothingIsWritten();

private:
    QString writeCsv(const QString &name, const QString &text);
    QString handOverPath() const { return QDir(m_conf).filePath(u"csvImport.tmp"_s); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_conf;
};

// Runs before each test function and data row, so no hand-over file or remembered assignment
// passes from one to the next.
void TestCsvImportWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_conf = m_dir->filePath(u"conf"_s);
    QDir().mkpath(m_conf);
}

// The text is stored in code page 932. The QFile is closed when the function returns, so
// everything is on disk before a caller uses the path.
QString TestCsvImportWindow::writeCsv(const QString &name, const QString &text)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(CodePage932File::encode(text));
    return path;
}

void TestCsvImportWindow::titles_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("title");
    QTest::newRow("20") << 20 << u"みろは XE2 送り状印刷"_s;
    QTest::newRow("50") << 50 << u"わのけ XE2 送り状印刷"_s;
    QTest::newRow("60") << 60 << u"CSVインポートプログラム"_s;
    // Code 0 has the same title as 60.
    QTest::newRow("missing") << 0 << u"CSVインポートプログラム"_s;
}

void TestCsvImportWindow::titles()
{
    QFETCH(int, code);
    QTEST(CsvImportWindow::titleFor(code), "title");
}

void TestCsvImportWindow::startRemovesAnEarlierHandOver()
{
    // The file has to be there before the window is created, because creating the window is what
    // removes it.
    QVERIFY(CodePage932File::writeLines(handOverPath(), {u"old,,,,,,,,,,,,,,"_s}));
    CsvImportWindow window({m_conf, 20}, QStringLiteral(OMBARO_PROGRAM_DIR));
    QVERIFY(window.folderUsable());
    QVERIFY(!QFile::exists(handOverPath()));
    // There is nothing to import until a file has been loaded.
    QVERIFY(!window.importButton()->isEnabled());
    QCOMPARE(window.windowTitle(), u"みろは XE2 送り状印刷"_s);
}

void TestCsvImportWindow::loadAssignAndHandOver()
{
    CsvImportWindow window({m_conf, 20}, QStringLiteral(OMBARO_PROGRAM_DIR));
    window.show();
    // The second column has no name in the header line, and one field is quoted because it holds a
    // comma.
    const QString csv = writeCsv(u"c.csv"_s, u"氏名,,電話\r\n山田,x,03-1\r\n佐藤,\"a,b\",06-2\r\n"_s);
    QString error;
    QVERIFY2(window.loadFile(csv, true, &error), qPrintable(error));
    QVERIFY(window.importButton()->isEnabled());
    CsvGridModel *model = window.model();
    // Row 0 and the two records make three. The fourth is an empty row at the end, which turns up
    // again below as a hand-over line of commas only. The header line is not among the rows, since
    // it was loaded as column names.
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->columnCount(), 3);
    // The header row shows the CSV's names (empty where it has none), row 0 the assignment.
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), u"氏名"_s);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString());
    QCOMPARE(model->headerData(0, Qt::Vertical).toString(), u"取込先項目"_s);
    QCOMPARE(model->data(model->index(0, 2)).toString(), u"取り込まない"_s);
    // Row 2 is the second record. The quoted comma has not split the field.
    QCOMPARE(model->data(model->index(2, 1)).toString(), u"a,b"_s);
    // The drop-down list lies over the focused cell of row 0 and only there.
    window.gridView()->setCurrentIndex(model->index(0, 2));
    QVERIFY(window.assignList()->isVisible());
    QCOMPARE(window.assignList()->geometry().center(),
             window.gridView()->visualRect(model->index(0, 2)).center());
    window.assignList()->setCurrentIndex(8);
    // Setting the index by program does not emit activated(), which a combo box sends only for a
    // user's choice, so the test sends it itself.
    emit window.assignList()->activated(8);
    QCOMPARE(model->data(model->index(0, 2)).toString(), u"電話番号"_s);
    window.gridView()->setCurrentIndex(model->index(1, 2));
    QVERIFY(!window.assignList()->isVisible());
    // These two columns are assigned directly, without going through the drop-down list.
    window.assignColumn(0, u"名前1"_s);
    window.assignColumn(1, u"備考"_s);

    QVERIFY(window.writeHandOver(&error));
    QStringList lines;
    QVERIFY(CodePage932File::readLines(handOverPath(), &lines));
    // The place in a line depends on the assigned item, not on the CSV column: the telephone
    // number from column 3 becomes field 8 and the remark from column 2 field 9. Within a field
    // the comma is dropped, "a,b" becoming "ab", as the line has no quotes to protect it.
    QCOMPARE(lines,
             (QStringList{u"山田,,,,,,,03-1,x,,,,,,"_s, u"佐藤,,,,,,,06-2,ab,,,,,,"_s, u",,,,,,,,,,,,,,"_s}));
    QVERIFY(CodePage932File::readLines(QDir(m_conf).filePath(u"csvHeader.tmp"_s), &lines));
    // The assignment is kept in the order of the CSV columns, with a comma after each entry.
    QCOMPARE(lines, QStringList{u"名前1,備考,電話番号,"_s});
}

void TestCsvImportWindow::rememberedAssignmentOnLoading()
{
    // Five remembered entries meet a CSV file of three columns. The file must exist before
    // loadFile(), which applies it.
    QVERIFY(CodePage932File::writeLines(QDir(m_conf).filePath(u"csvHeader.tmp"_s),
                                        {u"名前1,住所,郵便番号,金額,品名1,"_s}));
    CsvImportWindow window({m_conf, 20}, QStringLiteral(OMBARO_PROGRAM_DIR));
    QString error;
    QVERIFY(window.loadFile(writeCsv(u"c.csv"_s, u"a,b,c\n1,2,3\n"_s), false, &error));
    // "住所" is not an entry: it counts as "取り込まない"; entries past the last column go.
    QCOMPARE(window.model()->grid().assignment(),
             (QStringList{u"名前1"_s, u"取り込まない"_s, u"郵便番号"_s}));
    QCOMPARE(window.model()->headerData(1, Qt::Vertical).toString(), QString());
    // Loaded without a header line, the first line of the file is data and stands in row 1, right
    // below the assignment.
    QCOMPARE(window.model()->data(window.model()->index(1, 0)).toString(), u"a"_s);
}

void TestCsvImportWindow::unreadableFileKeepsTheGrid()
{
    CsvImportWindow window({m_conf, 20}, QStringLiteral(OMBARO_PROGRAM_DIR));
    QString error;
    QVERIFY(window.loadFile(writeCsv(u"c.csv"_s, u"a\n1\n"_s), true, &error));
    QVERIFY(!window.loadFile(writeCsv(u"empty.csv"_s, QString()), true, &error));
    // The message gives the file name without its folder.
    QCOMPARE(error, u"CSVファイル「empty.csv」は空です。"_s);
    // The failed load must not have touched the grid, so row 1 still has the record of the first
    // file.
    QCOMPARE(window.model()->data(window.model()->index(1, 0)).toString(), u"1"_s);
}

void TestCsvImportWindow::withoutFolderNothingIsWritten_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    QTest::newRow("no argument") << QString() << u"受け渡し用のフォルダーが指定されていません"_s;
    QTest::newRow("missing folder") << u"missing"_s << u"がありません。"_s;
}

void TestCsvImportWindow::withoutFolderNothingIsWritten()
{
    QFETCH(QString, folder);
    QFETCH(QString, message);
    // An empty name must stay empty: filePath() would turn it into the temporary directory, which
    // exists and would be usable.
    const QString path = folder.isEmpty() ? QString() : m_dir->filePath(folder);
    // The working folder of the run must not receive anything either.
    const QString before = QDir::currentPath();
    // With an empty folder path a careless write would go to the working folder. Moving that into
    // the temporary directory makes such a file show up in the listing at the end.
    QDir::setCurrent(m_dir->path());
    QString notice;
    // The notice is a modal box that nobody is there to close. The timer looks for one every 20
    // ms, notes its text and accepts it.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&notice] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            notice = box->informativeText();
            box->accept();
        }
    });
    closer.start(20);
    {
        // The window lives in a block of its own, so anything it might write while being destroyed
        // is still caught by the listing.
        CsvImportWindow window({path, 20}, QStringLiteral(OMBARO_PROGRAM_DIR));
        QVERIFY(!window.folderUsable());
        QVERIFY(window.folderProblem().contains(message));
        window.show();
        // Showing the window does not have to bring up the notice at once, so this keeps the event
        // loop running until the timer has seen it.
        QTRY_VERIFY(notice.contains(message));
        QString error;
        // The CSV file can still be loaded and looked at; only the button and the writing are
        // barred.
        QVERIFY(window.loadFile(writeCsv(u"c.csv"_s, u"a\n1\n"_s), true, &error));
        QVERIFY(!window.importButton()->isEnabled());
        QVERIFY(!window.writeHandOver(&error));
    }
    QDir::setCurrent(before);
    // The CSV file made by the test itself is the only one allowed.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{u"c.csv"_s});
}

QTEST_MAIN(TestCsvImportWindow)
#include "TestCsvImportWindow.moc"
