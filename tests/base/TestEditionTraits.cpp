#include "base/EditionTraits.h"
#include "base/SlipSlots.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestEditionTraits : public QObject
{
    Q_OBJECT

private slots:
    void everyEditionHasItsRow();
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
        // The columns named are ones the history and the slip details have, so a lookup by
        // name never reads nothing; a caption names a shown column only.
        const QStringList amountColumns = {u"uriage"_s, u"daibiki"_s};
        QVERIFY(amountColumns.contains(traits.amountColumn));
        QVERIFY(traits.amountSlot == SlipSlots::AmountPayment || traits.amountSlot == SlipSlots::AmountCod);
        QVERIFY(traits.historyColumn6.isEmpty() || traits.historyColumn6 == u"arrivedate"_s ||
                amountColumns.contains(traits.historyColumn6));
        QCOMPARE(traits.historyColumn6Caption.isEmpty(), traits.historyColumn6.isEmpty());
        QVERIFY(traits.importedAmountColumn.isEmpty() ||
                (QStringList{u"daibiki"_s, u"hoken"_s}).contains(traits.importedAmountColumn));
        // Only a form that prints an amount records one.
        if (traits.historyRecordsAmount)
            QVERIFY(!traits.historyColumn6.isEmpty());
    }
}

QTEST_APPLESS_MAIN(TestEditionTraits)
#include "TestEditionTraits.moc"
