/*
 * Compares the fixed per-edition tables with expected values, all within the test process and
 * without files or databases. The data-driven tests look up single captions, buttons, visibility
 * entries and item names by edition. The later ones check rules over whole tables: button counts,
 * unique item numbers, and that the traits, papers, editor layouts and profiles of an edition
 * agree. An edition added to one table has to be added to the others, or the last test fails.
 */
#include "app/EditionProfile.h"
#include "app/EditorLayout.h"
#include "app/SlipEditLayout.h"
#include "base/EditionTraits.h"
#include "layout/FormPaper.h"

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
    void itemsAreNamedInWords_data();
    void itemsAreNamedInWords();
    void everyEditionInEveryTable();
};

// Control names are those of the form, and the same control may be worded differently by edition
// or not at all. Rows named "common" get their text from settings shared by the editions.
void TestEditionProfile::captions_data()
{
    QTest::addColumn<EditionCode>("edition");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption"); // empty: as designed

    QTest::newRow("10 sender") << EditionCode::Senbaru << u"companylist"_s << u"加入者名"_s;
    QTest::newRow("20 sender") << EditionCode::Miroha << u"companylist"_s << u"ご依頼主"_s;
    QTest::newRow("50 sender") << EditionCode::Wanoke << u"companylist"_s << u"荷送人"_s;
    QTest::newRow("10 edit button") << EditionCode::Senbaru << u"Button1"_s << u"払込取扱票編集"_s;
    // The shared settings give N25 the text 送り状編集, as the next row shows. Edition 10 sets it
    // again, and the later entry has to win.
    QTest::newRow("10 N25 last wins") << EditionCode::Senbaru << u"N25"_s << u"払込取扱票編集"_s;
    QTest::newRow("60 N25 common") << EditionCode::Izumaro << u"N25"_s << u"送り状編集"_s;
    QTest::newRow("60 N43 common") << EditionCode::Izumaro << u"N43"_s << u"選択中のお届け先を修正"_s;
    // Edition 60 has no profile of its own: apart from N25 and N43 it changes no caption, so the
    // lookup comes back empty.
    QTest::newRow("60 designed sender") << EditionCode::Izumaro << u"companylist"_s << QString();
    QTest::newRow("60 designed tab") << EditionCode::Izumaro << u"TabSheet2"_s << QString();
    QTest::newRow("10 tab") << EditionCode::Senbaru << u"TabSheet2"_s << u"ご依頼人リスト"_s;
    // The ampersand marks the keyboard shortcut and is part of the text compared.
    QTest::newRow("40 N13") << EditionCode::Tegiru << u"N13"_s << u"お届け先リスト(&C)"_s;
    QTest::newRow("10 N27") << EditionCode::Senbaru << u"N27"_s << u"ご依頼人リスト"_s;
    QTest::newRow("10 preview edit") << EditionCode::Senbaru << u"ActionPreviewEdit"_s
                                     << u"選択中のご依頼人を払込取扱票編集"_s;
    QTest::newRow("30 preview edit") << EditionCode::Dokari << u"ActionPreviewEdit"_s
                                     << u"選択中のお届け先を送り状編集"_s;
    QTest::newRow("10 delete") << EditionCode::Senbaru << u"Actionrenzokudelete"_s
                               << u"チェックを入れたご依頼人を削除"_s;
    QTest::newRow("20 delete") << EditionCode::Miroha << u"Actionrenzokudelete"_s
                               << u"チェックを入れたお届け先を削除"_s;
    QTest::newRow("10 receipt side") << EditionCode::Senbaru << u"CategoryPanel3"_s << u"受領証側"_s;
    QTest::newRow("10 fix box") << EditionCode::Senbaru << u"CheckBox3"_s
                                << u"加入者名・通信欄・金額を固定する"_s;
    QTest::newRow("30 fix box") << EditionCode::Dokari << u"CheckBox3"_s
                                << u"ご依頼主・品名・代金引換額を固定する"_s;
    // An edition with a profile can leave a control as designed too; empty does not mean that the
    // edition is unknown.
    QTest::newRow("10 text list designed") << EditionCode::Senbaru << u"N21"_s << QString();
    QTest::newRow("20 text list") << EditionCode::Miroha << u"SpeedButton4"_s << u"品名リスト"_s;
    QTest::newRow("20 item group") << EditionCode::Miroha << u"GroupBox9"_s << u"品名等"_s;
    QTest::newRow("30 item group") << EditionCode::Dokari << u"GroupBox9"_s << u"品名"_s;
    QTest::newRow("40 item group") << EditionCode::Tegiru << u"GroupBox9"_s << u"品名等"_s;
    QTest::newRow("50 item group") << EditionCode::Wanoke << u"GroupBox9"_s << u"品名"_s;
    QTest::newRow("30 amount") << EditionCode::Dokari << u"Label15"_s << u"代金引換額:"_s;
    QTest::newRow("20 amount designed") << EditionCode::Miroha << u"Label15"_s << QString();
    QTest::newRow("20 item label") << EditionCode::Miroha << u"Label2"_s << u"品名4"_s;
    QTest::newRow("10 exchange") << EditionCode::Senbaru << u"N46"_s
                                 << u"チェックを入れたご依頼人の通信欄を入れ替える"_s;
}

