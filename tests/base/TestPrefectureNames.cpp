/*
 * Checks the list of Japanese prefectures and the two ways of finding one in an address: anywhere
 * in a text, or only at its start, with the remainder returned as well. A name counts only when
 * complete with its suffix, and when nothing is found the prefecture is empty.
 */
#include "base/PrefectureNames.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestPrefectureNames : public QObject
{
    Q_OBJECT

private slots:
    void officialOrder();
    void firstIn_data();
    void firstIn();
    void splitOff_data();
    void splitOff();
};

void TestPrefectureNames::officialOrder()
{
    const QStringList &names = PrefectureNames::all();
    QCOMPARE(names.size(), 47);
    QCOMPARE(names.first(), u"北海道"_s);
    // Positions count from 0, so the thirteenth name is at 12. Samples at both ends and in the
    // middle catch an entry that is missing or out of place.
    QCOMPARE(names.at(12), u"東京都"_s);
    QCOMPARE(names.at(25), u"京都府"_s);
    QCOMPARE(names.last(), u"沖縄県"_s);
    QCOMPARE(PrefectureNames::indexOf(u"大阪府"_s), 26);
    // Only the full name is found; without its suffix the answer is -1.
    QCOMPARE(PrefectureNames::indexOf(u"東京"_s), -1);
    for (const QString &name : names) {
        const QChar suffix = name.back();
        QVERIFY2(suffix == u'都' || suffix == u'道' || suffix == u'府' || suffix == u'県', qPrintable(name));
    }
}

void TestPrefectureNames::firstIn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prefecture");
    QTest::newRow("start") << u"東京都千代田区丸の内"_s << u"東京都"_s;
    QTest::newRow("inside") << u"〒100-0005 東京都千代田区"_s << u"東京都"_s;
    // 京都府 stands before 大阪府 in the list (25 against 26), so taking the first list entry that
    // occurs would give the wrong one. The position in the text decides.
    QTest::newRow("earliest wins") << u"大阪府京都府"_s << u"大阪府"_s;
    // "京都府" contains "都府" but no other name: the match is the whole name.
    QTest::newRow("kyoto") << u"京都府京都市"_s << u"京都府"_s;
    QTest::newRow("four characters") << u"神奈川県横浜市"_s << u"神奈川県"_s;
    QTest::newRow("none") << u"千代田区丸の内"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestPrefectureNames::firstIn()
{
    QFETCH(QString, text);
    QFETCH(QString, prefecture);
    QCOMPARE(PrefectureNames::firstIn(text), prefecture);
}

void TestPrefectureNames::splitOff_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("prefecture");
    QTest::addColumn<QString>("rest");
    QTest::newRow("plain") << u"北海道札幌市北区"_s << u"北海道"_s << u"札幌市北区"_s;
    // An ideographic space in front and a plain one after the name are both dropped.
    QTest::newRow("blanks") << u"\u3000沖縄県 那覇市"_s << u"沖縄県"_s << u"那覇市"_s;
    QTest::newRow("only the prefecture") << u"和歌山県"_s << u"和歌山県"_s << QString();
    // A prefecture further on is not split off, and the rest is then the whole address, its inner
    // blank included.
    QTest::newRow("not at the start") << u"市内 東京都"_s << QString() << u"市内 東京都"_s;
    QTest::newRow("without suffix") << u"東京千代田区"_s << QString() << u"東京千代田区"_s;
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestPrefectureNames::splitOff()
{
    QFETCH(QString, address);
    QFETCH(QString, prefecture);
    QFETCH(QString, rest);
    const PrefectureNames::Split split = PrefectureNames::splitOff(address);
    QCOMPARE(split.prefecture, prefecture);
    QCOMPARE(split.rest, rest);
}

QTEST_GUILESS_MAIN(TestPrefectureNames)
#include "TestPrefectureNames.moc"
