/*
 * Fills in a plain description of an editor for one edition, and no state is kept between calls.
 * Each of the four builders starts from the struct's defaults, sets the texts most editions share
 * and then lets a switch over the edition override them. Rows are hidden through the values
 * themselves: a cleared caption or an empty band list means no row, so a case that forgets a
 * caption also decides visibility. The time bands come from the edition's traits through one
 * helper, and an edition that skips it has no band row.
 */
#include "app/EditorLayout.h"

#include "base/EditionTraits.h"
#include "store/ItemExchange.h"

using namespace Qt::StringLiterals;

namespace {

// Numbering starts at 1, so a word with count 5 gives the word followed by 1 to 5; a count of 0 or
// less gives an empty list.
QStringList numbered(const QString &word, int count)
{
    QStringList labels;
    for (int i = 1; i <= count; ++i)
        labels.append(word + QString::number(i));
    return labels;
}

// The bands the edition's form marks (and its no-band entry): every band chosen prints.
void setTimeBands(EditorLayout &layout, EditionCode edition)
{
    // List and selectable count are taken from the same traits entry, so they belong together. A
    // layout that never passes through here keeps the defaults, an empty list and 0.
    const EditionTraits &traits = editionTraits(edition);
    layout.timeBands = traits.timeBands;
    layout.selectableTimeBands = traits.selectableTimeBands;
}

} // namespace

EditorLayout EditorLayout::recipient(EditionCode edition)
{
    EditorLayout l;
    l.heading = u"お届け先編集"_s;
    l.senderCaption = u"ご依頼主"_s;
    l.goodsCaption = u"品名"_s;
    // Five labels are made although goodsShown stays at its default of 4 for most editions; the
    // cases that show the fifth row only have to raise the number.
    l.goodsLabels = numbered(u"品名"_s, 5);
    l.dateCaption = u"お届け予定日"_s;
    l.yearShown = false;
    // Cases that break go on to the shared setTimeBands call below the switch; cases that return
    // skip it. Turning a return into a break would therefore give that edition a time-band row
    // whenever its traits list bands.
    switch (edition) {
    case EditionCode::Senbaru:
        l.heading = u"ご依頼人編集"_s;
        l.senderCaption = u"加入者名"_s;
        l.goodsCaption = u"通信欄"_s;
        l.goodsLabels = numbered(u"通信欄"_s, 5);
        l.goodsShown = 5;
        // Clearing the caption hides the whole date row, so yearShown has no effect for this
        // edition.
        l.dateCaption.clear();
        l.amountCaption = u"金 額"_s;
        return l;
    case EditionCode::Miroha:
        l.goodsCaption = u"品名等"_s;
        l.dateCaption = u"配達希望日"_s;
        break;
    case EditionCode::Dokari:
        l.dateCaption = u"希望お届け日"_s;
        l.amountCaption = u"代金引換額"_s;
        break;
    case EditionCode::Tegiru:
        l.piecesShown = true;
        l.insuredShown = true;
        return l;
    case EditionCode::Wanoke:
        l.senderCaption = u"荷送人"_s;
        l.dateCaption = u"ご希望お届け日"_s;
        l.piecesShown = true;
        break;
    case EditionCode::Izumaro:
        // No profile of its own: the designed editor with every box.
        l.goodsLabels = numbered(u"品　名"_s, 5);
        l.goodsShown = 5;
        l.yearShown = true;
        l.amountCaption = u"金 額"_s;
        l.piecesShown = true;
        l.weightShown = true;
        l.insuredShown = true;
        setTimeBands(l, edition);
        return l;
    }
    setTimeBands(l, edition);
    return l;
}

