#include "app/RecipientQuery.h"

#include "store/SqliteDatabase.h"

using namespace Qt::StringLiterals;

namespace {

// The list's columns are joined by SQLite: a large address book then costs five texts per row
// instead of nine.
const QString kRecipientColumns =
    u"SELECT ID, ifnull(namae1, '') || ifnull(namae2, ''), zipcode,"
    " ifnull(area, '') || ifnull(city, '') || ifnull(location, '') || ifnull(building, ''), tel FROM address"_s;
const QString kSearchCondition =
    u" WHERE namae1 LIKE ?1 OR namae2 LIKE ?1 OR zipcode LIKE ?1 OR area LIKE ?1 OR city LIKE ?1"
    " OR location LIKE ?1 OR building LIKE ?1 OR tel LIKE ?1"_s;

} // namespace

QList<RecordListModel::Row> RecipientQuery::customerRows(const QString &addressDbPath,
                                                         const QString &membersDbPath,
                                                         const RecipientFilter &filter,
                                                         const PrintSelection &selection)
{
    QList<RecordListModel::Row> rows;
    if (filter.printOnly && selection.isEmpty())
        return rows;

    QSet<QString> senderRecipients;
    if (filter.senderId >= 0) {
        SqliteDatabase members(membersDbPath);
        SqliteStatement query(members, u"SELECT userid FROM memberitem WHERE companyID = ?"_s);
        query.bind(1, filter.senderId);
        while (query.step())
            senderRecipients.insert(query.text(0));
    }

    QString sql = kRecipientColumns;
    QVariantList params;
    if (!filter.search.isEmpty() && !filter.printOnly) {
        sql += kSearchCondition;
        params.append(u"%"_s + filter.search + u"%"_s);
    }
    SqliteDatabase db(addressDbPath);
    SqliteStatement query(db, sql);
    query.bindAll(params);
    while (query.step()) {
        RecordListModel::Row row;
        row.id = query.text(0);
        if (filter.senderId >= 0 && !senderRecipients.contains(row.id))
            continue;
        if (filter.printOnly && !selection.contains(row.id))
            continue;
        row.cells = {query.text(1), query.text(2), query.text(3), query.text(4)};
        row.checked = selection.contains(row.id);
        rows.append(std::move(row));
    }
    return rows;
}

QList<RecordListModel::Row> RecipientQuery::companyRows(const QString &addressDbPath)
{
    QList<RecordListModel::Row> rows;
    SqliteDatabase db(addressDbPath);
    SqliteStatement query(db, u"SELECT ID, NAMAE1 FROM company"_s);
    while (query.step()) {
        RecordListModel::Row row;
        row.id = query.text(0);
        row.cells = {row.id, query.text(1)};
        rows.append(std::move(row));
    }
    return rows;
}

QSet<QString> RecipientQuery::allRecipientIds(const QString &addressDbPath)
{
    QSet<QString> ids;
    SqliteDatabase db(addressDbPath);
    SqliteStatement query(db, u"SELECT ID FROM address"_s);
    while (query.step())
        ids.insert(query.text(0));
    return ids;
}

int RecipientQuery::deleteRecipients(const QString &addressDbPath, const QStringList &ids)
{
    if (ids.isEmpty())
        return 0;
    // One transaction: deleting a thousand checked rows must not wait for a thousand syncs.
    SqliteDatabase db(addressDbPath);
    db.exec(u"BEGIN"_s);
    int done = 0;
    {
        SqliteStatement remove(db, u"DELETE FROM address WHERE ID = ?"_s);
        for (const QString &id : ids) {
            remove.reset();
            remove.bind(1, id);
            remove.step();
            ++done;
        }
    }
    db.exec(u"COMMIT"_s);
    return done;
}
