#pragma once

#include "base/SlipSlots.h"

#include <QString>
#include <QStringList>

// The current slip's data: 42 texts in a fixed order (SlipSlots names them) (recipient, goods, delivery date
// and time band, amounts, sender). The history records it, the direct slip editor edits it and the
// single-slip file stores it one slot per line.
class SlipValues : public SlipSlots
{
public:
    SlipValues() = default;
    explicit SlipValues(const QStringList &texts) : m_slots(texts) {}

    const QStringList &texts() const { return m_slots; }
    qsizetype size() const { return m_slots.size(); }
    // A slot that does not exist reads as an empty text.
    QString value(int slot) const { return m_slots.value(slot); }
    // Grows the list to reach the slot when needed.
    void setValue(int slot, const QString &text);
    void clear() { m_slots.clear(); }
    void append(const QString &text) { m_slots.append(text); }
    // Appends empty slots until there are 42.
    void padToSlotCount();
    // 42 empty slots.
    void reset();

    // The single-slip file: one slot per line, code page 932 (a byte-order mark is honoured).
    // A missing file gives 42 empty slots and true; a shorter file is padded to 42 and lines
    // past the 42nd carry no slot and are dropped. False with a message naming the file (and 42
    // empty slots) when it cannot be read, is not a regular file or is too large.
    bool readFile(const QString &path, QString *error = nullptr);
    // The same for the file's bytes.
    void parse(const QByteArray &bytes);
    // Writes 42 lines through a temporary file and a rename. A line break inside a value would
    // shift every later slot, so line breaks are removed.
    bool writeFile(const QString &path, QString *error = nullptr) const;

private:
    QStringList m_slots;
};
