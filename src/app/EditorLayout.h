#pragma once

#include "base/Edition.h"

#include <QString>
#include <QStringList>

// What an edition changes on the record editors: headings, captions, which rows exist and the
// time bands offered. Plain data, checked without a dialog; the dialogs apply it once.
struct EditorLayout
{
    QString heading;       // Label4
    QString senderCaption; // the sender group of the recipient editor
    QString goodsCaption;  // the goods group
    QStringList goodsLabels;
    int goodsShown = 4;    // goods rows shown (the others keep their values hidden)
    QString dateCaption;   // empty: the date row is hidden
    bool yearShown = true; // the year box of the date row
    QString amountCaption; // empty: the amount row is hidden
    bool piecesShown = false;
    bool weightShown = false;
    bool insuredShown = false;
    QStringList timeBands; // empty: the time-band row is hidden
    int selectableTimeBands = 0;
    // Sender editor: the account-number row, or the address block (postal code to telephone).
    bool accountShown = false;
    bool senderAddressShown = true;

    static EditorLayout recipient(EditionCode edition);
    static EditorLayout itemExchange(EditionCode edition);
    static EditorLayout sender(EditionCode edition);
    // The history record editor: heading is the recipient block's band, senderCaption the
    // sender block's; timeBands only says whether the band row shows (its list is the
    // edition's bands either way); the sender's address block includes its telephone.
    static EditorLayout historyRecord(EditionCode edition);
};
