#pragma once

#include <QList>
#include <QString>

class StyleSheet;

// The records the adjustment panel rewrote, newest last, so that moves can be taken back one
// by one while the window is open. Each entry keeps the whole record as it was.
class RecordUndoStack
{
public:
    explicit RecordUndoStack(int limit = 100) : m_limit(limit) {}

    // A rewrite of a line from before to after; nothing when the two are the same. The oldest
    // entry goes when the stack is full.
    void push(qsizetype line, const QString &before, const QString &after);
    bool canUndo() const { return !m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }

    // Puts the newest rewrite back and returns its line; -1 when nothing is left. An entry whose
    // line no longer carries the data number it was made on (another layout was loaded since)
    // is dropped. A text that composition wrote into the record since (field 20, the slip's
    // value) stays: undo takes back the panel's change, not the slip.
    qsizetype undo(StyleSheet &sheet);

private:
    struct Entry
    {
        qsizetype line;
        QString before;
        QString after;
    };
    QList<Entry> m_entries;
    int m_limit;
};
