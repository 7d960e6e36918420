#include "layout/StyleFiles.h"

#include "app/AppEnvironment.h"
#include "base/CodePage932File.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeLines(const QString &path, const QStringList &lines)
{
    QVERIFY(CodePage932File::writeLines(path, lines));
}

} // namespace

// Layout files on disk: a program folder with factory files and a working folder, both in a
// temporary folder.
class TestStyleFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadStopsAtFirstEmptyLine();
    void missingOrEmptyFileBringsBackItsFactoryFile_data();
    void missingOrEmptyFileBringsBackItsFactoryFile();
    void lineEndsAndEncodings_data();
    void lineEndsAndEncodings();
    void nonRegularLayoutPathIsAnError_data();
    void nonRegularLayoutPathIsAnError();
    void headerRead_data();
    void headerRead();
    void headerWriteFormat();
    void brokenPaperSizeIsReportedOnce();
    void emptyFirstLineIsNotAMissingFile();
    void oneLineSheetIsNeverSaved_data();
    void oneLineSheetIsNeverSaved();
    void saveWritesCodePage932WithCrLf();
    void paperKindSwitching();
    void failedSaveKeepsTheOldLayout();
    void restoreStyleData();
    void ver10IsConverted();
    void missingEverywhereLeavesAnUnsavableSheet();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppEnvironment> m_env;
    QString factory(const QString &name) const { return m_dir->filePath(u"program/style/"_s + name); }
    QString user(const QString &name) const { return QDir(m_env->styleFolder()).filePath(name); }
};

void TestStyleFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("OMBARO_APPDATA", m_dir->filePath(u"appdata"_s).toLocal8Bit());
    QDir().mkpath(m_dir->filePath(u"program/style"_s));
    m_env = std::make_unique<AppEnvironment>(u"tegiru_xe2"_s, m_dir->filePath(u"program"_s));
    QDir().mkpath(m_env->styleFolder());
    QDir().mkpath(m_env->confFolder());
    for (const QString &name : {u"tegiru.sle"_s, u"d_tegiru.sle"_s, u"tegiru2.sle"_s, u"d_tegiru2.sle"_s})
        writeLines(factory(name),
                   {u"header;Ver1.1;0;0;9;1;401;100;"_s,
                    u"0;6;0;0;char;10;10;0;0;0;0;0;0;ＭＳ 明朝;12;;0;0;0;"_s + name + u";0;0;"_s});
}

void TestStyleFiles::cleanup()
{
    m_env.reset();
    m_dir.reset();
}

void TestStyleFiles::loadStopsAtFirstEmptyLine()
{
    const QString path = user(u"tegiru.sle"_s);
    writeLines(path, {u"header;Ver1.1;0;0;0;0;401;100;"_s, u"0;1;0;0;char;1;1;"_s, QString(),
                      u"0;2;0;0;char;2;2;"_s});
    StyleSheet sheet;
    QVERIFY(StyleFiles::styleLoad(sheet, path, *m_env));
    QCOMPARE(sheet.size(), 2);
    sheet.setLayoutPath(path);
    QVERIFY(StyleFiles::styleSave(sheet));
    QCOMPARE(readBytes(path), "header;Ver1.1;0;0;0;0;401;100;\r\n0;1;0;0;char;1;1;\r\n"_ba);
}

void TestStyleFiles::missingOrEmptyFileBringsBackItsFactoryFile_data()
{
    QTest::addColumn<bool>("emptyFile");
    QTest::newRow("missing") << false;
    QTest::newRow("zero bytes") << true;
}

