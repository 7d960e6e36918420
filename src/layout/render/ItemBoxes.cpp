/*
 * Finds recorded item boxes by point or by sheet line, with a linear search over the list in
 * drawing order.
 */
#include "layout/render/ItemBoxes.h"

bool ItemBox::contains(FixedMm x, FixedMm y, FixedMm slack) const
{
    // Edges count as inside: with left at 10 and slack 0.5, x = 9.5 still hits.
    return x >= left - slack && x <= right + slack && y >= top - slack && y <= bottom + slack;
}

QList<ItemBox> ItemBoxes::at(FixedMm x, FixedMm y, FixedMm slack) const
{
    QList<ItemBox> found;
    for (auto it = m_boxes.crbegin(); it != m_boxes.crend(); ++it) {
        if (it->contains(x, y, slack))
            found.append(*it);
    }
    return found;
}

std::optional<ItemBox> ItemBoxes::forLine(qsizetype line) const
{
    // If several boxes share a line, the first one drawn is returned.
    for (const ItemBox &box : m_boxes) {
        if (box.line == line)
            return box;
    }
    return std::nullopt;
}