// A null and an empty QString compare equal, so either one satisfies the rows that expect the
// designed text.
void TestEditionProfile::captions()
{
    QFETCH(EditionCode, edition);
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QCOMPARE(EditionProfile::forEdition(edition).captionOf(control), caption);
}

// number is the print item a button stands for. The same button name can mean different items:
// gbtn7 is 41 in edition 30, 71 in edition 40 and 61 in edition 50.
void TestEditionProfile::itemButtons_data()
{
    QTest::addColumn<EditionCode>("edition");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("visible");

    QTest::newRow("20 btn7") << EditionCode::Miroha << u"btn7"_s << u"TEL1"_s << 8 << true;
    QTest::newRow("30 btn7") << EditionCode::Dokari << u"btn7"_s << u"TEL"_s << 8 << true;
    // A hidden button may keep its caption and number, as here, or have neither, as btn10 in the
    // next row.
    QTest::newRow("30 btn8 hidden") << EditionCode::Dokari << u"btn8"_s << u"TEL2"_s << 9 << false;
    QTest::newRow("btn10 hidden") << EditionCode::Tegiru << u"btn10"_s << QString() << 0 << false;
    // Numbers from 101 are on the tag or receipt side of the form: 106 is the name there, as 6 is
    // the recipient's name on the main part.
    QTest::newRow("10 sbtn1") << EditionCode::Senbaru << u"sbtn1"_s << u"郵便番号1"_s << 101 << true;
    // The account number buttons leave the sequence: sbtn7 to sbtn9 are 151 to 153, and sbtn10
    // goes back to 116.
    QTest::newRow("10 account 1") << EditionCode::Senbaru << u"sbtn7"_s << u"口座番号1"_s << 151 << true;
    QTest::newRow("10 account 3") << EditionCode::Senbaru << u"sbtn9"_s << u"口座番号3"_s << 153 << true;
    QTest::newRow("10 sbtn10") << EditionCode::Senbaru << u"sbtn10"_s << u"加入者名"_s << 116 << true;
    QTest::newRow("10 sbtn11") << EditionCode::Senbaru << u"sbtn11"_s << u"金額"_s << 41 << true;
    QTest::newRow("20 sbtn5") << EditionCode::Miroha << u"sbtn5"_s << u"氏名"_s << 16 << true;
    QTest::newRow("30 sbtn9 hidden") << EditionCode::Dokari << u"sbtn9"_s << QString() << 0 << false;
    QTest::newRow("40 pieces") << EditionCode::Tegiru << u"sbtn9"_s << u"個数"_s << 70 << true;
    QTest::newRow("10 gbtn1") << EditionCode::Senbaru << u"gbtn1"_s << u"通信欄1"_s << 31 << true;
    // Editions 20 and 30 space this caption differently, with an ideographic and a plain space.
    // The difference is kept, so the two must not be merged into one text.
    QTest::newRow("20 gbtn4 ideographic")
        << EditionCode::Miroha << u"gbtn4"_s << u"品\u3000名4"_s << 34 << true;
    QTest::newRow("30 gbtn4 plain space") << EditionCode::Dokari << u"gbtn4"_s << u"品 名4"_s << 34 << true;
    QTest::newRow("10 gbtn10") << EditionCode::Senbaru << u"gbtn10"_s << u"金額"_s << 141 << true;
    QTest::newRow("10 gbtn11") << EditionCode::Senbaru << u"gbtn11"_s << QString() << 0 << false;
    QTest::newRow("20 gbtn13") << EditionCode::Miroha << u"gbtn13"_s << u"希望なし"_s << 67 << true;
    QTest::newRow("30 gbtn7") << EditionCode::Dokari << u"gbtn7"_s << u"引換金"_s << 41 << true;
    QTest::newRow("30 gbtn13") << EditionCode::Dokari << u"gbtn13"_s << u"19～21時"_s << 66 << true;
    QTest::newRow("40 gbtn5") << EditionCode::Tegiru << u"gbtn5"_s << u"予定月"_s << 22 << true;
    QTest::newRow("40 gbtn7") << EditionCode::Tegiru << u"gbtn7"_s << u"保険金"_s << 71 << true;
    QTest::newRow("40 gbtn8") << EditionCode::Tegiru << u"gbtn8"_s << QString() << 0 << false;
    QTest::newRow("50 gbtn7") << EditionCode::Wanoke << u"gbtn7"_s << u"10時～12時"_s << 61 << true;
    QTest::newRow("50 year") << EditionCode::Wanoke << u"gbtn12"_s << u"日付年"_s << 121 << true;
    QTest::newRow("50 day") << EditionCode::Wanoke << u"gbtn14"_s << u"日付日"_s << 123 << true;
}

