#pragma once

#include "store/SenderRecord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class DataStore;

// The senders (table company of the address file). Database errors throw DatabaseError unless a
// method says otherwise.
class SenderRepository
{
public:
    explicit SenderRepository(const DataStore &store) : m_store(store) {}

    // False (the record keeps only the ID) when no row has this ID.
    bool load(SenderRecord &record, const QString &senderId) const;
    // The sender a slip prints, through the connections the store keeps open: empty when no
    // row has this ID.
    SenderRecord forSlip(int senderId) const;
    // Updates the row, or inserts it and takes the new ID. Reports failures as the outcome.
    SenderRecord::Outcome save(SenderRecord &record) const;
    bool remove(const QString &senderId) const;
    int count() const;
    // How many recipients of the address book have slip details (of any edition) naming this
    // sender.
    int recipientsUsing(const QString &senderId) const;

    struct ListRow
    {
        QString id;
        QString name;
    };
    // Every sender in the table's order.
    QList<ListRow> list() const;
    // The sender an import gives new slip details: the first that is not a placeholder of a new
    // book, else the first; empty when there is none.
    QString defaultSenderId() const;
    // The first sender's ID in the table's order; empty when there is none.
    QString firstId() const;
    // Every sender in ID order, read-only; stops when take returns false.
    void forEach(const std::function<bool(const SenderRecord &)> &take) const;

private:
    const DataStore &m_store;
};
