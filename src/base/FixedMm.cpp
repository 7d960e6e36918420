#include "base/FixedMm.h"

namespace {

using Wide = __int128;

// numerator / denominator to the nearest integer, halves to even.
qint64 divideHalfEven(Wide numerator, Wide denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder < 0) {
        remainder = -remainder;
        const Wide twice = remainder * 2;
        if (twice > denominator || (twice == denominator && (quotient % 2) != 0))
            --quotient;
    } else {
        const Wide twice = remainder * 2;
        if (twice > denominator || (twice == denominator && (quotient % 2) != 0))
            ++quotient;
    }
    return static_cast<qint64>(quotient);
}

} // namespace

FixedMm FixedMm::ratio(qint64 numerator, qint64 denominator)
{
    return FixedMm(divideHalfEven(Wide(numerator) * Scale, denominator));
}

std::optional<FixedMm> FixedMm::parse(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    Wide whole = 0;
    int wholeDigits = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        whole = whole * 10 + (text[i].unicode() - u'0');
        if (++wholeDigits > 14)
            return std::nullopt;
        ++i;
    }
    Wide fraction = 0; // in units of 10^-fractionDigits
    int fractionDigits = 0;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            if (fractionDigits < 18) {
                fraction = fraction * 10 + (text[i].unicode() - u'0');
                ++fractionDigits;
            }
            ++i;
        }
    }
    if (i != text.size() || wholeDigits + fractionDigits == 0)
        return std::nullopt;
    Wide power = 1;
    for (int d = 0; d < fractionDigits; ++d)
        power *= 10;
    // (whole + fraction / power) * Scale, rounded half to even.
    Wide raw = divideHalfEven(whole * Scale * power + fraction * Scale, power);
    return FixedMm(static_cast<qint64>(negative ? -raw : raw));
}

QString FixedMm::toText() const
{
    const qint64 magnitude = m_raw < 0 ? -m_raw : m_raw;
    QString text = QString::number(magnitude / Scale);
    qint64 fraction = magnitude % Scale;
    if (fraction != 0) {
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    if (m_raw < 0)
        text.prepend(u'-');
    return text;
}

FixedMm FixedMm::operator*(FixedMm other) const
{
    return FixedMm(divideHalfEven(Wide(m_raw) * other.m_raw, Scale));
}

FixedMm FixedMm::operator/(FixedMm other) const
{
    return FixedMm(divideHalfEven(Wide(m_raw) * Scale, other.m_raw));
}

FixedMm FixedMm::operator/(qint64 divisor) const
{
    return FixedMm(divideHalfEven(m_raw, divisor));
}

qint64 Round(FixedMm value)
{
    return divideHalfEven(value.raw(), FixedMm::Scale);
}

qint64 Trunc(FixedMm value)
{
    return value.raw() / FixedMm::Scale;
}

FixedMm Round4(qint64 numerator, qint64 denominator)
{
    return FixedMm::ratio(numerator, denominator);
}

FixedMm TruncTo01(FixedMm value)
{
    constexpr qint64 step = FixedMm::Scale / 10;
    return FixedMm::fromRaw(value.raw() / step * step);
}

qint64 Floor(FixedMm value)
{
    qint64 whole = value.raw() / FixedMm::Scale;
    if (value.raw() < 0 && value.raw() % FixedMm::Scale != 0)
        --whole;
    return whole;
}