void TestEditionProfile::itemButtons()
{
    QFETCH(EditionCode, edition);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(int, number);
    QFETCH(bool, visible);
    // Held in a local so that it outlives the pointer used in the checks below.
    const EditionProfile profile = EditionProfile::forEdition(edition);
    const EditionProfile::ItemButton *b = profile.button(button);
    // Null means that the edition has no button of this name. QVERIFY leaves the function then,
    // before the pointer is used.
    QVERIFY(b);
    QCOMPARE(b->visible, visible);
    QCOMPARE(b->dataNumber, number);
    // A hidden button without an expected caption may carry any text. One with an expected
    // caption, such as btn8 of edition 30, is compared even though it is not shown.
    if (visible || !caption.isEmpty())
        QCOMPARE(b->caption, caption);
}

// Each row names a control that the profile must list; one that is not mentioned counts as a
// failure, not as visible.
void TestEditionProfile::visibility_data()
{
    QTest::addColumn<EditionCode>("edition");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("visible");
    QTest::newRow("10 fifth item") << EditionCode::Senbaru << u"fixitem5"_s << true;
    QTest::newRow("20 fifth item") << EditionCode::Miroha << u"fixitem5"_s << false;
    QTest::newRow("30 amount") << EditionCode::Dokari << u"fixkingaku"_s << true;
    QTest::newRow("40 amount") << EditionCode::Tegiru << u"fixkingaku"_s << false;
    QTest::newRow("10 yen") << EditionCode::Senbaru << u"CheckBox4"_s << true;
    QTest::newRow("50 yen") << EditionCode::Wanoke << u"CheckBox4"_s << false;
    QTest::newRow("50 print date") << EditionCode::Wanoke << u"DateTimePicker1"_s << true;
    QTest::newRow("20 print date") << EditionCode::Miroha << u"DateTimePicker1"_s << false;
    QTest::newRow("50 bevel") << EditionCode::Wanoke << u"Bevel3"_s << true;
    QTest::newRow("10 paper kind") << EditionCode::Senbaru << u"RadioGroup2"_s << false;
}

