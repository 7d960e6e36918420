#include "layout/StyleSheet.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestStyleSheet : public QObject
{
    Q_OBJECT

private slots:
    void setItemText_data();
    void setItemText();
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

QTEST_APPLESS_MAIN(TestStyleSheet)
#include "TestStyleSheet.moc"