EditorLayout EditorLayout::itemExchange(EditionCode edition)
{
    EditorLayout l;
    l.heading = u"商品選択"_s;
    l.goodsCaption = u"品名"_s;
    l.goodsLabels = numbered(u"品名"_s, 5);
    l.dateCaption = u"お届け予定日"_s;
    l.yearShown = false;
    // Unlike in recipient, no band call follows the switch: each case that wants the time-band row
    // asks for it itself, and the other two leave the list empty.
    switch (edition) {
    case EditionCode::Senbaru:
        l.heading = u"通信欄編集"_s;
        l.goodsCaption = u"通信欄"_s;
        l.goodsLabels = numbered(u"通信欄"_s, 5);
        l.dateCaption.clear();
        l.amountCaption = u"金 額"_s;
        // This has to be a break, not a return as in recipient, because goodsShown is still set
        // after the switch.
        break;
    case EditionCode::Miroha:
        l.heading = u"品名・配達希望日・時間帯編集"_s;
        l.dateCaption = u"配達希望日"_s;
        setTimeBands(l, edition);
        break;
    case EditionCode::Dokari:
        l.heading = u"品名・金額・希望お届け日編集"_s;
        l.dateCaption = u"希望お届け日"_s;
        l.amountCaption = u"代金引換額"_s;
        setTimeBands(l, edition);
        break;
    case EditionCode::Tegiru:
        l.heading = u"品名・お届け予定日編集"_s;
        break;
    case EditionCode::Wanoke:
        l.heading = u"品名・ご希望お届け日・時間帯編集"_s;
        l.goodsLabels = numbered(u"品　名"_s, 5);
        l.dateCaption = u"ご希望お届け日"_s;
        setTimeBands(l, edition);
        break;
    case EditionCode::Izumaro:
        l.goodsLabels = numbered(u"品　名"_s, 5);
        l.yearShown = true;
        l.amountCaption = u"金 額"_s;
        setTimeBands(l, edition);
        break;
    }
    // The fifth row is offered only where the exchange writes it: nothing typed is dropped.
    l.goodsShown = ItemExchange::fifthGoodsTakesPart(edition) ? 5 : 4;
    return l;
}

// Only the heading and the account or address flags are set here; goods labels, captions and time
// bands keep their empty defaults. An edition value without a case would get an empty heading.
EditorLayout EditorLayout::sender(EditionCode edition)
{
    EditorLayout l;
    switch (edition) {
    case EditionCode::Senbaru:
        l.heading = u"加入者名"_s;
        // The two flags change together: the account-number row takes the place of the address
        // block, and the defaults give the reverse.
        l.accountShown = true;
        l.senderAddressShown = false;
        break;
    case EditionCode::Wanoke:
        l.heading = u"荷送人"_s;
        break;
    case EditionCode::Izumaro:
        l.heading = u"差出人編集"_s;
        break;
    case EditionCode::Miroha:
    case EditionCode::Dokari:
    case EditionCode::Tegiru:
        l.heading = u"ご依頼主"_s;
        break;
    }
    return l;
}

EditorLayout EditorLayout::historyRecord(EditionCode edition)
{
    // The editor as designed (edition 60 keeps it): every row but the fifth goods line, the time
    // band and the account number.
    EditorLayout l;
    l.heading = u"お届け先"_s;
    l.senderCaption = u"ご依頼主"_s;
    l.goodsCaption = u"品名"_s;
    l.goodsLabels = numbered(u"品名"_s, 5);
    l.dateCaption = u"お届け日"_s;
    l.amountCaption = u"金 額"_s;
    l.piecesShown = true;
    l.weightShown = true;
    l.insuredShown = true;
    // The cases mostly work by taking away: pieces, weight, insured and amount are already on, so
    // a new edition shows all of them until its case switches them off.
    switch (edition) {
    case EditionCode::Senbaru:
        l.heading = u"ご依頼人"_s;
        l.senderCaption = u"加入者"_s;
        l.goodsCaption = u"通信欄"_s;
        l.goodsLabels = numbered(u"通信欄"_s, 5);
        l.goodsShown = 5;
        l.dateCaption.clear();
        l.piecesShown = false;
        l.weightShown = false;
        l.insuredShown = false;
        l.accountShown = true;
        l.senderAddressShown = false;
        break;
    case EditionCode::Miroha:
        l.senderCaption = u"ご依頼主編集"_s;
        l.dateCaption = u"配達希望日"_s;
        l.yearShown = false;
        l.amountCaption.clear();
        l.piecesShown = false;
        l.weightShown = false;
        l.insuredShown = false;
        setTimeBands(l, edition);
        break;
    // No setTimeBands here, although this edition gets its bands in recipient and itemExchange:
    // its history record shows no band row.
    case EditionCode::Dokari:
        l.dateCaption = u"希望お届け日"_s;
        l.yearShown = false;
        l.amountCaption = u"代金引換額"_s;
        l.piecesShown = false;
        l.weightShown = false;
        l.insuredShown = false;
        break;
    // Insured stays on from the shared part, while pieces and weight go; the next case does the
    // opposite with insured and pieces.
    case EditionCode::Tegiru:
        l.senderCaption = u"ご依頼主編集"_s;
        l.dateCaption = u"お届け予定日"_s;
        l.yearShown = false;
        l.amountCaption.clear();
        l.piecesShown = false;
        l.weightShown = false;
        break;
    case EditionCode::Wanoke:
        l.senderCaption = u"荷送人編集"_s;
        l.dateCaption = u"希望お届け日"_s;
        l.yearShown = false;
        l.amountCaption.clear();
        l.weightShown = false;
        l.insuredShown = false;
        setTimeBands(l, edition);
        break;
    case EditionCode::Izumaro:
        break;
    }
    return l;
}
