/*
 * Does the fixed-point arithmetic on integers alone. Products, quotients, ratio and Round all come
 * down to mulDivHalfEven, which forms the full 128-bit product before it divides, so nothing is
 * lost in between and there is a single rounding. parse rounds by itself from the digits it reads,
 * while Trunc, TruncTo01 and Floor use plain integer division on the raw count.
 */
#include "base/FixedMm.h"

#include <limits>

namespace {

// 128-bit magnitudes, portable to compilers without a 128-bit integer: products of two
// 64-bit values are divided back to 64 bits, rounding half to even.
struct Magnitude
{
    quint64 high = 0;
    quint64 low = 0;
};

// Multiplies in 32-bit halves; each of the four partial products fits into 64 bits.
Magnitude multiply(quint64 a, quint64 b)
{
    const quint64 aLow = a & 0xffffffffu, aHigh = a >> 32;
    const quint64 bLow = b & 0xffffffffu, bHigh = b >> 32;
    const quint64 lowLow = aLow * bLow;
    const quint64 lowHigh = aLow * bHigh;
    const quint64 highLow = aHigh * bLow;
    const quint64 highHigh = aHigh * bHigh;
    // Three summands below 2^32 cannot overflow here; the upper half of the sum is the carry into
    // the high word.
    const quint64 middle = (lowLow >> 32) + (lowHigh & 0xffffffffu) + (highLow & 0xffffffffu);
    Magnitude m;
    m.low = (middle << 32) | (lowLow & 0xffffffffu);
    m.high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
    return m;
}

// value / divisor: the quotient saturated to 64 bits, and the remainder.
quint64 divide(Magnitude value, quint64 divisor, quint64 *remainder, bool *overflow)
{
    *overflow = value.high >= divisor;
    if (value.high == 0) {
        *remainder = value.low % divisor;
        return value.low / divisor;
    }
    // Long division, one bit at a time from the top. Quotient bits beyond 64 are shifted out, so a
    // caller must look at overflow before using the result.
    quint64 rest = 0;
    quint64 quotient = 0;
    for (int bit = 127; bit >= 0; --bit) {
        // The shift can push the highest bit out of rest. top remembers it, and the unsigned
        // subtraction then wraps to the right remainder.
        const bool top = (rest >> 63) != 0;
        const quint64 next = bit >= 64 ? (value.high >> (bit - 64)) & 1u : (value.low >> bit) & 1u;
        rest = (rest << 1) | next;
        quotient <<= 1;
        if (top || rest >= divisor) {
            rest -= divisor;
            quotient |= 1u;
        }
    }
    *remainder = rest;
    return quotient;
}

quint64 magnitudeOf(qint64 v)
{
    // Negating as unsigned also covers the smallest qint64, whose magnitude 2^63 has no positive
    // qint64.
    return v < 0 ? quint64(0) - quint64(v) : quint64(v);
}

// a * b / divisor to the nearest integer, halves to even; saturated to the 64-bit range.
qint64 mulDivHalfEven(qint64 a, qint64 b, qint64 divisor)
{
    // The divisor must not be zero. A zero product may count as negative here, which is harmless
    // because 0 negated stays 0.
    const bool negative = (a < 0) != (b < 0) ? divisor > 0 : divisor < 0;
    const quint64 d = magnitudeOf(divisor);
    quint64 remainder = 0;
    bool overflow = false;
    quint64 quotient = divide(multiply(magnitudeOf(a), magnitudeOf(b)), d, &remainder, &overflow);
    // Compare 2 * remainder with the divisor without overflowing.
    const bool aboveHalf = remainder > d - remainder;
    // 5 / 2 leaves remainder 1, exactly half, and the even quotient 2 stays; 7 / 2 gives the odd
    // quotient 3, which goes up to 4.
    const bool exactlyHalf = remainder == d - remainder;
    if (aboveHalf || (exactlyHalf && (quotient & 1u) != 0)) {
        if (quotient == std::numeric_limits<quint64>::max())
            overflow = true;
        ++quotient;
    }
    // The negative range reaches one further, to 2^63.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1u
                                   : quint64(std::numeric_limits<qint64>::max());
    if (overflow || quotient > limit)
        quotient = limit;
    return negative ? qint64(quint64(0) - quotient) : qint64(quotient);
}

} // namespace

