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

void TestStyleSheet::setItemText_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const QStringList sheet{u"header;Ver1.1;0;0;0;0;401;100;"_s,
                            u"0;6;0;0;data;10;20;0;0;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;old;0;0;9;"_s,
                            u"0;6;0;0;data;50;20;0;0;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;second;0;0;"_s,
                            u"1;41;0;0;char;5;5;"_s};
    QStringList first = sheet;
    first[1] = u"0;6;0;0;data;10;20;0;0;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;山田太郎;0;0;9;"_s;
    QTest::newRow("first match only, field 23 kept") << 6 << u"山田太郎"_s << first;
    QStringList shortRecord = sheet;
    shortRecord[3] = u"1;41;0;0;char;5;5;;;;;;;;;;;;;\\1000;;;"_s;
    QTest::newRow("missing fields become empty") << 41 << u"\\1000"_s << shortRecord;
    QTest::newRow("unknown number") << 99 << u"x"_s << sheet;
    QStringList longRecord = sheet;
    longRecord[2] = u"0;7;0;0;data;50;20;0;0;0.5;0.5;0;0;ＭＳ 明朝;12;標準;0;0;0;影;0;0;4;"_s;
    QTest::newRow("fields after 23 dropped") << 7 << u"影"_s << longRecord;
    QStringList unsafe = sheet;
    unsafe[1] = u"0;6;0;0;data;10;20;0;0;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;A；B C;0;0;9;"_s;
    QTest::newRow("separator and line breaks cannot break the record") << 6 << u"A;B\r\n C"_s << unsafe;
}

void TestStyleSheet::setItemText()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    StyleSheet sheet;
    sheet.setLines({u"header;Ver1.1;0;0;0;0;401;100;"_s,
                    u"0;6;0;0;data;10;20;0;0;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;old;0;0;9;"_s,
                    u"0;6;0;0;data;50;20;0;0;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;second;0;0;"_s,
                    u"1;41;0;0;char;5;5;"_s});
    if (number == 7)
        sheet.setLine(2,
                      u"0;7;0;0;data;50;20;0;0;0.5;0.5;0;0;ＭＳ 明朝;12;標準;0;0;0;old;0;0;4;extra;more;"_s);
    sheet.setItemText(number, text);
    QCOMPARE(sheet.lines(), expected);
}

QTEST_APPLESS_MAIN(TestStyleSheet)
#include "TestStyleSheet.moc"
