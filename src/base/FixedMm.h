#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Millimetres on the form in fixed point with four decimals, held as a 64-bit count of
// ten-thousandths. Every position and length of the render pass goes through this type, so
// preview and printer agree to the last pixel: no floating point touches a position.
class FixedMm
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr FixedMm() = default;
    static constexpr FixedMm fromRaw(qint64 raw) { return FixedMm(raw); }
    static constexpr FixedMm fromInt(qint64 value) { return FixedMm(value * Scale); }
    // numerator / denominator rounded to four decimals, halves to even.
    static FixedMm ratio(qint64 numerator, qint64 denominator);
    // A decimal text with "." as separator ("12.5", "-3.25", " 7 "). More than four decimals
    // are rounded to four, halves to even. Empty or anything else is not a number.
    static std::optional<FixedMm> parse(QStringView text);

    constexpr qint64 raw() const { return m_raw; }
    constexpr bool isZero() const { return m_raw == 0; }
    // The shortest decimal text: "10", "12.5", "-0.0001".
    QString toText() const;

    constexpr FixedMm operator+(FixedMm other) const { return FixedMm(m_raw + other.m_raw); }
    constexpr FixedMm operator-(FixedMm other) const { return FixedMm(m_raw - other.m_raw); }
    constexpr FixedMm operator-() const { return FixedMm(-m_raw); }
    FixedMm &operator+=(FixedMm other)
    {
        m_raw += other.m_raw;
        return *this;
    }
    FixedMm &operator-=(FixedMm other)
    {
        m_raw -= other.m_raw;
        return *this;
    }
    // Products and quotients are rounded back to four decimals, halves to even.
    FixedMm operator*(FixedMm other) const;
    FixedMm operator/(FixedMm other) const;
    constexpr FixedMm operator*(qint64 factor) const { return FixedMm(m_raw * factor); }
    FixedMm operator/(qint64 divisor) const;

    constexpr bool operator==(FixedMm other) const { return m_raw == other.m_raw; }
    constexpr bool operator!=(FixedMm other) const { return m_raw != other.m_raw; }
    constexpr bool operator<(FixedMm other) const { return m_raw < other.m_raw; }
    constexpr bool operator>(FixedMm other) const { return m_raw > other.m_raw; }
    constexpr bool operator<=(FixedMm other) const { return m_raw <= other.m_raw; }
    constexpr bool operator>=(FixedMm other) const { return m_raw >= other.m_raw; }

private:
    constexpr explicit FixedMm(qint64 raw) : m_raw(raw) {}
    qint64 m_raw = 0;
};

// The rounding functions of the render pass.
// Round: to the nearest integer, halves to the even neighbour.
qint64 Round(FixedMm value);
// Trunc: drops the fraction toward zero.
qint64 Trunc(FixedMm value);
// Round4: a quotient of integers to four decimals, halves to even (FixedMm::ratio).
FixedMm Round4(qint64 numerator, qint64 denominator);
// The millimetre value truncated to one decimal (the adjustment panel's grid).
FixedMm TruncTo01(FixedMm value);
// Floor (toward minus infinity) to a whole number.
qint64 Floor(FixedMm value);
