/*
 * Paints the history cells entirely by itself, without the base class: first a background chosen
 * by column and selection, then the text clipped to the cell. Clip, font and pen change on the
 * way, so the painter is saved first and restored last.
 */
#include "ui/HistoryCellDelegate.h"

#include <QLinearGradient>
#include <QPainter>

const QColor HistoryCellDelegate::kThemeColor(83, 85, 108);

void HistoryCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const QRect cell = option.rect;
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    // Tested before the selection, so the fixed column keeps its button colour in a selected row
    // too.
    if (index.column() == 0) {
        painter->fillRect(cell, option.palette.button());
    } else if (selected) {
        QLinearGradient gradient(cell.topLeft(), cell.bottomLeft());
        gradient.setColorAt(0, kThemeColor.lighter(150));
        gradient.setColorAt(1, kThemeColor);
        painter->fillRect(cell, gradient);
    } else {
        painter->fillRect(cell, option.palette.base());
    }

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const Qt::Alignment align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        // A cell 100 pixels wide leaves 92 for the text: 3 off the left, 5 off the right.
        const QRect area = cell.adjusted(3, 3, -5, 0);
        painter->setClipRect(cell);
        painter->setFont(option.font);
        painter->setPen(selected ? Qt::white : Qt::black);
        // Plain text: "&" is drawn as it stands, never as a mnemonic.
        painter->drawText(area, int((align & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine),
                          text);
    }
    painter->restore();
}
