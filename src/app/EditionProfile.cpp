/*
 * Builds the table of what an edition shows on the main window and answers questions about it.
 * forEdition fills one profile in a fixed order: common captions, the edition's own words,
 * visibility and heights, then the buttons that tie a control to a data number. The queries read
 * that profile by control name for captions and buttons, and by data number for item names and
 * sample texts. Data numbers form blocks: the recipient at 1 to 10, a waybill's sender at 11 to
 * 20, the second print position from 101.
 */
#include "app/EditionProfile.h"

#include "base/EditionTraits.h"

using namespace Qt::StringLiterals;

namespace {

// Waybill captions shared by editions 20 to 50; the payment-in slip (10) names its parties
// differently.
struct Words
{
    // wordsOf fills these by position and they are all texts, so a changed order still compiles
    // and puts words on the wrong controls.
    QString editButton;    // N25, Button1
    QString sender;        // companylist
    QString senderSearch;  // Button5
    QString recipientList; // TabSheet2
    QString recipient;     // CategoryPanel2
    QString senderSide;    // CategoryPanel3
    QString itemGroup;     // CategoryPanel4
    QString fixBox;        // CheckBox3
};

// There is no default case, so a compiler can point out an edition added without words. Izumaro
// has words here, though forEdition returns before asking for them.
Words wordsOf(EditionCode code)
{
    switch (code) {
    case EditionCode::Senbaru:
        return {u"払込取扱票編集"_s, u"加入者名"_s, u"加入者名検索"_s, u"ご依頼人リスト"_s,
                u"ご依頼人"_s,       u"受領証側"_s, u"通信欄等"_s,     u"加入者名・通信欄・金額を固定する"_s};
    case EditionCode::Dokari:
        return {u"送り状編集"_s, u"ご依頼主"_s, u"ご依頼主検索"_s, u"お届け先リスト"_s,
                u"お届け先"_s,   u"ご依頼主"_s, u"品名等"_s,       u"ご依頼主・品名・代金引換額を固定する"_s};
    case EditionCode::Wanoke:
        return {u"送り状編集"_s, u"荷送人"_s, u"荷送人検索"_s, u"お届け先リスト"_s,
                u"お届け先"_s,   u"荷送人"_s, u"品名等"_s,     u"荷送人・品名を固定する"_s};
    case EditionCode::Miroha:
    case EditionCode::Tegiru:
    case EditionCode::Izumaro:
        return {u"送り状編集"_s, u"ご依頼主"_s, u"ご依頼主検索"_s, u"お届け先リスト"_s,
                u"お届け先"_s,   u"ご依頼主"_s, u"品名等"_s,       u"ご依頼主・品名を固定する"_s};
    }
    Q_UNREACHABLE(); // every edition returns above
    return {};
}

// With one telephone box (Dokari) btn7 reads TEL, and btn8 and btn9 are hidden but keep their
// numbers 9 and 10. Number 7 is not used, and btn10 is a hidden blank with number 0.
void addRecipientButtons(EditionProfile &p)
{
    const bool oneTel = p.code == EditionCode::Dokari;
    p.buttons += {{u"btn1"_s, u"郵便番号1"_s, 1, true},
                  {u"btn2"_s, u"郵便番号2"_s, 2, true},
                  {u"btn3"_s, u"住所1"_s, 3, true},
                  {u"btn4"_s, u"住所2"_s, 4, true},
                  {u"btn5"_s, u"住所3"_s, 5, true},
                  {u"btn6"_s, u"氏名"_s, 6, true},
                  {u"btn7"_s, oneTel ? u"TEL"_s : u"TEL1"_s, 8, true},
                  {u"btn8"_s, u"TEL2"_s, 9, !oneTel},
                  {u"btn9"_s, u"TEL3"_s, 10, !oneTel},
                  {u"btn10"_s, QString(), 0, false}};
}

// Each branch adds sbtn1 to sbtn11. The payment-in slip points them at its receipt (101 to 106,
// 116, 151 to 153) and at 41; the waybills use the sender block, where a number is the recipient's
// plus 10: name 6 becomes 16, first telephone 8 becomes 18.
void addSenderButtons(EditionProfile &p)
{
    if (p.code == EditionCode::Senbaru) {
        p.buttons += {{u"sbtn1"_s, u"郵便番号1"_s, 101, true}, {u"sbtn2"_s, u"郵便番号2"_s, 102, true},
                      {u"sbtn3"_s, u"住所1"_s, 103, true},     {u"sbtn4"_s, u"住所2"_s, 104, true},
                      {u"sbtn5"_s, u"住所3"_s, 105, true},     {u"sbtn6"_s, u"氏名"_s, 106, true},
                      {u"sbtn7"_s, u"口座番号1"_s, 151, true}, {u"sbtn8"_s, u"口座番号2"_s, 152, true},
                      {u"sbtn9"_s, u"口座番号3"_s, 153, true}, {u"sbtn10"_s, u"加入者名"_s, 116, true},
                      {u"sbtn11"_s, u"金額"_s, 41, true}};
        return;
    }
    // Two editions have a piece count, number 70, on sbtn9; in the other waybills that button is a
    // hidden blank.
    const bool pieces = p.code == EditionCode::Tegiru || p.code == EditionCode::Wanoke;
    p.buttons += {{u"sbtn1"_s, u"郵便番号1"_s, 11, true},
                  {u"sbtn2"_s, u"郵便番号2"_s, 12, true},
                  {u"sbtn3"_s, u"住所1"_s, 13, true},
                  {u"sbtn4"_s, u"住所2"_s, 14, true},
                  {u"sbtn5"_s, u"氏名"_s, 16, true},
                  {u"sbtn6"_s, u"TEL1"_s, 18, true},
                  {u"sbtn7"_s, u"TEL2"_s, 19, true},
                  {u"sbtn8"_s, u"TEL3"_s, 20, true},
                  {u"sbtn9"_s, pieces ? u"個数"_s : QString(), pieces ? 70 : 0, pieces},
                  {u"sbtn10"_s, QString(), 0, false},
                  {u"sbtn11"_s, QString(), 0, false}};
}

void addItemButtons(EditionProfile &p)
{
    struct B
    {
        const char16_t *caption;
        int number;
    };
    QList<B> table;
    const QString itemWord = p.code == EditionCode::Senbaru
                                 ? u"通信欄"_s
                                 : (p.code == EditionCode::Dokari ? u"品 名"_s : u"品　名"_s);
    for (int i = 1; i <= 4; ++i)
        p.buttons.append({u"gbtn%1"_s.arg(i), itemWord + QString::number(i), 30 + i, true});
    // A number from 61 up has no fixed meaning: 61 is 午前中 for Miroha, 指定なし for Dokari and 10時～12時
    // for Wanoke. Read it only together with the edition.
    switch (p.code) {
    case EditionCode::Senbaru:
        table = {{u"通信欄5", 35},   {u"加入者名", 16},  {u"口座番号1", 51},
                 {u"口座番号2", 52}, {u"口座番号3", 53}, {u"金額", 141}};
        break;
    case EditionCode::Miroha:
        table = {{u"希望月", 22},   {u"希望日", 23},   {u"午前中", 61},
                 {u"12～14時", 62}, {u"14～16時", 63}, {u"16～18時", 64},
                 {u"18～20時", 65}, {u"20～21時", 66}, {u"希望なし", 67}};
        break;
    case EditionCode::Dokari:
        table = {{u"希望月", 22},   {u"希望日", 23},   {u"引換金", 41},   {u"指定なし", 61}, {u"午前中", 62},
                 {u"14～16時", 63}, {u"16～18時", 64}, {u"18～20時", 65}, {u"19～21時", 66}};
        break;
    case EditionCode::Tegiru:
        table = {{u"予定月", 22}, {u"予定日", 23}, {u"保険金", 71}};
        break;
    case EditionCode::Wanoke:
        table = {{u"希望月", 22},     {u"希望日", 23},     {u"10時～12時", 61}, {u"12時～14時", 62},
                 {u"14時～16時", 63}, {u"16時～18時", 64}, {u"18時～20時", 65}, {u"日付年", 121},
                 {u"日付月", 122},    {u"日付日", 123}};
        break;
    case EditionCode::Izumaro: // no profile
        break;
    }
    // The table fills gbtn5 onwards and the rest become hidden blanks: Tegiru's three entries take
    // gbtn5 to gbtn7, leaving gbtn8 to gbtn14. Wanoke's ten use up the range, so an eleventh would
    // get no button unless the limit of 14 is raised.
    for (int i = 5; i <= 14; ++i) {
        const int at = i - 5;
        if (at < table.size())
            p.buttons.append(
                {u"gbtn%1"_s.arg(i), QString::fromUtf16(table.at(at).caption), table.at(at).number, true});
        else
            p.buttons.append({u"gbtn%1"_s.arg(i), QString(), 0, false});
    }
}

} // namespace