FixedMm FixedMm::ratio(qint64 numerator, qint64 denominator)
{
    return FixedMm(mulDivHalfEven(numerator, Scale, denominator));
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
    qint64 whole = 0;
    int wholeDigits = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        whole = whole * 10 + (text[i].unicode() - u'0');
        // The fifteenth digit fails the parse, leading zeros included, so whole * Scale stays
        // within 10^18 and fits a qint64.
        if (++wholeDigits > 14)
            return std::nullopt;
        ++i;
    }
    // Four decimals are kept; the fifth and whether anything follows it decide the rounding.
    qint64 fraction = 0;
    int fractionDigits = 0;
    int roundingDigit = 0;
    bool beyondRounding = false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            const int digit = text[i].unicode() - u'0';
            if (fractionDigits < 4)
                fraction = fraction * 10 + digit;
            else if (fractionDigits == 4)
                roundingDigit = digit;
            else if (digit != 0)
                beyondRounding = true;
            ++fractionDigits;
            ++i;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" are numbers, "." and "-" are
    // not.
    if (i != text.size() || wholeDigits + fractionDigits == 0)
        return std::nullopt;
    for (int d = fractionDigits; d < 4; ++d)
        fraction *= 10;
    qint64 raw = whole * Scale + fraction;
    // 0.00005 has the even raw 0 and stays 0, 0.00015 goes from 1 to 2, and 0.000051 goes up to 1
    // because a digit follows the 5.
    if (roundingDigit > 5 || (roundingDigit == 5 && (beyondRounding || (raw & 1) != 0)))
        ++raw;
    return FixedMm(negative ? -raw : raw);
}

QString FixedMm::toText() const
{
    const qint64 magnitude = m_raw < 0 ? -m_raw : m_raw;
    QString text = QString::number(magnitude / Scale);
    qint64 fraction = magnitude % Scale;
    if (fraction != 0) {
        // The padding restores leading zeros: raw 10500 has fraction 500, which becomes "0500" and
        // then "05", giving "1.05".
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    // The sign comes from m_raw, since -0.5 has a whole part of 0 that carries none.
    if (m_raw < 0)
        text.prepend(u'-');
    return text;
}

FixedMm FixedMm::operator*(FixedMm other) const
{
    // Both factors carry Scale, so one is divided out: 125000 * 20000 / 10000 = 250000, that is
    // 12.5 * 2 = 25.
    return FixedMm(mulDivHalfEven(m_raw, other.m_raw, Scale));
}

FixedMm FixedMm::operator/(FixedMm other) const
{
    return FixedMm(mulDivHalfEven(m_raw, Scale, other.m_raw));
}

FixedMm FixedMm::operator/(qint64 divisor) const
{
    return FixedMm(mulDivHalfEven(m_raw, 1, divisor));
}

qint64 Round(FixedMm value)
{
    return mulDivHalfEven(value.raw(), 1, FixedMm::Scale);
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
    // -1.257 is raw -12570; / 1000 gives -12, and * 1000 gives -12000, that is -1.2.
    return FixedMm::fromRaw(value.raw() / step * step);
}

qint64 Floor(FixedMm value)
{
    qint64 whole = value.raw() / FixedMm::Scale;
    // Integer division cuts toward zero, so -1.5 gives -1 and is lowered to -2; -2.0 has no
    // remainder and stays.
    if (value.raw() < 0 && value.raw() % FixedMm::Scale != 0)
        --whole;
    return whole;
}
