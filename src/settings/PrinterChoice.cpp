/*
 * Supplies the fixed lists of paper sources and standard sizes to choose from, and the comparison
 * that tells whether two page sizes are the same paper.
 */
#include "settings/PrinterChoice.h"

#include <QSizeF>

#include <cmath>

using namespace Qt::StringLiterals;

QList<PrinterChoice::Source> PrinterChoice::paperSources()
{
    return {
        {PrinterSetup::Auto, u"自動選択"_s},         {PrinterSetup::Upper, u"上段トレイ"_s},
        {PrinterSetup::Middle, u"中段トレイ"_s},     {PrinterSetup::Lower, u"下段トレイ"_s},
        {PrinterSetup::Manual, u"手差し"_s},         {PrinterSetup::Tractor, u"トラクター(連続用紙)"_s},
        {PrinterSetup::Cassette, u"カセット"_s},     {PrinterSetup::LargeCapacity, u"大容量トレイ"_s},
        {PrinterSetup::FormSource, u"用紙トレイ"_s},
    };
}

QList<QPageSize> PrinterChoice::standardPageSizes()
{
    return {QPageSize(QPageSize::A4),    QPageSize(QPageSize::A5),       QPageSize(QPageSize::JisB5),
            QPageSize(QPageSize::A3),    QPageSize(QPageSize::JisB4),    QPageSize(QPageSize::Letter),
            QPageSize(QPageSize::Legal), QPageSize(QPageSize::Postcard), QPageSize(QPageSize::EnvelopeChou3)};
}

bool PrinterChoice::sameSize(const QPageSize &a, const QPageSize &b)
{
    // Sizes are compared in millimetres, whatever their ids or names. Widths of 210 and 210.05 mm
    // count as equal, 210 and 215.9 do not; width is held against width, so 210 x 297 differs from
    // 297 x 210.
    const QSizeF x = a.size(QPageSize::Millimeter);
    const QSizeF y = b.size(QPageSize::Millimeter);
    return std::abs(x.width() - y.width()) < 0.1 && std::abs(x.height() - y.height()) < 0.1;
}