EditionProfile EditionProfile::forEdition(EditionCode code)
{
    EditionProfile p;
    p.code = code;
    // Common to every edition, profiled or not, before the edition's own settings.
    p.captions = {{u"N25"_s, u"送り状編集"_s}, {u"N43"_s, u"選択中のお届け先を修正"_s}};
    if (code == EditionCode::Izumaro)
        return p;
    p.hasProfile = true;
    const Words w = wordsOf(code);
    const bool slip = code == EditionCode::Senbaru;
    // The index is the edition number over ten, less one: 30 gives 2, ImageDokari. Edition 60
    // would index past the end of the list, so its return has to come before this.
    p.logoImage = QList<QString>{u"imageSenbaru"_s, u"ImageMiroha"_s, u"ImageDokari"_s, u"ImageTegiru"_s,
                                 u"ImageWanoke"_s}
                      .at(toInt(code) / 10 - 1);

    const QString recipientWord = slip ? u"ご依頼人"_s : u"お届け先"_s;
    // N25 is set a second time here. The later entry overrides the common one, so the payment-in
    // slip ends with 払込取扱票編集.
    p.captions += {
        {u"N25"_s, w.editButton},
        {u"Button1"_s, w.editButton},
        {u"companylist"_s, w.sender},
        {u"Button5"_s, w.senderSearch},
        {u"TabSheet2"_s, w.recipientList},
        {u"ActionAtesakiEdit"_s, u"選択中の"_s + recipientWord + u"を修正"_s},
        {u"ActionPreviewEdit"_s,
         u"選択中の"_s + recipientWord + (slip ? u"を払込取扱票編集"_s : u"を送り状編集"_s)},
        {u"ActionNewAtesaki"_s, recipientWord + u"を新規登録"_s},
        {u"CategoryPanel2"_s, w.recipient},
        {u"CategoryPanel3"_s, w.senderSide},
        {u"CategoryPanel4"_s, w.itemGroup},
        {u"N44"_s, slip ? u"チェックを入れたご依頼人の通信欄を入れ替える"_s
                        : u"チェックを入れたお届け先の品名を入れ替える"_s},
        {u"N46"_s, slip ? u"チェックを入れたご依頼人の通信欄を入れ替える"_s
                        : u"チェックを入れたお届け先の品名を入れ替える"_s},
        {u"CheckBox3"_s, w.fixBox},
        {u"Actionrenzokudelete"_s, u"チェックを入れた"_s + recipientWord + u"を削除"_s},
    };
    if (!slip) {
        p.captions +=
            {{u"N21"_s, u"品名リスト"_s},
             {u"SpeedButton4"_s, u"品名リスト"_s},
             {u"GroupBox9"_s,
              (code == EditionCode::Dokari || code == EditionCode::Wanoke) ? u"品名"_s : u"品名等"_s},
             {u"Label6"_s, u"品名1"_s},
             {u"Label5"_s, u"品名2"_s},
             {u"Label3"_s, u"品名3"_s},
             {u"Label2"_s, u"品名4"_s}};
    }
    if (code == EditionCode::Dokari)
        p.captions.append({u"Label15"_s, u"代金引換額:"_s});
    p.captions += {{u"N13"_s, w.recipientList + u"(&C)"_s}, {u"N27"_s, w.recipientList}};

    const bool amount = code == EditionCode::Senbaru || code == EditionCode::Dokari;
    const bool yen = code == EditionCode::Senbaru || code == EditionCode::Dokari;
    const bool printDate = code == EditionCode::Wanoke;
    p.visibility = {{u"Label7"_s, slip},
                    {u"fixitem5"_s, slip},
                    {u"Label15"_s, amount},
                    {u"fixkingaku"_s, amount},
                    {u"CheckBox4"_s, yen},
                    {u"Label19"_s, printDate},
                    {u"DateTimePicker1"_s, printDate},
                    {u"Label40"_s, printDate},
                    {u"CheckBox2"_s, printDate},
                    {u"configDateOpt1"_s, false},
                    {u"RadioGroup2"_s, false},
                    {u"Label11"_s, false},
                    {u"Bevel3"_s, code == EditionCode::Wanoke}};
    p.clearYenMark = !yen;

    // Edition 30's fixed-items group holds the amount box besides the fixed texts: it is taller.
    if (code == EditionCode::Dokari)
        p.minimumHeights.append({u"GroupBox9"_s, 330});

    // The helpers choose by p.code, so it must be set before they run. Their order is also the
    // search order of button and itemCaption, which take the first match.
    addRecipientButtons(p);
    addSenderButtons(p);
    addItemButtons(p);
    return p;
}

