/*
 * Holds a slip's texts by position and moves them to and from a file with one line per slot.
 * Loading ends in reset or parse, which both finish with padToSlotCount, so a loaded slip has 42
 * slots whatever the file held. Setters may leave the list shorter or longer, and writeFile evens
 * that out.
 */
#include "slip/SlipValues.h"

#include "base/CodePage932File.h"
#include "base/SettingsFileReader.h"
#include "base/TextSplit.h"

#include <QFileInfo>

void SlipValues::setValue(int slot, const QString &text)
{
    // A negative slot is ignored. Slot 5 on an empty list first appends six empty texts, since
    // m_slots[slot] needs an existing index.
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
    QByteArray bytes;
    QString refused;
    switch (SettingsFileReader::read(path, SettingsFileReader::kSettingsCap, &bytes, &refused)) {
    case SettingsFileReader::Result::Missing:
        // A missing file counts as a blank slip, so error stays untouched.
        reset();
        return true;
    case SettingsFileReader::Result::Refused:
        reset();
        if (error)
            *error = refused;
        return false;
    case SettingsFileReader::Result::Read:
        break;
    }
    parse(bytes);
    return true;
}

void SlipValues::parse(const QByteArray &bytes)
{
    m_slots = CodePage932File::splitLines(CodePage932File::decode(bytes)).mid(0, SlotCount);
    padToSlotCount();
}

bool SlipValues::writeFile(const QString &path, QString *error) const
{
    QStringList lines;
    lines.reserve(SlotCount);
    for (int slot = 0; slot < SlotCount; ++slot)
        lines.append(StripNewlines(value(slot)));
    return CodePage932File::writeLines(path, lines, error);
}
