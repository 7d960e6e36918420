#pragma once

#include <QString>
#include <QtGlobal>

// Lengths typed in the panel's boxes, held exactly in ten-thousandths of a millimetre so that
// steps of 0.1 mm and the truncation to 0.1 mm never suffer from binary fractions.
class MillimetreText
{
public:
    static constexpr qint64 kOneMm = 10000;
    // "12.34", "-3", " 7.5 " ... ; false for anything that is not a plain decimal number.
    static bool parse(const QString &text, qint64 *tenThousandths);
    // The shortest decimal text: 123000 -> "12.3", 120000 -> "12", -5000 -> "-0.5".
    static QString format(qint64 tenThousandths);
    // Towards zero to a whole tenth of a millimetre: 123400 (12.34) -> 123000 (12.3).
    static qint64 truncateToTenth(qint64 tenThousandths) { return tenThousandths - tenThousandths % 1000; }
};
