/*
 * Pins down functions that return the n-th part of a text, counted from 1, and one that removes
 * line breaks. The splitters look alike but differ at the edges: in what they return past the end,
 * for n of 0 or less, and for a text without a separator. The tables fix these differences, so one
 * splitter cannot simply be put in place of another.
 */
#include "base/TextSplit.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestTextSplit : public QObject
{
    Q_OBJECT

private slots:
    void splitField_data();
    void splitField();
    void splitComma_data();
    void splitComma();
    void splitDash_data();
    void splitDash();
    void splitDate_data();
    void splitDate();
    void splitBy_data();
    void splitBy();
    void stripNewlines();
};

// The columns shared by the tables with a fixed separator. The table of splitBy needs a separator
// column and declares its own.
static void addColumns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
}

void TestTextSplit::splitField_data()
{
    addColumns();
    QTest::newRow("first") << u"a;b"_s << 1 << u"a"_s;
    QTest::newRow("second") << u"a;b"_s << 2 << u"b"_s;
    QTest::newRow("past the end") << u"a;b"_s << 3 << QString();
    // An empty field and a missing one both compare equal to QString(), so a caller cannot tell
    // the third field here from the fourth in the next row.
    QTest::newRow("trailing separator makes an empty third") << u"a;b;"_s << 3 << QString();
    QTest::newRow("trailing separator, fourth") << u"a;b;"_s << 4 << QString();
    QTest::newRow("empty text") << QString() << 1 << QString();
    // Zero and negative numbers give an empty text here, whereas SplitComma and SplitBy run on to
    // the last field for zero.
    QTest::newRow("zero") << u"a;b"_s << 0 << QString();
    QTest::newRow("negative") << u"a;b"_s << -1 << QString();
    QTest::newRow("empty middle") << u"a;;c"_s << 3 << u"c"_s;
    QTest::newRow("layout line") << u"0;31;0;0;data;12.5;"_s << 6 << u"12.5"_s;
}

void TestTextSplit::splitField()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(SplitField(text, n), expected);
}

void TestTextSplit::splitComma_data()
{
    addColumns();
    QTest::newRow("first") << u"a,b,c,"_s << 1 << u"a"_s;
    QTest::newRow("third, ended by comma") << u"a,b,c,"_s << 3 << u"c"_s;
    // Past the end the last field is repeated, not an empty text as with the semicolon.
    QTest::newRow("past the end repeats last") << u"a,b,c,"_s << 4 << u"c"_s;
    // Only a field closed by a comma counts. In "a,b,c" the c is not closed, so b is the last
    // field, and asking for the third repeats it.
    QTest::newRow("text after last comma never returned") << u"a,b,c"_s << 3 << u"b"_s;
    // With no comma no field is closed, so even the first one is empty.
    QTest::newRow("no comma") << u"abc"_s << 1 << QString();
    QTest::newRow("no comma, later field") << u"abc"_s << 2 << QString();
    QTest::newRow("empty field") << u"a,,c,"_s << 2 << QString();
    QTest::newRow("zero walks to the last") << u"a,b,c,"_s << 0 << u"c"_s;
}

void TestTextSplit::splitComma()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(SplitComma(text, n), expected);
}

void TestTextSplit::splitDash_data()
{
    addColumns();
    QTest::newRow("telephone 1") << u"090-1234-5678"_s << 1 << u"090"_s;
    QTest::newRow("telephone 3") << u"090-1234-5678"_s << 3 << u"5678"_s;
    QTest::newRow("telephone 4") << u"090-1234-5678"_s << 4 << QString();
    QTest::newRow("two parts, third") << u"03-1234"_s << 3 << QString();
    // Without a dash the whole text is the first part, unlike SplitComma, which returns nothing
    // for a text without its separator.
    QTest::newRow("no dash, 1") << u"0312345678"_s << 1 << u"0312345678"_s;
    QTest::newRow("no dash, 2") << u"0312345678"_s << 2 << QString();
    QTest::newRow("empty number") << u"--"_s << 2 << QString();
    QTest::newRow("zero") << u"1-2"_s << 0 << QString();
}

void TestTextSplit::splitDash()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(SplitDash(text, n), expected);
}

void TestTextSplit::splitDate_data()
{
    addColumns();
    QTest::newRow("slash year") << u"2024/1/5"_s << 1 << u"2024"_s;
    QTest::newRow("slash month") << u"2024/1/5"_s << 2 << u"1"_s;
    QTest::newRow("slash day") << u"2024/1/5"_s << 3 << u"5"_s;
    QTest::newRow("dash month") << u"2024-01-05"_s << 2 << u"01"_s;
    // Once a dash occurs, slashes are ordinary characters: "2024/01-05" has the two parts
    // "2024/01" and "05".
    QTest::newRow("both kinds split at dash only") << u"2024/01-05"_s << 1 << u"2024/01"_s;
    QTest::newRow("both kinds, second") << u"2024/01-05"_s << 2 << u"05"_s;
    // A date with no separator at all gives an empty first part, where SplitDash would return the
    // whole text.
    QTest::newRow("eight digits") << u"20240105"_s << 1 << QString();
    // An empty year keeps its place, so the month is still part 2.
    QTest::newRow("no year") << u"/3/14"_s << 1 << QString();
    QTest::newRow("no year, month") << u"/3/14"_s << 2 << u"3"_s;
    QTest::newRow("empty date") << u"//"_s << 3 << QString();
}

void TestTextSplit::splitDate()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(SplitDate(text, n), expected);
}

void TestTextSplit::splitBy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dash 2") << u"100-0001"_s << u"-"_s << 2 << u"0001"_s;
    QTest::newRow("dash past end") << u"100-0001"_s << u"-"_s << 3 << QString();
    QTest::newRow("no separator in text") << u"1000001"_s << u"-"_s << 1 << u"1000001"_s;
    // An empty separator gives an empty text even for part 1, and not the whole text.
    QTest::newRow("empty separator") << u"a-b"_s << QString() << 1 << QString();
    // The count never reaches 0 or less, so the walk ends at the last field, as SplitComma's.
    QTest::newRow("zero walks to the last") << u"a-b"_s << u"-"_s << 0 << u"b"_s;
    // Negative numbers behave like zero: for "a-b-c" the last field, c.
    QTest::newRow("negative walks to the last") << u"a-b-c"_s << u"-"_s << -1 << u"c"_s;
}

void TestTextSplit::splitBy()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(SplitBy(text, separator, n), expected);
}

void TestTextSplit::stripNewlines()
{
    // CR LF, a lone CR and a lone LF all go, and no blank is put in their place, so the characters
    // around them join up.
    QCOMPARE(StripNewlines(u"品名\r\n一\r二\n三"_s), u"品名一二三"_s);
    QCOMPARE(StripNewlines(QString()), QString());
}

QTEST_APPLESS_MAIN(TestTextSplit)
#include "TestTextSplit.moc"
