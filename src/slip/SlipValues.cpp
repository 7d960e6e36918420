#include "slip/SlipValues.h"

#include "base/CodePage932File.h"
#include "base/TextSplit.h"

#include <QFileInfo>

void SlipValues::setValue(int slot, const QString &text)
{
    if (slot < 0)
        return;
    while (m_slots.size() <= slot)
        m_slots.append(QString());
    m_slots[slot] = text;
}

void SlipValues::padToSlotCount()
{
    while (m_slots.size() < SlotCount)
        m_slots.append(QString());
}

void SlipValues::reset()
{
    m_slots.clear();
    padToSlotCount();
}

bool SlipValues::readFile(const QString &path, QString *error)
{
    m_slots.clear();
    if (QFileInfo::exists(path)) {
        QStringList lines;
        if (!CodePage932File::readLines(path, &lines, error)) {
            padToSlotCount();
            return false;
        }
        m_slots = lines.mid(0, SlotCount);
    }
    padToSlotCount();
    return true;
}

bool SlipValues::writeFile(const QString &path, QString *error) const
{
    QStringList lines;
    lines.reserve(SlotCount);
    for (int slot = 0; slot < SlotCount; ++slot)
        lines.append(StripNewlines(value(slot)));
    return CodePage932File::writeLines(path, lines, error);
}
