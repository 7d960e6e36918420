#pragma once

#include <QStyledItemDelegate>

// Paints the history grid's cells: a selected row as a gradient of the theme colour with white
// text, other rows black on the base colour, texts 3 pixels below the cell top, column 0 as the
// fixed column.
class HistoryCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static const QColor kThemeColor;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