void TestEditionProfile::visibility()
{
    QFETCH(EditionCode, edition);
    QFETCH(QString, control);
    QFETCH(bool, visible);
    const EditionProfile profile = EditionProfile::forEdition(edition);
    bool found = false;
    // Goes on after a match, so a control listed twice with different values fails as well.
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
    // Edition 60 shows the shared settings alone: exactly two captions, for N25 and N43, and no
    // buttons.
    const EditionProfile none = EditionProfile::forEdition(EditionCode::Izumaro);
    QVERIFY(!none.hasProfile);
    QCOMPARE(none.captions.size(), 2);
    QVERIFY(none.buttons.isEmpty());
    // The caption is built around the edition's word for the recipient, so ご依頼人 gives 履歴からご依頼人登録.
    QCOMPARE(EditionProfile::historyToRecipientCaption(u"ご依頼人"_s), u"履歴からご依頼人登録"_s);
    QVERIFY(EditionProfile::forEdition(EditionCode::Wanoke).clearYenMark);
    QVERIFY(!EditionProfile::forEdition(EditionCode::Dokari).clearYenMark);
}

void TestEditionProfile::everyEditionHasAllButtons()
{
    // Edition 60 is left out because it has no buttons, as tested above.
    for (EditionCode edition : {EditionCode::Senbaru, EditionCode::Miroha, EditionCode::Dokari,
                                EditionCode::Tegiru, EditionCode::Wanoke}) {
        const EditionProfile p = EditionProfile::forEdition(edition);
        // 35 in each edition, which fits the highest names used above: btn10, sbtn11 and gbtn14.
        // Hidden buttons are counted too, so an edition hides a button and does not drop it.
        QCOMPARE(p.buttons.size(), 10 + 11 + 14);
        QSet<int> numbers;
        for (const auto &b : p.buttons) {
            // Hidden buttons are passed over, since several of them carry the number 0. Among the
            // visible ones an item may appear only once.
            if (b.visible) {
                QVERIFY2(b.dataNumber > 0, qPrintable(b.control));
                QVERIFY2(!numbers.contains(b.dataNumber), qPrintable(b.control));
                numbers.insert(b.dataNumber);
            }
        }
    }
}

// caption names the item in messages, sample is what the alignment page prints in its place. They
// differ where the printed box is too small for the words.
void TestEditionProfile::itemsAreNamedInWords_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("sample"); // on the alignment test page
    QTest::newRow("tag name") << 20 << 106 << u"荷札の氏名"_s << u"荷札の氏名"_s;
    QTest::newRow("tag building") << 30 << 105 << u"荷札の住所3"_s << u"荷札の住所3"_s;
    QTest::newRow("tag sender") << 50 << 116 << u"荷札の荷送人"_s << u"荷札の荷送人"_s;
    // The same number 106 is on the tag in edition 20 and on the receipt in edition 10, so the
    // prefix depends on the edition.
    QTest::newRow("receipt name") << 10 << 106 << u"受領証の氏名"_s << u"受領証の氏名"_s;
    QTest::newRow("receipt holder") << 10 << 116 << u"受領証の加入者名"_s << u"受領証の加入者名"_s;
    QTest::newRow("receipt address") << 10 << 103 << u"受領証の住所1"_s << u"受領証の住所1"_s;
    QTest::newRow("recipient name") << 40 << 6 << u"お届け先の氏名"_s << u"お届け先の氏名"_s;
    QTest::newRow("sender name") << 50 << 16 << u"荷送人の氏名"_s << u"荷送人の氏名"_s;
    QTest::newRow("goods line of 50") << 50 << 32 << u"品名2"_s << u"品名2"_s;
    QTest::newRow("communication line") << 10 << 35 << u"通信欄5"_s << u"通信欄5"_s;
    QTest::newRow("insured value") << 40 << 71 << u"保険金"_s << u"12345"_s;
    // Each time-band box shows the mark in its own box, not its caption over the others.
    QTest::newRow("time band of 20") << 20 << 63 << u"14～16時"_s << u"〇"_s;
    QTest::newRow("time band of 50") << 50 << 65 << u"18時～20時"_s << u"〇"_s;
    // A number that no item has still gets a name made from the number, so a message never has a
    // gap.
    QTest::newRow("no item") << 20 << 99 << u"項目99"_s << u"項目99"_s;
    // Digit boxes show digits, not a caption running into the next box.
    QTest::newRow("tag postal code") << 20 << 102 << u"荷札の郵便番号(下4桁)"_s << u"4567"_s;
    // A telephone number is spread over several boxes, and 18 is the first of them, hence only the
    // area code.
    QTest::newRow("sender telephone") << 40 << 18 << u"ご依頼主の電話番号1"_s << u"03"_s;
    QTest::newRow("month") << 30 << 22 << u"希望月"_s << u"12"_s;
}

