#pragma once

#include "base/Edition.h"

#include <QString>
#include <QStringList>

// What differs between the editions as data: the time bands their editors offer and their form
// marks, where the amount lives, and what the history grid shows in its edition column. Every
// part of the program that varies by edition in these respects reads this one table.
struct EditionTraits
{
    EditionCode code;

    // The time bands every editor offers (recipient, item exchange, direct slip, history record),
    // in list order; empty where the edition's form marks no band. The first
    // selectableTimeBands of them are bands the form marks, so what the user chooses is what
    // is printed; an entry after them asks for no band and marks nothing ("希望なし" where the
    // form has no box for it).
    QStringList timeBands;
    // A stored band selects its entry only among the first selectableTimeBands of timeBands;
    // any other text selects nothing and is kept as it is.
    int selectableTimeBands;
    // The bands the printed form marks, in the order of data numbers 61 to 67; empty where the
    // form prints no marks.
    QStringList markedTimeBands;

    // The slip slot holding the amount (SlipSlots::AmountPayment or SlipSlots::AmountCod).
    int amountSlot;
    // The history column the history record dialog shows and saves the amount in.
    QString amountColumn;
    // Whether a printed slip's amount is recorded in the history (into amountColumn).
    bool historyRecordsAmount;
    // The recipient's telephone goes into data number 8 as one text (9 and 10 stay empty).
    bool telephoneInOneItem;

    // History grid column 6: the history column it shows and sorts by ("" shows nothing), its
    // caption, and whether it is right-aligned.
    QString historyColumn6;
    QString historyColumn6Caption;
    bool historyColumn6RightAligned;
    // History grid column 7 (the slip number): whether it has a caption and is right-aligned.
    bool historyNumberShown;
    bool historyNumberRightAligned;
    // The caption of the goods column of the history grid.
    QString historyGoodsCaption;
    // The slip-details column (table memberitem) that an imported amount goes to besides
    // "uriage": "daibiki" or "hoken"; empty where "uriage" alone takes it.
    QString importedAmountColumn;
};

// The traits of an edition.
const EditionTraits &editionTraits(EditionCode code);

// Whether a slip's time band asks for a mark the edition's form cannot print: not empty, not
// one of the bands the form marks, and no request for no band (an offered entry after the
// selectable ones, or the designed "印刷しない"). Such a band is kept as it was stored and named
// to the user instead.
bool timeBandLeftUnmarked(EditionCode code, const QString &band);
