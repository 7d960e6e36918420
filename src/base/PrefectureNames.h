#pragma once

#include <QString>
#include <QStringList>

// The 47 prefecture names with their suffix (都, 道, 府, 県) in the order of their official codes,
// "北海道" first and "沖縄県" last. The editors fill their prefecture lists from it; imports and
// pastes split an address with it.
class PrefectureNames
{
public:
    static const QStringList &all();
    // The position of an exact name in all(), or -1.
    static int indexOf(const QString &name);
    // The prefecture that occurs first in a text (the earliest start wins), or an empty text.
    static QString firstIn(const QString &text);

    struct Split
    {
        QString prefecture; // empty when the text does not start with one
        QString rest;       // the text after it; the whole text when there is none
    };
    // Splits a prefecture off the start of an address. Blanks (also full-width) before it and
    // between it and the rest are dropped; a text that does not start with a prefecture comes
    // back whole as the rest.
    static Split splitOff(const QString &address);
};