QString EditionProfile::historyToRecipientCaption(const QString &recipientWord)
{
    return u"履歴から"_s + recipientWord + u"登録"_s;
}

QString EditionProfile::captionOf(const QString &control) const
{
    QString result;
    // The loop goes on after a match because a control can appear twice, as N25 does in each
    // profiled edition.
    for (const Caption &c : captions) {
        if (c.control == control)
            result = c.text; // the last setting wins, as when applied in order
    }
    return result;
}

// The pointer leads into buttons: it holds only while this profile lives and its list is
// unchanged. Hidden buttons are found too, and an unknown name gives nullptr.
const EditionProfile::ItemButton *EditionProfile::button(const QString &control) const
{
    for (const ItemButton &b : buttons) {
        if (b.control == control)
            return &b;
    }
    return nullptr;
}

QString EditionProfile::sampleText(int dataNumber) const
{
    // Time bands are tested first, from 61 on for as many as the edition marks: with five bands 61
    // to 65 give the mark, and 66 goes on to its caption.
    const qsizetype bands = editionTraits(code).markedTimeBands.size();
    if (dataNumber >= 61 && dataNumber < 61 + bands)
        return u"〇"_s;
    // Digit boxes show digits of their length: a caption would not fit and would run into the
    // next box.
    switch (dataNumber % 100) {
    // The remainder lets the second print position share the digits: 1 and 101 both give 123. Only
    // Dokari's number 8 gets a whole telephone number, for its single box; 18 and 108 still give
    // 03.
    case 1:
    case 11:
        return u"123"_s;
    case 2:
    case 12:
        return u"4567"_s;
    case 8:
    case 18:
        return code == EditionCode::Dokari && dataNumber == 8 ? u"03-1234-5678"_s : u"03"_s;
    case 9:
    case 19:
    case 10:
    case 20:
        return dataNumber % 10 == 9 ? u"1234"_s : u"5678"_s;
    default:
        break;
    }
    // These are matched on the full number, so a second position is listed by itself, 141 beside
    // 41 and 151 beside 51.
    switch (dataNumber) {
    case 22:
    case 122:
        return u"12"_s;
    case 23:
    case 123:
        return u"31"_s;
    case 121:
        return u"2026"_s;
    case 41:
    case 141:
    case 71:
        return u"12345"_s;
    case 51:
    case 151:
        return u"00120"_s;
    case 52:
    case 152:
        return u"3"_s;
    case 53:
    case 153:
        return u"456789"_s;
    case 70:
        return u"1"_s;
    default:
        return itemCaption(dataNumber);
    }
}

