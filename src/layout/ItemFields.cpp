/*
 * Reads typed values from the numbered fields of a layout record. Numbers go through toInteger or
 * FixedMm::parse and are checked against a limit; a bad one is thrown as a FieldError carrying its
 * field number and text. integerOr and colour are milder and replace text that is not a number
 * with a default.
 */
#include "layout/ItemFields.h"

// The split must run on m_line and not on the parameter, because the views have to point into text
// this object keeps. That relies on m_line being declared before m_fields.
ItemFields::ItemFields(const QString &line) : m_line(line), m_fields(SplitFieldViews(m_line)) {}

ItemFields ItemFields::shifted(int first) const
{
    ItemFields part;
    // With first = 6, field 6 becomes field 1. A start below 1 or past the end gives no fields.
    for (qsizetype i = first - 1; i >= 0 && i < m_fields.size(); ++i)
        part.m_fields.append(m_fields.at(i));
    // The views point into the same text: the part keeps it too.
    part.m_line = m_line;
    return part;
}

namespace {

// Decimal digits with an optional sign, as most number fields hold them, read without the
// locale machinery; anything else goes to QStringView::toLongLong, which decides as before.
qint64 toInteger(QStringView text, bool *ok)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    const bool negative = size > 0 && text.at(0) == u'-';
    if (negative || (size > 0 && text.at(0) == u'+'))
        ++i;
    // Up to 18 digits cannot overflow a qint64. Longer texts, and a sign without digits, are left
    // to toLongLong.
    if (size - i < 1 || size - i > 18)
        return text.toLongLong(ok);
    qint64 value = 0;
    for (; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return text.toLongLong(ok);
        value = value * 10 + (c - u'0');
    }
    *ok = true;
    return negative ? -value : value;
}

} // namespace

FixedMm ItemFields::mm(int field) const
{
    const auto value = FixedMm::parse(view(field));
    if (!value)
        throw FieldError{field, text(field)};
    const FixedMm limit = FixedMm::fromInt(FieldLimits::kMaxMm);
    if (*value > limit || *value < -limit)
        throw FieldError{field, text(field), true};
    return *value;
}

int ItemFields::integer(int field, int limit) const
{
    bool ok = false;
    const qint64 value = toInteger(view(field).trimmed(), &ok);
    if (!ok)
        throw FieldError{field, text(field)};
    // The check is done in 64 bits before narrowing, so 4294967297 is refused instead of turning
    // into 1.
    if (value > limit || value < -qint64(limit))
        throw FieldError{field, text(field), true};
    return int(value);
}

int ItemFields::integerOr(int field, int fallback, int limit) const
{
    bool ok = false;
    const qint64 value = toInteger(view(field).trimmed(), &ok);
    if (!ok)
        return fallback;
    // The fallback covers only text that is not a number, including an empty field; it is not
    // itself checked against limit.
    if (value > limit || value < -qint64(limit))
        throw FieldError{field, text(field), true};
    return int(value);
}

QColor ItemFields::colour(int field) const
{
    bool ok = false;
    const qint64 value = toInteger(view(field).trimmed(), &ok);
    return colourFromNumber(ok ? value : 0);
}

QColor colourFromNumber(qint64 number)
{
    // Red is in the lowest byte: 33023 is 0x80FF, giving red 255, green 128, blue 0. Bits above
    // the third byte are ignored.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}
