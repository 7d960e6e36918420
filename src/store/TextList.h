#pragma once

#include <QList>
#include <QString>

class DataStore;

// The user's reusable goods and communication texts: the ITEMS table of the members file. Only
// ID and NAMAE are used. Every call opens the file for its one statement; database errors that
// are not a failed statement (a file that cannot be opened) throw DatabaseError.
class TextList
{
public:
    struct Entry
    {
        QString id;
        QString text;
    };

    explicit TextList(const DataStore &store) : m_store(store) {}

    // Every entry in the table's order.
    QList<Entry> read() const;
    // Adds a text (an empty one too); the new entry's ID, or an empty text when the insert failed.
    QString add(const QString &text) const;
    // False when the statement failed or no entry has this ID any more.
    bool change(const QString &id, const QString &text) const;
    bool remove(const QString &id) const;

private:
    const DataStore &m_store;
};
