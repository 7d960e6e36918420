#include "layout/StyleSheet.h"

#include "layout/LayoutFields.h"
#include "layout/StyleFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestStyleSheet : public QObject
{
    Q_OBJECT

private slots:
    void setItemText_data();
    void setItemText();
    void valueKeepsTheParsedItem();
    void savesBackByteForByte_data();
    void savesBackByteForByte();
};

namespace {

const QStringList kSheet{u"header;Ver1.1;0;0;0;0;401;100;"_s,
                         u"0;6;0;0;data;10;20;0;0;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;old;0;0;9;"_s,
                         u"0;6;0;0;data;50;20;0;0;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;second;0;0;"_s,
                         u"1;41;0;0;char;5;5;"_s};

QStringList withLine(qsizetype index, const QString &line)
{
    QStringList sheet = kSheet;
    sheet[index] = line;
    return sheet;
}

} // namespace

void TestStyleSheet::setItemText_data()
{
    QTest::addColumn<QStringList>("sheet");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("first match only, field 23 kept")
        << kSheet << 6 << u"山田太郎"_s
        << withLine(1, u"0;6;0;0;data;10;20;0;0;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;山田太郎;0;0;9;"_s);
    QTest::newRow("missing fields become empty")
        << kSheet << 41 << u"\\1000"_s << withLine(3, u"1;41;0;0;char;5;5;;;;;;;;;;;;;\\1000;;;"_s);
    QTest::newRow("unknown number") << kSheet << 99 << u"x"_s << kSheet;
    QTest::newRow("fit width (24) kept, fields after it dropped")
        << withLine(2, u"0;7;0;0;data;50;20;0;0;0.5;0.5;0;0;ＭＳ 明朝;12;標準;0;0;0;old;0;0;4;87.5;more;"_s)
        << 7 << u"影"_s
        << withLine(2, u"0;7;0;0;data;50;20;0;0;0.5;0.5;0;0;ＭＳ 明朝;12;標準;0;0;0;影;0;0;4;87.5;"_s);
    QTest::newRow("fit width kept behind an empty field 23")
        << withLine(2, u"0;8;0;0;data;50;20;0;0;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;old;0;0;;40;"_s) << 8
        << u"長い名前"_s
        << withLine(2, u"0;8;0;0;data;50;20;0;0;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;長い名前;0;0;;40;"_s);
    QTest::newRow("empty fields 23 and 24 dropped")
        << withLine(2, u"0;9;0;0;data;50;20;0;0;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;old;0;0;;;"_s) << 9 << u"値"_s
        << withLine(2, u"0;9;0;0;data;50;20;0;0;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;値;0;0;"_s);
    QTest::newRow("a number spelled otherwise is not the number")
        << withLine(3, u"1;041;0;0;char;5;5;"_s) << 41 << u"x"_s << withLine(3, u"1;041;0;0;char;5;5;"_s);
    QTest::newRow("separator and line breaks cannot break the record")
        << kSheet << 6 << u"A;B\r\n C"_s
        << withLine(1, u"0;6;0;0;data;10;20;0;0;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;A；B C;0;0;9;"_s);
}

void TestStyleSheet::setItemText()
{
    QFETCH(QStringList, sheet);
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    StyleSheet styleSheet;
    styleSheet.setLines(sheet);
    styleSheet.setItemText(number, text);
    QCOMPARE(styleSheet.lines(), expected);
}

void TestStyleSheet::valueKeepsTheParsedItem()
{
    StyleSheet sheet;
    sheet.setLines(kSheet);
    const qsizetype index = sheet.findItem(6);
    QCOMPARE(index, 1);
    sheet.setItemTextAt(index, u"山田;太郎"_s);
    const LayoutItem &item = sheet.item(index);
    QCOMPARE(item.kind(), ItemKind::Data);
    QCOMPARE(item.value(), u"山田；太郎"_s);
    QCOMPARE(item.field(LayoutField::TextValue), u"山田；太郎");
    QVERIFY(item.text());
    QCOMPARE(item.text()->x, FixedMm::fromInt(10));
    QCOMPARE(item.text()->size, 12);
    QCOMPARE(item.text()->face, u"ＭＳ 明朝"_s);
    QCOMPARE(sheet.dataText(6), u"山田；太郎"_s);
    // A record set from text again is parsed again, value included.
    sheet.setLine(index, sheet.line(index));
    QCOMPARE(sheet.item(index).value(), u"山田；太郎"_s);
    QCOMPARE(sheet.item(index).text()->x, FixedMm::fromInt(10));
}

// Every layout the program ships and the tests use, as the file writer writes it after loading.
void TestStyleSheet::savesBackByteForByte_data()
{
    QTest::addColumn<QString>("path");
    const QString source = QStringLiteral(OMBARO_TEST_DATA);
    for (const QString &folder : {source + u"/../../install/style"_s, source}) {
        const QDir dir(folder);
        const QStringList files = dir.entryList({u"*.sle"_s}, QDir::Files, QDir::Name);
        QVERIFY2(!files.isEmpty(), qPrintable(folder));
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << dir.filePath(file);
    }
}

void TestStyleSheet::savesBackByteForByte()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    StyleSheet sheet;
    sheet.setLines(StyleFiles::parseLayout(bytes));
    QVERIFY(sheet.size() > 1);
    QTemporaryDir folder;
    sheet.setLayoutPath(folder.filePath(u"saved.sle"_s));
    QString error;
    QVERIFY2(StyleFiles::styleSave(sheet, &error), qPrintable(error));
    QFile saved(sheet.layoutPath());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), bytes);
}

QTEST_APPLESS_MAIN(TestStyleSheet)
#include "TestStyleSheet.moc"
