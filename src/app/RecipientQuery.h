#pragma once

#include "app/PrintSelection.h"
#include "app/RecordListModel.h"

#include <QList>
#include <QSet>
#include <QString>

class DataStore;

// What the recipient list shows: the search text, the print-only box and the sender filter.
struct RecipientFilter
{
    QString search;         // matched with LIKE '%text%' against names, address, postal code, tel
    bool printOnly = false; // only the recipients of the print selection; the search is ignored
    int senderId = -1;      // only recipients whose slip details name this sender; -1: no filter
};

// Reading the address book for the lists, without widgets.
class RecipientQuery
{
public:
    // The recipient list rows in the table's order with the filters applied in the order
    // search, sender, print selection; rows in the selection come checked. Columns: name
    // (namae1 + namae2), postal code, address (area + city + location + building), telephone.
    static QList<RecordListModel::Row> customerRows(const DataStore &store, const RecipientFilter &filter,
                                                    const PrintSelection &selection);
    // The sender list rows: ID and name, in the table's order.
    static QList<RecordListModel::Row> companyRows(const DataStore &store);
    // Every recipient ID of the address book.
    static QSet<QString> allRecipientIds(const DataStore &store);
    // Deletes the recipients (address rows only; their slip details stay). Returns how many
    // statements succeeded.
    static int deleteRecipients(const DataStore &store, const QStringList &ids);
};
