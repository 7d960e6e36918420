#include "app/EditionProfile.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestEditionProfile : public QObject
{
    Q_OBJECT

private slots:
    void captions_data();
    void captions();
    void itemButtons_data();
    void itemButtons();
    void visibility_data();
    void visibility();
    void commonSettingsComeFirst();
    void everyEditionHasAllButtons();
};

void TestEditionProfile::captions_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption"); // empty: as designed

    QTest::newRow("10 sender") << 10 << u"companylist"_s << u"加入者名"_s;
    QTest::newRow("20 sender") << 20 << u"companylist"_s << u"ご依頼主"_s;
    QTest::newRow("50 sender") << 50 << u"companylist"_s << u"荷送人"_s;
    QTest::newRow("10 edit button") << 10 << u"Button1"_s << u"払込取扱票編集"_s;
    QTest::newRow("10 N25 last wins") << 10 << u"N25"_s << u"払込取扱票編集"_s;
    QTest::newRow("60 N25 common") << 60 << u"N25"_s << u"送り状編集"_s;
    QTest::newRow("60 N43 common") << 60 << u"N43"_s << u"選択中のお届け先を修正"_s;
    QTest::newRow("60 designed sender") << 60 << u"companylist"_s << QString();
    QTest::newRow("60 designed tab") << 60 << u"TabSheet2"_s << QString();
    QTest::newRow("10 tab") << 10 << u"TabSheet2"_s << u"ご依頼人リスト"_s;
    QTest::newRow("40 N13") << 40 << u"N13"_s << u"お届け先リスト(&C)"_s;
    QTest::newRow("10 N27") << 10 << u"N27"_s << u"ご依頼人リスト"_s;
    QTest::newRow("10 preview edit") << 10 << u"ActionPreviewEdit"_s << u"選択中のご依頼人を払込取扱票編集"_s;
    QTest::newRow("30 preview edit") << 30 << u"ActionPreviewEdit"_s << u"選択中のお届け先を送り状編集"_s;
    QTest::newRow("10 delete") << 10 << u"Actionrenzokudelete"_s << u"チェックを入れたご依頼人を削除"_s;
    QTest::newRow("20 delete") << 20 << u"Actionrenzokudelete"_s << u"チェックを入れたお届け先を削除"_s;
    QTest::newRow("10 receipt side") << 10 << u"CategoryPanel3"_s << u"受領証側"_s;
    QTest::newRow("10 fix box") << 10 << u"CheckBox3"_s << u"加入者名・通信欄・金額を固定する"_s;
    QTest::newRow("30 fix box") << 30 << u"CheckBox3"_s << u"ご依頼主・品名・代金引換額を固定する"_s;
    QTest::newRow("10 text list designed") << 10 << u"N21"_s << QString();
    QTest::newRow("20 text list") << 20 << u"SpeedButton4"_s << u"品名リスト"_s;
    QTest::newRow("20 item group") << 20 << u"GroupBox9"_s << u"品名等"_s;
    QTest::newRow("30 item group") << 30 << u"GroupBox9"_s << u"品名"_s;
    QTest::newRow("40 item group") << 40 << u"GroupBox9"_s << u"品名等"_s;
    QTest::newRow("50 item group") << 50 << u"GroupBox9"_s << u"品名"_s;
    QTest::newRow("30 amount") << 30 << u"Label15"_s << u"代金引換額:"_s;
    QTest::newRow("20 amount designed") << 20 << u"Label15"_s << QString();
    QTest::newRow("20 item label") << 20 << u"Label2"_s << u"品名4"_s;
    QTest::newRow("10 exchange") << 10 << u"N46"_s << u"チェックを入れたご依頼人の通信欄を入れ替える"_s;
}

void TestEditionProfile::captions()
{
    QFETCH(int, edition);
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QCOMPARE(EditionProfile::forEdition(edition).captionOf(control), caption);
}

