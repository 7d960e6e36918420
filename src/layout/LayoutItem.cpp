#include "layout/LayoutItem.h"

#include "layout/LayoutFields.h"

namespace {

using namespace LayoutField;

ItemKind kindOf(QStringView name)
{
    struct Name
    {
        const char16_t *text;
        ItemKind kind;
    };
    static const Name names[] = {
        {u"char", ItemKind::Char},   {u"data", ItemKind::Data},       {u"line", ItemKind::Line},
        {u"rect", ItemKind::Rect},   {u"rrect", ItemKind::RoundRect}, {u"Ellipse", ItemKind::Ellipse},
        {u"Arc", ItemKind::Arc},     {u"Chord", ItemKind::Chord},     {u"fillrect", ItemKind::FillRect},
        {u"image", ItemKind::Image}, {u"header", ItemKind::Header},
    };
    for (const Name &entry : names) {
        if (name == QStringView(entry.text))
            return entry.kind;
    }
    return ItemKind::Other;
}

// The text item's number fields, checked in the order the pass has always checked them: the
// first that fails is the one reported.
std::shared_ptr<const TextItemFields> readText(const ItemFields &item)
{
    auto text = std::make_shared<TextItemFields>();
    try {
        text->x = item.mm(TextX);
        text->y = item.mm(TextY);
        item.mm(TextRight);
        item.mm(TextBottom);
        text->shadowX = item.mm(ShadowX);
        text->shadowY = item.mm(ShadowY);
        text->size = item.integer(Size, FieldLimits::kMaxFontPoints);
        text->angle = item.integerOr(Angle, 0, FieldLimits::kMaxAngle);
        text->mode = item.integer(Mode);
        text->pitch = item.mm(Pitch);
        text->previewOnly = item.integer(TextPreviewOnly) == 1;
        text->maxLength = item.integer(MaxLength);
        // The fit width is optional: a missing or empty field means no fitting.
        if (!item.view(FitWidth).trimmed().isEmpty())
            text->fitWidth = item.mm(FitWidth);
    } catch (const FieldError &fault) {
        text->fault = fault;
    }
    try {
        text->mainMaxLength = item.integer(MainMaxLength);
    } catch (const FieldError &fault) {
        text->mainMaxLengthFault = fault;
    }
    try {
        text->boxNumber = item.integerOr(DataNumber, 0);
    } catch (const FieldError &fault) {
        text->boxNumberFault = fault;
    }
    text->shadowColour = item.colour(ShadowColour);
    text->textColour = item.colour(TextColour);
    text->face = item.text(Face);
    text->styleName = item.text(StyleName);
    return text;
}

} // namespace

LayoutItem::LayoutItem(const QString &record) : m_record(record)
{
    split();
}

LayoutItem::LayoutItem(const LayoutItem &other)
    : m_record(other.m_record), m_kind(other.m_kind), m_dataNumber(other.m_dataNumber),
      m_value(other.m_value), m_valueSet(other.m_valueSet), m_valueRecord(other.m_valueRecord),
      m_text(other.m_text)
{
    m_fields = SplitFieldViews(m_record);
}

LayoutItem &LayoutItem::operator=(const LayoutItem &other)
{
    if (this != &other) {
        m_record = other.m_record;
        m_fields = SplitFieldViews(m_record);
        m_kind = other.m_kind;
        m_dataNumber = other.m_dataNumber;
        m_value = other.m_value;
        m_valueSet = other.m_valueSet;
        m_valueRecord = other.m_valueRecord;
        m_text = other.m_text;
    }
    return *this;
}

void LayoutItem::split()
{
    m_fields = SplitFieldViews(m_record);
    const auto at = [this](int n) { return n <= m_fields.size() ? m_fields.at(n - 1) : QStringView(); };
    m_kind = kindOf(at(Kind));
    const QStringView number = at(DataNumber);
    bool ok = false;
    const int value = number.toInt(&ok);
    m_dataNumber = ok && SpellsNumber(number, value) ? std::optional<int>(value) : std::nullopt;
    m_value = at(TextValue).toString();
    m_valueSet = false;
    m_text = isText() ? readText(ItemFields(m_fields)) : nullptr;
}

QStringView LayoutItem::field(int n) const
{
    if (n == TextValue)
        return m_value;
    if (m_valueSet && m_valueRecord == ValueRecord::Rebuilt && n > FitWidth)
        return QStringView();
    return n >= 1 && n <= m_fields.size() ? m_fields.at(n - 1) : QStringView();
}

ItemFields LayoutItem::fields() const
{
    if (!m_valueSet)
        return ItemFields(m_fields);
    FieldViews views = m_fields;
    if (m_valueRecord == ValueRecord::Rebuilt && views.size() > FitWidth)
        views.resize(FitWidth);
    while (views.size() < TextValue)
        views.append(QStringView());
    views[TextValue - 1] = m_value;
    return ItemFields(views);
}

void LayoutItem::setValue(const QString &value, ValueRecord record)
{
    if (m_valueSet && record != m_valueRecord) {
        // The other way of writing the record applies to the record as it reads now.
        const QString current = this->record();
        m_record = current;
        m_fields = SplitFieldViews(m_record);
    }
    if (record == ValueRecord::Rebuilt &&
        (value.contains(u';') || value.contains(u'\r') || value.contains(u'\n'))) {
        // A ';' or a line break inside a value would shift the record's later fields and split
        // the layout file's line when it is saved: line breaks are dropped, ';' becomes '；'.
        m_value = StripNewlines(value);
        m_value.replace(u';', QChar(0xFF1B));
    } else {
        m_value = value;
    }
    m_valueSet = true;
    m_valueRecord = record;
}

QString LayoutItem::record() const
{
    if (!m_valueSet)
        return m_record;
    const auto old = [this](int n) { return n <= m_fields.size() ? m_fields.at(n - 1) : QStringView(); };
    QString rebuilt;
    if (m_valueRecord == ValueRecord::InPlace) {
        // The fields as split(';') gives them, less the empty one after a final ';'.
        const bool ended = m_record.endsWith(u';');
        const qsizetype count = m_fields.size() - (ended ? 1 : 0);
        const qsizetype kept = qMax<qsizetype>(count, TextValue);
        rebuilt.reserve(m_record.size() + m_value.size() + TextValue);
        for (qsizetype n = 1; n <= kept; ++n) {
            if (n > 1)
                rebuilt += u';';
            rebuilt += n == TextValue ? QStringView(m_value) : old(int(n));
        }
        if (ended || kept == TextValue)
            rebuilt += u';';
        return rebuilt;
    }
    rebuilt.reserve(m_record.size() + m_value.size() + 24);
    for (int n = 1; n <= MaxLength; ++n) {
        rebuilt += n == TextValue ? QStringView(m_value) : old(n);
        rebuilt += u';';
    }
    // Field 23 is the main text's limit of a shadowed item and field 24 the width the value is
    // fitted into: without them the item could no longer be drawn, or no longer fit its box.
    // A field 23 is kept when it or field 24 holds something; nothing past 24 is kept.
    const QStringView mainMaxLength = old(MainMaxLength);
    const QStringView fitWidth = old(FitWidth);
    if (!mainMaxLength.isEmpty() || !fitWidth.isEmpty()) {
        rebuilt += mainMaxLength;
        rebuilt += u';';
    }
    if (!fitWidth.isEmpty()) {
        rebuilt += fitWidth;
        rebuilt += u';';
    }
    return rebuilt;
}
