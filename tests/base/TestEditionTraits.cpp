#include "base/EditionTraits.h"
#include "base/SlipSlots.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestEditionTraits : public QObject
{
    Q_OBJECT

private slots:
    void everyEditionHasItsRow();
    void timeBands_data();
    void timeBands();
    void amountAndHistory_data();
    void amountAndHistory();
};

void TestEditionTraits::everyEditionHasItsRow()
{
    for (const EditionInfo &edition : Edition::all()) {
        const EditionTraits &traits = editionTraits(edition.code);
        QCOMPARE(traits.code, edition.code);
        QVERIFY(traits.selectableTimeBands <= traits.timeBands.size());
        // Data numbers 61 to 67 are the form's marks: never more than seven.
        QVERIFY(traits.markedTimeBands.size() <= 7);
        // The bands a user may choose are the ones the form marks, in the form's order.
        QCOMPARE(traits.timeBands.mid(0, traits.selectableTimeBands),
                 traits.markedTimeBands.mid(0, traits.selectableTimeBands));
    }
}

void TestEditionTraits::timeBands_data()
{
    QTest::addColumn<EditionCode>("edition");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("selectable");
    QTest::addColumn<QString>("lastListed");
    QTest::addColumn<QString>("firstMarked");
    QTest::addColumn<int>("marked");
    QTest::newRow("10") << EditionCode::Senbaru << 0 << 0 << QString() << QString() << 0;
    QTest::newRow("20") << EditionCode::Miroha << 7 << 7 << u"希望しない"_s << u"午前中"_s << 7;
    QTest::newRow("30") << EditionCode::Dokari << 6 << 6 << u"19時～21時"_s << u"指定なし"_s << 6;
    QTest::newRow("40") << EditionCode::Tegiru << 0 << 0 << QString() << QString() << 0;
    QTest::newRow("50") << EditionCode::Wanoke << 6 << 5 << u"希望なし"_s << u"10時～12時"_s << 5;
    QTest::newRow("60") << EditionCode::Izumaro << 0 << 0 << QString() << QString() << 0;
}

void TestEditionTraits::timeBands()
{
    QFETCH(EditionCode, edition);
    QFETCH(int, listed);
    QFETCH(int, selectable);
    QFETCH(QString, lastListed);
    QFETCH(QString, firstMarked);
    QFETCH(int, marked);
    const EditionTraits &traits = editionTraits(edition);
    QCOMPARE(traits.timeBands.size(), listed);
    QCOMPARE(traits.selectableTimeBands, selectable);
    QCOMPARE(traits.timeBands.isEmpty() ? QString() : traits.timeBands.last(), lastListed);
    QCOMPARE(traits.markedTimeBands.size(), marked);
    QCOMPARE(traits.markedTimeBands.isEmpty() ? QString() : traits.markedTimeBands.first(), firstMarked);
}

void TestEditionTraits::amountAndHistory_data()
{
    QTest::addColumn<EditionCode>("edition");
    QTest::addColumn<int>("amountSlot");
    QTest::addColumn<QString>("amountColumn");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<QString>("column6");
    QTest::addColumn<QString>("caption6");
    QTest::newRow("10") << EditionCode::Senbaru << int(SlipSlots::AmountPayment) << u"uriage"_s << true
                        << u"uriage"_s << u"金額"_s;
    QTest::newRow("20") << EditionCode::Miroha << int(SlipSlots::AmountCod) << u"uriage"_s << false
                        << u"arrivedate"_s << u"配達希望日"_s;
    QTest::newRow("30") << EditionCode::Dokari << int(SlipSlots::AmountCod) << u"daibiki"_s << true
                        << u"daibiki"_s << u"代金引換額"_s;
    QTest::newRow("40") << EditionCode::Tegiru << int(SlipSlots::AmountCod) << u"uriage"_s << false
                        << u"arrivedate"_s << u"お届け日"_s;
    QTest::newRow("50") << EditionCode::Wanoke << int(SlipSlots::AmountCod) << u"uriage"_s << false
                        << u"arrivedate"_s << u"希望お届け日"_s;
    QTest::newRow("60") << EditionCode::Izumaro << int(SlipSlots::AmountCod) << u"uriage"_s << false
                        << QString() << QString();
}

void TestEditionTraits::amountAndHistory()
{
    QFETCH(EditionCode, edition);
    QFETCH(int, amountSlot);
    QFETCH(QString, amountColumn);
    QFETCH(bool, recorded);
    QFETCH(QString, column6);
    QFETCH(QString, caption6);
    const EditionTraits &traits = editionTraits(edition);
    QCOMPARE(traits.amountSlot, amountSlot);
    QCOMPARE(traits.amountColumn, amountColumn);
    QCOMPARE(traits.historyRecordsAmount, recorded);
    QCOMPARE(traits.historyColumn6, column6);
    QCOMPARE(traits.historyColumn6Caption, caption6);
    QCOMPARE(traits.historyNumberShown, edition != EditionCode::Izumaro);
}

QTEST_APPLESS_MAIN(TestEditionTraits)
#include "TestEditionTraits.moc"