void TestStyleFiles::missingOrEmptyFileBringsBackItsFactoryFile()
{
    QFETCH(bool, emptyFile);
    const QStringList mine{u"header;Ver1.2;1;1;0;0;401;100;0;0;;"_s, u"mine"_s};
    writeLines(user(u"tegiru2.sle"_s), mine);
    writeLines(user(u"own.sle"_s), {u"own"_s});
    if (emptyFile) {
        QFile file(user(u"d_tegiru.sle"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    StyleSheet sheet;
    QVERIFY(StyleFiles::styleLoad(sheet, user(u"d_tegiru.sle"_s), *m_env));
    QCOMPARE(sheet.size(), 2);
    QCOMPARE(sheet.dataText(6), u"d_tegiru.sle"_s);
    // Only that file comes back: the user's other layouts keep their changes, and factory
    // layouts the user deleted stay deleted.
    QCOMPARE(readBytes(user(u"tegiru2.sle"_s)), "header;Ver1.2;1;1;0;0;401;100;0;0;;\r\nmine\r\n"_ba);
    QCOMPARE(readBytes(user(u"own.sle"_s)), "own\r\n"_ba);
    QVERIFY(!QFile::exists(user(u"tegiru.sle"_s)));
    QVERIFY(!QFile::exists(user(u"d_tegiru2.sle"_s)));
}

void TestStyleFiles::lineEndsAndEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString header = u"header;Ver1.2;0;0;9;0;401;100;0;0;;"_s;
    const QString item = u"0;6;0;0;char;10;10;0;0;0;0;0;0;ＭＳ 明朝;12;;0;0;0;東京都;0;0;"_s;
    const QByteArray cp932Header = CodePage932File::encode(header);
    const QByteArray cp932Item = CodePage932File::encode(item);
    QTest::newRow("CR LF") << cp932Header + "\r\n" + cp932Item + "\r\n";
    QTest::newRow("LF") << cp932Header + "\n" + cp932Item + "\n";
    QTest::newRow("CR") << cp932Header + "\r" + cp932Item + "\r";
    QTest::newRow("CR, last line unterminated") << cp932Header + "\r" + cp932Item;
    QTest::newRow("UTF-8 without BOM") << (header + u"\r\n"_s + item + u"\r\n"_s).toUtf8();
    QTest::newRow("UTF-8 with BOM, LF") << "\xEF\xBB\xBF"_ba + (header + u"\n"_s + item).toUtf8();
}

void TestStyleFiles::lineEndsAndEncodings()
{
    QFETCH(QByteArray, bytes);
    QFile file(user(u"tegiru.sle"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    StyleSheet sheet;
    LayoutControls controls;
    QString error;
    QVERIFY2(StyleFiles::styleOpen(sheet, user(u"tegiru.sle"_s), *m_env, controls, {}, &error),
             qPrintable(error));
    QCOMPARE(sheet.size(), 2);
    QCOMPARE(sheet.dataText(6), u"東京都"_s);
    QCOMPARE(controls.paperSize, 9);
}

void TestStyleFiles::nonRegularLayoutPathIsAnError_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << u"folder"_s;
#ifdef Q_OS_UNIX
    QTest::newRow("FIFO") << u"fifo"_s;
    QTest::newRow("link to /dev/zero") << u"device"_s;
#endif
}

void TestStyleFiles::nonRegularLayoutPathIsAnError()
{
    QFETCH(QString, kind);
    const QString path = user(u"tegiru.sle"_s);
    if (kind == u"folder"_s) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"fifo"_s) {
        QCOMPARE(QProcess::execute(u"mkfifo"_s, {path}), 0);
    } else {
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    }
    StyleSheet sheet;
    LayoutControls controls;
    QString error;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!StyleFiles::styleOpen(sheet, path, *m_env, controls, {}, &error));
    QVERIFY(timer.elapsed() < 1000);
    QVERIFY2(error.contains(u"tegiru.sle"_s), qPrintable(error));
    // Nothing to print and nothing that could be saved over the path.
    QCOMPARE(sheet.lines(), QStringList{StyleFiles::resetHeader()});
    QVERIFY(StyleFiles::styleSave(sheet));
    // The factory copy is not spread over the style folder either.
    QVERIFY(!QFile::exists(user(u"d_tegiru.sle"_s)));
}

void TestStyleFiles::headerRead_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("landscape");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("headerAfter");
    // The controls start at x = 0, y = 0, paper 7, landscape 0, source 4, pane 500, zoom 110.
    QTest::newRow("Ver1.1 with offsets: rewritten with the previous printer numbers")
        << u"header;Ver1.1;2;3;0;1;401;100;"_s << 2 << 3 << 1 << 0
        << u"header;Ver1.2;2;3;7;0;500;110;4;0;;"_s;
    QTest::newRow("offsets unchanged: header kept") << u"header;Ver1.2;0;0;9;1;401;100;2;0;;"_s << 0 << 0 << 1
                                                    << 2 << u"header;Ver1.2;0;0;9;1;401;100;2;0;;"_s;
    QTest::newRow("not numbers read as 0")
        << u"header;Ver1.2;x;;9;y;1;1;z;0;;"_s << 0 << 0 << 0 << 0 << u"header;Ver1.2;x;;9;y;1;1;z;0;;"_s;
}

