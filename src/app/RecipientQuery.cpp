/*
 * Turns the address book's records into rows for the list models and passes deletions on to the
 * store. It keeps no state: the store, the filter and the print selection come in with each call.
 * The search is left to the repository, while sender and selection are tested here row by row.
 */
#include "app/RecipientQuery.h"

#include "store/DataStore.h"
#include "store/RecipientRepository.h"
#include "store/SenderRepository.h"

using namespace Qt::StringLiterals;

QList<RecordListModel::Row> RecipientQuery::customerRows(const DataStore &store,
                                                         const RecipientFilter &filter,
                                                         const PrintSelection &selection)
{
    QList<RecordListModel::Row> rows;
    // Nothing can match an empty selection, so the store is not read at all.
    if (filter.printOnly && selection.isEmpty())
        return rows;

    QSet<QString> senderRecipients;
    // The IDs are fetched once as a set, so the loop needs no query per recipient.
    if (filter.senderId >= 0)
        senderRecipients = store.recipients().idsWithSender(filter.senderId);

    const QString search = filter.printOnly ? QString() : filter.search;
    for (RecipientRepository::ListRow &listed : store.recipients().list(search)) {
        RecordListModel::Row row;
        row.id = listed.id;
        // Sender and selection must both match: with A and B selected and a sender used by B and
        // C, print-only shows just B.
        if (filter.senderId >= 0 && !senderRecipients.contains(row.id))
            continue;
        if (filter.printOnly && !selection.contains(row.id))
            continue;
        // The listed record is not used after this, so its texts are moved; its ID was copied
        // above for the tests.
        row.cells = {std::move(listed.name), std::move(listed.zipcode), std::move(listed.address),
                     std::move(listed.tel)};
        row.checked = selection.contains(row.id);
        rows.append(std::move(row));
    }
    return rows;
}

QList<RecordListModel::Row> RecipientQuery::companyRows(const DataStore &store)
{
    QList<RecordListModel::Row> rows;
    for (const SenderRepository::ListRow &sender : store.senders().list()) {
        RecordListModel::Row row;
        row.id = sender.id;
        row.cells = {row.id, sender.name};
        rows.append(std::move(row));
    }
    return rows;
}

QSet<QString> RecipientQuery::allRecipientIds(const DataStore &store)
{
    const QStringList ids = store.recipients().ids();
    return QSet<QString>(ids.cbegin(), ids.cend());
}

int RecipientQuery::deleteRecipients(const DataStore &store, const QStringList &ids)
{
    return store.recipients().removeAll(ids);
}
