/*
 * Checks how one stored text is spread over the input boxes for a telephone number, a date or a
 * postal code. For telephone numbers and dates each row is split into three parts, and the parts
 * are joined again where the text has the form that joining writes. Postal codes are only split.
 */
#include "base/JoinedFields.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestJoinedFields : public QObject
{
    Q_OBJECT

private slots:
    void telRoundTrip_data();
    void telRoundTrip();
    void dateRoundTrip_data();
    void dateRoundTrip();
    void zipHalves();
};

void TestJoinedFields::telRoundTrip_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("three parts") << u"03-1234-5678"_s << QStringList{u"03"_s, u"1234"_s, u"5678"_s};
    QTest::newRow("empty boxes") << u"--"_s << QStringList{QString(), QString(), QString()};
    // Without a dash the whole number lands in the first box and the other two stay empty.
    QTest::newRow("no dash") << u"0988"_s << QStringList{u"0988"_s, QString(), QString()};
    // A fourth part stays in the third box, so saving writes the same text back.
    QTest::newRow("four parts") << u"03-1234-5678-9"_s << QStringList{u"03"_s, u"1234"_s, u"5678-9"_s};
}

void TestJoinedFields::telRoundTrip()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, parts);
    // Parts are counted from 1, the list from 0.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(JoinedFields::telPart(stored, i + 1), parts.at(i));
    // Joining puts in two dashes even between empty boxes, so a text with fewer, such as "0988",
    // cannot come back unchanged and is only split.
    if (stored.count(u'-') >= 2)
        QCOMPARE(JoinedFields::joinTel(parts.at(0), parts.at(1), parts.at(2)), stored);
}

void TestJoinedFields::dateRoundTrip_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("slashes") << u"2026/12/24"_s << QStringList{u"2026"_s, u"12"_s, u"24"_s};
    QTest::newRow("empty") << u"//"_s << QStringList{QString(), QString(), QString()};
    // Dashes are understood on reading, but joining writes slashes. This row has no slash and so
    // skips the way back below.
    QTest::newRow("dashes") << u"2026-12-25"_s << QStringList{u"2026"_s, u"12"_s, u"25"_s};
    QTest::newRow("month and day") << u"/3/4"_s << QStringList{QString(), u"3"_s, u"4"_s};
    // A text with no separator goes whole into the first box, so nothing typed is lost from view.
    QTest::newRow("no separator") << u"12月24日"_s << QStringList{u"12月24日"_s, QString(), QString()};
    QTest::newRow("nothing") << QString() << QStringList{QString(), QString(), QString()};
}

void TestJoinedFields::dateRoundTrip()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, parts);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(JoinedFields::datePart(stored, i + 1), parts.at(i));
    if (stored.count(u'/') == 2)
        QCOMPARE(JoinedFields::joinDate(parts.at(0), parts.at(1), parts.at(2)), stored);
}

void TestJoinedFields::zipHalves()
{
    QCOMPARE(JoinedFields::zipFirst(u"1000005"_s), u"100"_s);
    QCOMPARE(JoinedFields::zipSecond(u"1000005"_s), u"0005"_s);
    // The second half is all that follows the first three characters, not just four of them:
    // "10000059" gives "00059". A code of three characters or fewer has an empty second half.
    QCOMPARE(JoinedFields::zipSecond(u"10000059"_s), u"00059"_s);
    QCOMPARE(JoinedFields::zipFirst(u"10"_s), u"10"_s);
    QCOMPARE(JoinedFields::zipSecond(u"10"_s), QString());
}

QTEST_GUILESS_MAIN(TestJoinedFields)
#include "TestJoinedFields.moc"