void TestStyleFiles::headerRead()
{
    QFETCH(QString, header);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, landscape);
    QFETCH(int, source);
    QFETCH(QString, headerAfter);
    StyleSheet sheet;
    sheet.setLines({header, u"0;1;0;0;char;1;1;"_s});
    LayoutControls controls;
    controls.paperSize = 7;
    controls.paperSource = 4;
    controls.leftPaneWidth = 500;
    QVERIFY(StyleFiles::headerRead(sheet, controls));
    QCOMPARE(controls.offsetXMm, x);
    QCOMPARE(controls.offsetYMm, y);
    QCOMPARE(controls.landscape, landscape);
    QCOMPARE(controls.paperSource, source);
    QCOMPARE(sheet.line(0), headerAfter);
}

void TestStyleFiles::headerWriteFormat()
{
    StyleSheet sheet;
    sheet.setLines({StyleFiles::resetHeader()});
    LayoutControls controls{5, -3, 9, 1, 15, 420, 120};
    StyleFiles::headerWrite(sheet, controls);
    QCOMPARE(sheet.line(0), u"header;Ver1.2;5;-3;9;1;420;120;15;0;;"_s);
    // Written, closed and read again, the offsets come back.
    const QString path = user(u"tegiru.sle"_s);
    sheet.setLines(sheet.lines() + QStringList{u"0;1;0;0;char;1;1;"_s});
    sheet.setLayoutPath(path);
    QVERIFY(StyleFiles::styleSave(sheet));
    LayoutControls again;
    StyleSheet reopened;
    QVERIFY(StyleFiles::styleOpen(reopened, path, *m_env, again));
    QCOMPARE(again.offsetXMm, 5);
    QCOMPARE(again.offsetYMm, -3);
    QCOMPARE(again.paperSize, 9);
    QCOMPARE(reopened.layoutPath(), path);
}

void TestStyleFiles::brokenPaperSizeIsReportedOnce()
{
    const QString path = user(u"tegiru.sle"_s);
    writeLines(path, {u"header;Ver1.1;1;0;A4;0;401;100;"_s, u"0;1;0;0;char;1;1;"_s});
    StyleSheet sheet;
    LayoutControls controls;
    controls.paperSize = 9;
    QString error;
    QVERIFY(!StyleFiles::styleOpen(sheet, path, *m_env, controls, {}, &error));
    QVERIFY2(error.contains(u"tegiru.sle"_s) && error.contains(u"A4"_s), qPrintable(error));
    // The layout is usable all the same.
    QCOMPARE(sheet.size(), 2);
    QCOMPARE(controls.offsetXMm, 1);
    QCOMPARE(controls.paperSize, 9);
}

// A file that begins with an empty line (where a layout ends) is there: the message says what
// is wrong with it, not that it is missing.
void TestStyleFiles::emptyFirstLineIsNotAMissingFile()
{
    const QString path = user(u"tegiru.sle"_s);
    writeLines(path, {QString(), u"header;Ver1.1;1;0;A4;0;401;100;"_s});
    StyleSheet sheet;
    LayoutControls controls;
    QString error;
    QVERIFY(!StyleFiles::styleOpen(sheet, path, *m_env, controls, {}, &error));
    QVERIFY2(error.contains(u"1行目が空"_s) && !error.contains(u"ありません"_s), qPrintable(error));
    QVERIFY(QFile::exists(path));
}

