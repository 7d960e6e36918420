#pragma once

#include "base/Edition.h"

#include <QString>
#include <QStringList>

// The bulk exchange of slip details: chosen goods lines, amount, delivery date and time band,
// together with one sender, written into the slip details of many recipients at once. Each group
// is applied only when it is switched on. RecipientRepository::exchange writes it: for every
// recipient ID in order it updates the slip details of (ID, edition), or inserts them when there
// are none. The sender always becomes the one given; unchecked groups, goods line 5 (outside
// edition 10), piece count, weight, charge, insured value and notes keep their values (and are
// empty in inserted rows). One transaction: on any failure nothing is written.
struct ItemExchange
{
    bool goodsOn = false;
    QString goods[5]; // the fifth line takes part only where fifthGoodsTakesPart
    bool amountOn = false;
    QString amount;
    bool dateOn = false;
    QString year;
    QString month;
    QString day;
    bool timeOn = false;
    QString timeBand; // empty when no band is chosen

    // Edition 10's slip prints a fifth communication line; other editions' forms have four
    // goods lines, so their exchange leaves the fifth alone (and the dialog does not offer it).
    static bool fifthGoodsTakesPart(EditionCode edition);
};
