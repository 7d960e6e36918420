#pragma once

#include <QString>
#include <QStringList>

// The loaded layout: an ordered list of ';'-separated records. Line 0 is the header; lines 1
// and up are items, drawn in order. A text item carries its data number in field 2 and the
// text it prints in field 20.
class StyleSheet
{
public:
    const QStringList &lines() const { return m_lines; }
    void setLines(const QStringList &lines) { m_lines = lines; }
    qsizetype size() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    QString line(qsizetype index) const { return m_lines.value(index); }
    void setLine(qsizetype index, const QString &line) { m_lines[index] = line; }

    // The index of the first record (header included) whose field 2 is the data number, or -1.
    qsizetype findItem(int dataNumber) const;
    // Sets the text (field 20) of the first record with the data number; the record is rebuilt
    // from its fields 1 to 22 (and 23 when it has one), each ended by ';'. Nothing happens when
    // no record carries it.
    // Line breaks in the text are removed and ';' is stored as the full-width '；'.
    void setItemText(int dataNumber, const QString &text);
    // setItemText on a record already found: for callers that set many values in one walk.
    void setItemTextAt(qsizetype index, const QString &text);
    // The text (field 20) of the first record with the data number; empty when there is none.
    QString dataText(int dataNumber) const;

    // The full path of the layout file the sheet was loaded from; empty after a reset.
    QString layoutPath() const { return m_layoutPath; }
    void setLayoutPath(const QString &path) { m_layoutPath = path; }
    // The file part of layoutPath(), for messages.
    QString layoutFileName() const;

private:
    QStringList m_lines;
    QString m_layoutPath;
};