void TestStyleFiles::oneLineSheetIsNeverSaved_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("lone header") << QStringList{StyleFiles::resetHeader()};
    QTest::newRow("empty sheet") << QStringList{};
}

void TestStyleFiles::oneLineSheetIsNeverSaved()
{
    QFETCH(QStringList, lines);
    const QString path = user(u"tegiru.sle"_s);
    writeLines(path, {u"header;Ver1.1;0;0;0;0;401;100;"_s, u"0;1;0;0;char;1;1;"_s});
    const QByteArray before = readBytes(path);
    StyleSheet sheet;
    StyleFiles::styleNew(sheet);
    QCOMPARE(sheet.layoutPath(), QString());
    sheet.setLines(lines);
    sheet.setLayoutPath(path);
    QVERIFY(StyleFiles::styleSave(sheet));
    QCOMPARE(readBytes(path), before);
}

void TestStyleFiles::saveWritesCodePage932WithCrLf()
{
    const QString path = user(u"tegiru.sle"_s);
    StyleSheet sheet;
    sheet.setLines({StyleFiles::resetHeader(),
                    u"0;201;0;0;char;10;10;0;0;0;0;0;0;ＭＳ 明朝;12;;0;0;0;お届け先～①;0;0;"_s});
    sheet.setLayoutPath(path);
    QVERIFY(StyleFiles::styleSave(sheet));
    const QByteArray bytes = readBytes(path);
    QVERIFY(bytes.endsWith("0;0;\r\n"));
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.contains("\x82\xa8\x93\xcd\x82\xaf\x90\xe6\x81\x60\x87\x40")); // お届け先～① in Shift_JIS
    StyleSheet again;
    QVERIFY(StyleFiles::styleLoad(again, path, *m_env));
    QCOMPARE(again.lines(), sheet.lines());
}

void TestStyleFiles::paperKindSwitching()
{
    LayoutControls controls;
    StyleSheet sheet;
    QString layoutFile = u"tegiru.sle"_s;
    QVERIFY(StyleFiles::styleOpen(sheet, user(layoutFile), *m_env, controls));
    sheet.setItemText(6, u"edited"_s);
    int rewrites = 0;
    StyleFiles::Hooks hooks;
    hooks.rewriteSlipTexts = [&](StyleSheet &s) {
        ++rewrites;
        s.setItemText(6, u"from the slip editor"_s);
    };
    QVERIFY(StyleFiles::paperSelect(sheet, 1, layoutFile, *m_env, controls, hooks));
    QCOMPARE(layoutFile, u"d_tegiru.sle"_s);
    QCOMPARE(sheet.layoutPath(), user(u"d_tegiru.sle"_s));
    QCOMPARE(sheet.dataText(6), u"from the slip editor"_s);
    QCOMPARE(rewrites, 1);
    // The previous layout was saved first.
    StyleSheet saved;
    QVERIFY(StyleFiles::styleLoad(saved, user(u"tegiru.sle"_s), *m_env));
    QCOMPARE(saved.dataText(6), u"edited"_s);
    // Selecting it again with its file gone brings back that factory file alone.
    QVERIFY(StyleFiles::paperSelect(sheet, 0, layoutFile, *m_env, controls, hooks));
    QVERIFY(QFile::remove(user(u"d_tegiru.sle"_s)));
    writeLines(user(u"tegiru2.sle"_s), {u"mine"_s});
    QVERIFY(StyleFiles::paperSelect(sheet, 1, layoutFile, *m_env, controls, hooks));
    QCOMPARE(readBytes(user(u"d_tegiru.sle"_s)), readBytes(factory(u"d_tegiru.sle"_s)));
    QCOMPARE(readBytes(user(u"tegiru2.sle"_s)), "mine\r\n"_ba);
    // Any other kind keeps the file name.
    QVERIFY(StyleFiles::paperSelect(sheet, 7, layoutFile, *m_env, controls, hooks));
    QCOMPARE(layoutFile, u"d_tegiru.sle"_s);
}

