#pragma once

#include "base/FixedMm.h"

#include <QList>

#include <optional>

// Where one text item landed in a render pass: its line in the sheet, its data number and the
// rectangle its glyphs cover, in layout millimetres (the whole-form offset in force taken off,
// so the numbers compare with fields 6 and 7 of the record).
struct ItemBox
{
    qsizetype line = 0;
    int dataNumber = 0;
    FixedMm left;
    FixedMm top;
    FixedMm right;
    FixedMm bottom;

    // The point lies inside the rectangle grown by slack on every side.
    bool contains(FixedMm x, FixedMm y, FixedMm slack = FixedMm()) const;
};

// The text items of one render pass in drawing order, for hit-testing and for marking the
// selected item on the preview.
class ItemBoxes
{
public:
    void clear() { m_boxes.clear(); }
    void add(const ItemBox &box) { m_boxes.append(box); }
    const QList<ItemBox> &boxes() const { return m_boxes; }

    // Every item under the point, the one drawn last (on top) first.
    QList<ItemBox> at(FixedMm x, FixedMm y, FixedMm slack = FixedMm()) const;
    // The item drawn from that line, if it drew anything.
    std::optional<ItemBox> forLine(qsizetype line) const;

private:
    QList<ItemBox> m_boxes;
};
