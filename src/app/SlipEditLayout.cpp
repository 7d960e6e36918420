/*
 * Builds the texts and row visibility of the direct slip editor for one edition, without touching
 * a dialog. Shared values come first, from the struct's initialisers and the assignments ahead of
 * the switch; a case then overwrites what differs, so a field it leaves alone keeps the shared
 * value.
 */
#include "app/SlipEditLayout.h"

#include "exchange/SlipEditFields.h"

using namespace Qt::StringLiterals;

namespace {

// Counts from 1, so a count of 5 gives labels ending in 1 to 5; zero or less gives an empty list.
QStringList numbered(const QString &word, int count)
{
    QStringList labels;
    for (int i = 1; i <= count; ++i)
        labels.append(word + QString::number(i));
    return labels;
}

const QString kSenderNote = u"ご依頼主は印刷設定タブのご依頼主で設定できます。"_s;

} // namespace

SlipEditLayout SlipEditLayout::forEdition(EditionCode edition)
{
    SlipEditLayout l;
    l.goodsLabels = numbered(u"品　名"_s, 5);
    l.dateCaption = u"お届け予定日"_s;
    l.timeBands = SlipEditFields::timeBands(edition);
    // There is no default branch: an edition without a case keeps the shared values, which means
    // an empty note and no amount row.
    switch (edition) {
    case EditionCode::Senbaru:
        l.header = u"払込取扱票編集"_s;
        l.blockHeading = u"ご依頼人"_s;
        l.note = u"口座番号・加入者名は印刷設定タブの加入者名で設定できます。"_s;
        l.goodsCaption = u"通信欄"_s;
        l.goodsLabels = numbered(u"通信欄"_s, 5);
        // Five labels are built for the other editions too, but their goodsShown stays at 4.
        l.goodsShown = 5;
        l.amountCaption = u"金 額"_s;
        // The shared caption was set before the switch, so it has to be emptied here to hide the
        // date row.
        l.dateCaption.clear();
        l.piecesShown = false;
        l.insuredShown = false;
        break;
    case EditionCode::Miroha:
        l.note = kSenderNote;
        l.goodsCaption = u"品名"_s;
        l.goodsLabels = numbered(u"品名"_s, 5);
        l.dateCaption = u"配達希望日"_s;
        l.yearShown = false;
        l.piecesShown = false;
        l.insuredShown = false;
        break;
    case EditionCode::Dokari:
        l.note = kSenderNote;
        l.goodsCaption = u"品名"_s;
        l.goodsLabels = numbered(u"品名"_s, 5);
        l.amountCaption = u"代金引換額"_s;
        l.dateCaption = u"希望お届け日"_s;
        l.yearShown = false;
        l.piecesShown = false;
        l.insuredShown = false;
        break;
    case EditionCode::Tegiru:
        l.note = kSenderNote;
        l.goodsCaption = u"品名"_s;
        l.goodsLabels = numbered(u"品名"_s, 5);
        l.yearShown = false;
        break;
    case EditionCode::Wanoke:
        l.note = u"荷送人は印刷設定タブの荷送人で設定できます。"_s;
        l.dateCaption = u"ご希望お届け日"_s;
        l.yearShown = false;
        l.insuredShown = false;
        break;
    case EditionCode::Izumaro:
        // No profile of its own: the editor as designed, with every row.
        l.note = kSenderNote;
        l.amountCaption = u"金 額"_s;
        l.weightShown = true;
        break;
    }
    return l;
}
