#pragma once

#include "layout/LayoutItem.h"

#include <QList>
#include <QString>
#include <QStringList>

// The loaded layout: an ordered list of records, each parsed once into a LayoutItem. Line 0 is
// the header; lines 1 and up are items, drawn in order. A text item carries its data number in
// field 2 and the text it prints in field 20.
class StyleSheet
{
public:
    // The records as the layout file holds them, one line each.
    QStringList lines() const;
    void setLines(const QStringList &lines);
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    QString line(qsizetype index) const;
    void setLine(qsizetype index, const QString &line);
    void appendLine(const QString &line);

    const QList<LayoutItem> &items() const { return m_items; }
    const LayoutItem &item(qsizetype index) const { return m_items.at(index); }

    // The index of the first record (header included) whose field 2 is the data number, or -1.
    qsizetype findItem(int dataNumber) const;
    // Sets the text (field 20) of the first record with the data number (see
    // LayoutItem::ValueRecord::Rebuilt for how the record is written back). Nothing happens when
    // no record carries it.
    void setItemText(int dataNumber, const QString &text);
    // setItemText on a record already found: for callers that set many values in one walk.
    void setItemTextAt(qsizetype index, const QString &text,
                       LayoutItem::ValueRecord record = LayoutItem::ValueRecord::Rebuilt);
    // The text (field 20) of the first record with the data number; empty when there is none.
    QString dataText(int dataNumber) const;

    // The full path of the layout file the sheet was loaded from; empty after a reset.
    QString layoutPath() const { return m_layoutPath; }
    void setLayoutPath(const QString &path) { m_layoutPath = path; }
    // The file part of layoutPath(), for messages.
    QString layoutFileName() const;

private:
    QList<LayoutItem> m_items;
    QString m_layoutPath;
};