void TestStyleFiles::failedSaveKeepsTheOldLayout()
{
    StyleSheet sheet;
    sheet.setLines({StyleFiles::resetHeader(), u"0;6;0;0;char;1;1;"_s});
    sheet.setLayoutPath(m_dir->filePath(u"no such folder/x.sle"_s));
    LayoutControls controls;
    QString layoutFile = u"tegiru.sle"_s;
    QString error;
    QVERIFY(!StyleFiles::paperSelect(sheet, 1, layoutFile, *m_env, controls, {}, &error));
    QVERIFY(error.contains(u"x.sle"_s));
    QCOMPARE(layoutFile, u"tegiru.sle"_s);
    QCOMPARE(sheet.size(), 2);
}

void TestStyleFiles::restoreStyleData()
{
    const QString prt = QDir(m_env->confFolder()).filePath(m_env->settingsFileName(u"prt"_s));
    writeLines(prt, {u"printer"_s});
    writeLines(user(u"tegiru.sle"_s), {u"header;Ver1.1;0;0;0;0;401;100;"_s, u"0;6;0;0;char;1;1;mine"_s});
    writeLines(user(u"own.sle"_s), {u"own"_s});
    StyleSheet sheet;
    LayoutControls controls;
    QVERIFY(StyleFiles::styleOpen(sheet, user(u"tegiru.sle"_s), *m_env, controls));
    sheet.setItemText(6, u"unsaved"_s);
    QVERIFY(StyleFiles::restoreStyleData(sheet, u"tegiru.sle"_s, *m_env, controls));
    // The printer settings belong to the window, which deletes them before the restore.
    QVERIFY(QFile::exists(prt));
    QCOMPARE(readBytes(user(u"tegiru.sle"_s)), readBytes(factory(u"tegiru.sle"_s)));
    QVERIFY(QFile::exists(user(u"own.sle"_s)));
    QCOMPARE(sheet.dataText(6), u"tegiru.sle"_s);
    QCOMPARE(controls.paperSize, 9);
    QCOMPARE(controls.landscape, 1);
}

void TestStyleFiles::ver10IsConverted()
{
    const QStringList old{u"header;Ver1.0;0;0;0;0;401;100;"_s,
                          u"0;6;0;0;char;10;20;0;0;0;ＭＳ 明朝;12;;0;0;0;山田;0;0;"_s,
                          u"0;0;0;0;line;1;2;3;4;0;実線;0;0;"_s};
    const QStringList converted = StyleFiles::convertVer10(old);
    QCOMPARE(converted.at(0), u"header;Ver1.1;0;0;0;0;401;100;"_s);
    QCOMPARE(converted.at(1), u"0;6;0;0;char;10;20;10;20;0;0;0;ＭＳ 明朝;12;;0;0;0;山田;0;0;"_s);
    QCOMPARE(converted.at(2), old.at(2));
    const QStringList current{u"header;Ver1.1;0;0;0;0;401;100;"_s, old.at(1)};
    QCOMPARE(StyleFiles::convertVer10(current), current);
}

void TestStyleFiles::missingEverywhereLeavesAnUnsavableSheet()
{
    StyleSheet sheet;
    LayoutControls controls;
    QString error;
    QVERIFY(!StyleFiles::styleOpen(sheet, user(u"nowhere.sle"_s), *m_env, controls, {}, &error));
    QVERIFY(error.contains(u"nowhere.sle"_s));
    QCOMPARE(sheet.lines(), QStringList{StyleFiles::resetHeader()});
    QVERIFY(StyleFiles::styleSave(sheet));
    QVERIFY(!QFile::exists(user(u"nowhere.sle"_s)));
    // An edition without a layout file opens its style folder: an empty page, quietly.
    QVERIFY(StyleFiles::styleOpen(sheet, m_env->styleFolder(), *m_env, controls, {}, &error));
    QCOMPARE(sheet.lines(), QStringList{StyleFiles::resetHeader()});
    QCOMPARE(sheet.layoutPath(), QString());
}

QTEST_APPLESS_MAIN(TestStyleFiles)
#include "TestStyleFiles.moc"