QString EditionProfile::itemCaption(int dataNumber) const
{
    const bool slip = code == EditionCode::Senbaru;
    const QString recipient = slip ? u"ご依頼人"_s : u"お届け先"_s;
    const QString sender = code == EditionCode::Wanoke ? u"荷送人"_s : (slip ? u"加入者"_s : u"ご依頼主"_s);
    // The second print position: the waybill's tag, the payment-in slip's receipt.
    const QString copy = slip ? u"受領証"_s : u"荷札"_s;
    // Takes a position within a block, 1 to 10, not a data number. Position 3 is 住所1 and 8 is
    // 電話番号1; 7 has no name and gives an empty text, so data number 7 ends as 項目7.
    const auto party = [](const QString &who, int n) -> QString {
        switch (n) {
        case 1:
            return who + u"の郵便番号(上3桁)"_s;
        case 2:
            return who + u"の郵便番号(下4桁)"_s;
        case 3:
        case 4:
        case 5:
            return who + u"の住所%1"_s.arg(n - 2);
        case 6:
            return who + u"の氏名"_s;
        case 8:
        case 9:
        case 10:
            return who + u"の電話番号%1"_s.arg(n - 7);
        default:
            return QString();
        }
    };
    QString caption;
    // The block is found first and its start subtracted: 106 becomes position 6, 荷札の氏名 on a
    // waybill. The slip has no sender block, so of 11 to 20 only 16 is named here.
    if (dataNumber >= 1 && dataNumber <= 10)
        caption = party(recipient, dataNumber);
    else if (!slip && dataNumber >= 11 && dataNumber <= 20)
        caption = party(sender, dataNumber - 10);
    else if (slip && dataNumber == 16)
        caption = u"加入者名"_s;
    else if (dataNumber >= 31 && dataNumber <= 35)
        caption = (slip ? u"通信欄%1"_s : u"品名%1"_s).arg(dataNumber - 30);
    else if (dataNumber >= 101 && dataNumber <= 110)
        caption = party(copy, dataNumber - 100);
    else if (dataNumber == 116)
        caption = copy + u"の"_s + (slip ? u"加入者名"_s : sender);
    else if (dataNumber == 141)
        caption = u"受領証の金額"_s;
    else if (dataNumber >= 151 && dataNumber <= 153)
        caption = u"受領証の口座番号%1"_s.arg(dataNumber - 150);
    else if (dataNumber >= 121 && dataNumber <= 123)
        caption = QStringList{u"発送日の年"_s, u"発送日の月"_s, u"発送日の日"_s}.at(dataNumber - 121);
    if (!caption.isEmpty())
        return caption;
    // Numbers such as 22, 61 or 70 are named only by this edition's buttons. Blank captions are
    // passed over, so 0 becomes 項目0 and not an empty text.
    for (const ItemButton &b : buttons) {
        if (b.dataNumber == dataNumber && !b.caption.isEmpty())
            return b.caption;
    }
    return u"項目%1"_s.arg(dataNumber);
}

// Equal names are listed once, at their first place, and text that is no number is passed on as it
// stands. For "106", "x", "106" a waybill gives 荷札の氏名、x.
QString EditionProfile::itemCaptions(const QStringList &dataNumbers) const
{
    QStringList names;
    for (const QString &number : dataNumbers) {
        bool ok = false;
        const int n = number.trimmed().toInt(&ok);
        const QString name = ok ? itemCaption(n) : number;
        if (!names.contains(name))
            names.append(name);
    }
    return names.join(u"、"_s);
}