void TestEditionProfile::itemsAreNamedInWords()
{
    QFETCH(int, edition);
    QFETCH(int, number);
    QFETCH(QString, caption);
    QFETCH(QString, sample);
    const EditionProfile profile = EditionProfile::forEdition(EditionCode(edition));
    QCOMPARE(profile.itemCaption(number), caption);
    QCOMPARE(profile.sampleText(number), sample);
    // The status and the messages name each item once, in the order met.
    QCOMPARE(profile.itemCaptions({QString::number(number), u" 101"_s, QString::number(number)}),
             caption + u"、"_s + profile.itemCaption(101));
}

// Each per-edition table answers for every edition, and the tables agree with each other: an
// editor offers only bands the edition's form knows, an edition with a form of its own has its
// pictures, its paper and a profile.
void TestEditionProfile::everyEditionInEveryTable()
{
    // A new edition changes this count, a reminder that the tables walked below need an entry for
    // it as well.
    QCOMPARE(Edition::all().size(), 6);
    QVERIFY(!Edition::fromInt(0));
    for (const EditionInfo &info : Edition::all()) {
        const EditionCode code = info.code;
        const QString name = info.programName;
        // Number and program file name must both lead back to the same code, so no two editions
        // can share either of them.
        QCOMPARE(Edition::fromInt(toInt(code)), std::optional<EditionCode>(code));
        QCOMPARE(Edition::codeFromProgramFileName(Edition::programFileName(code)), code);
        QVERIFY2(!info.title.isEmpty() && !info.importToolTitle.isEmpty(), qPrintable(name));

        // The layout file decides whether an edition has a form of its own. The comparisons below
        // work both ways: with a form everything has to be there, without one it must not be.
        const bool ownForm = !info.layoutFileName.isEmpty();
        QCOMPARE(EditionProfile::forEdition(code).hasProfile, ownForm);
        // With a form, icon, logo and banner are all required; without one it is enough that one
        // of the three is empty.
        QCOMPARE(!info.iconFile.isEmpty() && !info.logoFile.isEmpty() && !info.bannerFile.isEmpty(), ownForm);
        QCOMPARE(factoryFormPaper(info.layoutFileName).has_value(), ownForm);
        QCOMPARE(info.importToolTitle == info.title, ownForm);

        const EditionTraits &traits = editionTraits(code);
        QCOMPARE(traits.code, code);
        // The selectable bands are a part of the traits' list, so their number cannot exceed its
        // size.
        QVERIFY(traits.selectableTimeBands <= traits.timeBands.size());
        // The order matters: the loops and the amount check below pick the editors by index, with
        // 2 as the sender and 3 as the history record.
        const QList<EditorLayout> editors = {EditorLayout::recipient(code), EditorLayout::itemExchange(code),
                                             EditorLayout::sender(code), EditorLayout::historyRecord(code)};
        for (const EditorLayout &editor : editors) {
            QVERIFY2(!editor.heading.isEmpty(), qPrintable(name));
            for (const QString &band : editor.timeBands)
                QVERIFY2(traits.timeBands.contains(band), qPrintable(name + u": "_s + band));
        }
        // The sender editor is left out because it has no goods lines. The others carry five
        // labels even when only four are shown.
        for (const EditorLayout &editor : {editors[0], editors[1], editors[3]}) {
            QCOMPARE(editor.goodsLabels.size(), 5);
            QVERIFY2(editor.goodsShown == 4 || editor.goodsShown == 5, qPrintable(name));
        }
        for (const QString &band : SlipEditLayout::forEdition(code).timeBands)
            QVERIFY2(traits.timeBands.contains(band), qPrintable(name + u": "_s + band));
        // The history editor shows the amount exactly where a printed slip records one (edition
        // 60 shows every row).
        if (ownForm)
            QCOMPARE(!editors[3].amountCaption.isEmpty(), traits.historyRecordsAmount);
    }
}

// Starts with a QCoreApplication only, so the tables have to answer without a GUI application
// object.
QTEST_GUILESS_MAIN(TestEditionProfile)
#include "TestEditionProfile.moc"
