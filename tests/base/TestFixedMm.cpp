/*
 * Checks decimal millimetre values that are stored as a whole number of ten-thousandths, so 12 is
 * raw 120000. One table drives the reading of text, and a second drives quotients through two
 * functions that must agree. The last test covers products and quotients too large for 64 bits on
 * the way, and rounding to whole numbers. The tests compare raw integers, so no floating-point
 * tolerance comes in.
 */
#include "base/FixedMm.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

class TestFixedMm : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void arithmeticRoundsHalfToEven_data();
    void arithmeticRoundsHalfToEven();
    void wideIntermediatesAndSaturation();
};

void TestFixedMm::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("whole") << u"12"_s << true << qint64(120000);
    QTest::newRow("blanks and sign") << u" -3.25 "_s << true << qint64(-32500);
    QTest::newRow("plus") << u"+7"_s << true << qint64(70000);
    QTest::newRow("fraction only") << u".5"_s << true << qint64(5000);
    // Half a raw unit goes to the even neighbour: 0.00005 is 0.5 units and gives 0, while 0.00015
    // is 1.5 units and gives 2.
    QTest::newRow("half to even, down") << u"0.00005"_s << true << qint64(0);
    QTest::newRow("half to even, up") << u"0.00015"_s << true << qint64(2);
    // The digits after the fifth decimal count too: 0.000051 is 0.51 units, no longer a tie, and
    // goes up to 1.
    QTest::newRow("above half") << u"0.000051"_s << true << qint64(1);
    QTest::newRow("below half") << u"0.00004999"_s << true << qint64(0);
    QTest::newRow("many decimals") << u"1.12345678901234567890123"_s << true << qint64(11235);
    // Fourteen nines times 10000 stay below the 64-bit limit of about 9.22 * 10^18. Fifteen nines
    // would give about 9.99 * 10^18, so the next row expects a refusal and not a saturated value.
    QTest::newRow("fourteen digits") << u"99999999999999"_s << true << qint64(999999999999990000);
    QTest::newRow("fifteen digits") << u"999999999999999"_s << false << qint64(0);
    QTest::newRow("empty") << QString() << false << qint64(0);
    QTest::newRow("dot only") << u"."_s << false << qint64(0);
    QTest::newRow("comma") << u"1,5"_s << false << qint64(0);
    QTest::newRow("letters") << u"12mm"_s << false << qint64(0);
}

void TestFixedMm::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, raw);
    const std::optional<FixedMm> value = FixedMm::parse(text);
    QCOMPARE(value.has_value(), valid);
    // A refused text has no value to look at, so the raw 0 of those rows is not compared.
    if (valid)
        QCOMPARE(value->raw(), raw);
}

void TestFixedMm::arithmeticRoundsHalfToEven_data()
{
    QTest::addColumn<qint64>("numerator");
    QTest::addColumn<qint64>("denominator");
    QTest::addColumn<qint64>("ratioRaw");
    QTest::newRow("exact") << qint64(1) << qint64(4) << qint64(2500);
    QTest::newRow("third") << qint64(1) << qint64(3) << qint64(3333);
    QTest::newRow("two thirds") << qint64(2) << qint64(3) << qint64(6667);
    // 1/20000 is 0.5 raw units and goes to 0; 3/20000 is 1.5 and goes to 2. The sign does not
    // change the rule: -1.5 goes to -2.
    QTest::newRow("half down to even") << qint64(1) << qint64(20000) << qint64(0);
    QTest::newRow("half up to even") << qint64(3) << qint64(20000) << qint64(2);
    QTest::newRow("negative half") << qint64(-3) << qint64(20000) << qint64(-2);
    QTest::newRow("negative denominator") << qint64(1) << qint64(-3) << qint64(-3333);
}

void TestFixedMm::arithmeticRoundsHalfToEven()
{
    QFETCH(qint64, numerator);
    QFETCH(qint64, denominator);
    QFETCH(qint64, ratioRaw);
    QCOMPARE(FixedMm::ratio(numerator, denominator).raw(), ratioRaw);
    QCOMPARE(Round4(numerator, denominator).raw(), ratioRaw);
}

void TestFixedMm::wideIntermediatesAndSaturation()
{
    // 10^13 mm * 10^4 mm: the product of the raw values needs more than 64 bits on the way.
    const FixedMm big = FixedMm::fromInt(10000000000000);
    QCOMPARE((big / FixedMm::fromInt(4)).raw(), FixedMm::fromInt(2500000000000).raw());
    QCOMPARE((big * FixedMm::fromRaw(5000)).raw(), FixedMm::fromInt(5000000000000).raw());
    // Scaling the numerator by 10000 before the division already exceeds 64 bits here, yet the
    // quotient is exactly 1, raw 10000.
    QCOMPARE(FixedMm::ratio(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()).raw(),
             FixedMm::Scale);
    // Results beyond 64 bits saturate instead of wrapping round.
    QCOMPARE((big * big).raw(), std::numeric_limits<qint64>::max());
    QCOMPARE((big * -big).raw(), std::numeric_limits<qint64>::min());
    // Raw 25000 is 2.5 and goes to the even 2, 3.5 goes to 4. For -2.5, Round and Trunc both give
    // -2, and only Floor goes down to -3.
    QCOMPARE(Round(FixedMm::fromRaw(25000)), qint64(2));
    QCOMPARE(Round(FixedMm::fromRaw(35000)), qint64(4));
    QCOMPARE(Round(FixedMm::fromRaw(-25000)), qint64(-2));
    QCOMPARE(Trunc(FixedMm::fromRaw(-25000)), qint64(-2));
    QCOMPARE(Floor(FixedMm::fromRaw(-25000)), qint64(-3));
    // The whole part of -0.0001 is 0 and carries no sign, so the minus has to come from the raw
    // value.
    QCOMPARE(FixedMm::fromRaw(-1).toText(), u"-0.0001"_s);
}

QTEST_APPLESS_MAIN(TestFixedMm)
#include "TestFixedMm.moc"