void TestEditionProfile::itemButtons_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("visible");

    QTest::newRow("20 btn7") << 20 << u"btn7"_s << u"TEL1"_s << 8 << true;
    QTest::newRow("30 btn7") << 30 << u"btn7"_s << u"TEL"_s << 8 << true;
    QTest::newRow("30 btn8 hidden") << 30 << u"btn8"_s << u"TEL2"_s << 9 << false;
    QTest::newRow("btn10 hidden") << 40 << u"btn10"_s << QString() << 0 << false;
    QTest::newRow("10 sbtn1") << 10 << u"sbtn1"_s << u"郵便番号1"_s << 101 << true;
    QTest::newRow("10 account 1") << 10 << u"sbtn7"_s << u"口座番号1"_s << 151 << true;
    QTest::newRow("10 account 3") << 10 << u"sbtn9"_s << u"口座番号3"_s << 153 << true;
    QTest::newRow("10 sbtn10") << 10 << u"sbtn10"_s << u"加入者名"_s << 116 << true;
    QTest::newRow("10 sbtn11") << 10 << u"sbtn11"_s << u"金額"_s << 41 << true;
    QTest::newRow("20 sbtn5") << 20 << u"sbtn5"_s << u"氏名"_s << 16 << true;
    QTest::newRow("30 sbtn9 hidden") << 30 << u"sbtn9"_s << QString() << 0 << false;
    QTest::newRow("40 pieces") << 40 << u"sbtn9"_s << u"個数"_s << 70 << true;
    QTest::newRow("10 gbtn1") << 10 << u"gbtn1"_s << u"通信欄1"_s << 31 << true;
    QTest::newRow("20 gbtn4 ideographic") << 20 << u"gbtn4"_s << u"品\u3000名4"_s << 34 << true;
    QTest::newRow("30 gbtn4 plain space") << 30 << u"gbtn4"_s << u"品 名4"_s << 34 << true;
    QTest::newRow("10 gbtn10") << 10 << u"gbtn10"_s << u"金額"_s << 141 << true;
    QTest::newRow("10 gbtn11") << 10 << u"gbtn11"_s << QString() << 0 << false;
    QTest::newRow("20 gbtn13") << 20 << u"gbtn13"_s << u"希望なし"_s << 67 << true;
    QTest::newRow("30 gbtn7") << 30 << u"gbtn7"_s << u"引換金"_s << 41 << true;
    QTest::newRow("30 gbtn13") << 30 << u"gbtn13"_s << u"19～21時"_s << 66 << true;
    QTest::newRow("40 gbtn5") << 40 << u"gbtn5"_s << u"予定月"_s << 22 << true;
    QTest::newRow("40 gbtn7") << 40 << u"gbtn7"_s << u"保険金"_s << 71 << true;
    QTest::newRow("40 gbtn8") << 40 << u"gbtn8"_s << QString() << 0 << false;
    QTest::newRow("50 gbtn7") << 50 << u"gbtn7"_s << u"10時～12時"_s << 61 << true;
    QTest::newRow("50 year") << 50 << u"gbtn12"_s << u"日付年"_s << 121 << true;
    QTest::newRow("50 day") << 50 << u"gbtn14"_s << u"日付日"_s << 123 << true;
}

void TestEditionProfile::itemButtons()
{
    QFETCH(int, edition);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(int, number);
    QFETCH(bool, visible);
    const EditionProfile profile = EditionProfile::forEdition(edition);
    const EditionProfile::ItemButton *b = profile.button(button);
    QVERIFY(b);
    QCOMPARE(b->visible, visible);
    QCOMPARE(b->dataNumber, number);
    if (visible || !caption.isEmpty())
        QCOMPARE(b->caption, caption);
}

void TestEditionProfile::visibility_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("visible");
    QTest::newRow("10 fifth item") << 10 << u"fixitem5"_s << true;
    QTest::newRow("20 fifth item") << 20 << u"fixitem5"_s << false;
    QTest::newRow("30 amount") << 30 << u"fixkingaku"_s << true;
    QTest::newRow("40 amount") << 40 << u"fixkingaku"_s << false;
    QTest::newRow("10 yen") << 10 << u"CheckBox4"_s << true;
    QTest::newRow("50 yen") << 50 << u"CheckBox4"_s << false;
    QTest::newRow("50 print date") << 50 << u"DateTimePicker1"_s << true;
    QTest::newRow("20 print date") << 20 << u"DateTimePicker1"_s << false;
    QTest::newRow("50 bevel") << 50 << u"Bevel3"_s << true;
    QTest::newRow("10 paper kind") << 10 << u"RadioGroup2"_s << false;
}

void TestEditionProfile::visibility()
{
    QFETCH(int, edition);
    QFETCH(QString, control);
    QFETCH(bool, visible);
    const EditionProfile profile = EditionProfile::forEdition(edition);
    bool found = false;
    for (const auto &v : profile.visibility) {
        if (v.control == control) {
            QCOMPARE(v.visible, visible);
            found = true;
        }
    }
    QVERIFY(found);
}

void TestEditionProfile::commonSettingsComeFirst()
{
    const EditionProfile none = EditionProfile::forEdition(60);
    QVERIFY(!none.hasProfile);
    QCOMPARE(none.captions.size(), 2);
    QVERIFY(none.buttons.isEmpty());
    QCOMPARE(EditionProfile::historyToRecipientCaption(u"ご依頼人"_s), u"履歴からご依頼人登録"_s);
    QVERIFY(EditionProfile::forEdition(50).clearYenMark);
    QVERIFY(!EditionProfile::forEdition(30).clearYenMark);
}

void TestEditionProfile::everyEditionHasAllButtons()
{
    for (int edition : {10, 20, 30, 40, 50}) {
        const EditionProfile p = EditionProfile::forEdition(edition);
        QCOMPARE(p.buttons.size(), 10 + 11 + 14);
        QSet<int> numbers;
        for (const auto &b : p.buttons) {
            if (b.visible) {
                QVERIFY2(b.dataNumber > 0, qPrintable(b.control));
                QVERIFY2(!numbers.contains(b.dataNumber), qPrintable(b.control));
                numbers.insert(b.dataNumber);
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestEditionProfile)
#include "TestEditionProfile.moc"
