/*
 * Reads and writes the sending history on connections from the DataStore, asking the connection's
 * dialect for the parts of SQL that depend on the engine. A list is read in two steps: ids()
 * filters and sorts but returns bare IDs, and listRows() fetches the texts for the IDs it is
 * given. InOrder reads a whole list in one pass instead, on a connection of its own, with its
 * constructor preparing the order that read() follows. Single records go through load(), save()
 * and remove(), where the edition decides which column holds the amount.
 */
#include "store/HistoryRepository.h"

#include "base/EditionTraits.h"
#include "base/WaveDash.h"
#include "store/DataStore.h"
#include "store/Database.h"
#include "store/PendingOutput.h"
#include "store/SqlDialect.h"

#include <QHash>

using namespace Qt::StringLiterals;

HistoryWriteResult HistoryRepository::write(const QStringList &slipValues, EditionCode edition,
                                            const QDate &sendingDate) const
{
    // Every printed slip is recorded with its values whole: the columns' declared lengths
    // limit what a user types in the history editor, never what went out of the building.
    HistoryWriteResult result;
    // Opening is inside the try too, so a database that cannot be reached is reported in the
    // result like a failed insert, and no DatabaseError leaves this method.
    try {
        DataStore::Connection db = m_store.open(DataFile::Members);
        result.recordId = HistoryWriter::insert(*db, slipValues, edition, sendingDate);
    } catch (const DatabaseError &e) {
        // Not recorded; the message says why (locked, no permission, disk full, damaged).
        result.message = HistoryWriter::failedMessage() + u'\n' + e.message();
        result.databaseFailed = true;
        return result;
    }
    result.written = true;
    return result;
}

bool HistoryRepository::load(HistoryRecord &record, const QString &id, EditionCode edition) const
{
    // Cleared before anything can fail, so a caller that reuses a record never sees the previous
    // row's values after a false or an exception.
    record = HistoryRecord();
    DataStore::Connection db = m_store.open(DataFile::Members);
    const QList<QStringList> rows = db->rows(
        u"SELECT number, userid, namae1, zipcode, address1, address2, address3, tel, itemname1, itemname2, "
        u"itemname3, itemname4, itemname5, arrivedate, timeselect, num, "_s +
            editionTraits(edition).amountColumn +
            u", kg, hoken, snamae1, szipcode, saddress1, saddress2, stel, snumber1, snumber2, snumber3, "
            u"orderid "
            u"FROM sender WHERE ID = ?"_s,
        {id});
    if (rows.isEmpty())
        return false;
    // The reads must follow the SELECT list exactly, from number at 0 to orderid at 27. The loops
    // take as many columns as their arrays have elements, so a change to an array's size needs the
    // same change in the statement.
    const QStringList &r = rows.first();
    int i = 0;
    record.number = r.at(i++);
    record.userid = r.at(i++);
    record.namae = r.at(i++);
    record.zipcode = r.at(i++);
    for (QString &line : record.address)
        line = r.at(i++);
    record.tel = r.at(i++);
    for (QString &line : record.goods)
        line = r.at(i++);
    record.arrivedate = r.at(i++);
    record.timeselect = r.at(i++);
    record.num = r.at(i++);
    record.amount = r.at(i++);
    record.kg = r.at(i++);
    record.hoken = r.at(i++);
    record.snamae = r.at(i++);
    record.szipcode = r.at(i++);
    for (QString &line : record.saddress)
        line = r.at(i++);
    record.stel = r.at(i++);
    for (QString &part : record.snumber)
        part = r.at(i++);
    record.orderNumber = r.at(i++);
    return true;
}

QStringList HistoryRepository::idsSentBetween(EditionCode edition, const QDate &from, const QDate &to) const
{
    DataStore::Connection db = m_store.open(DataFile::Members);
    QStringList ids;
    for (const QStringList &row : db->rows(
             u"SELECT ID FROM sender WHERE kind = ? AND senderdate >= ? AND senderdate <= ? ORDER BY ID"_s,
             {toInt(edition), from.toString(u"yyyy-MM-dd"_s), to.toString(u"yyyy-MM-dd"_s)}))
        ids.append(row.value(0));
    return ids;
}

qint64 HistoryRepository::lastId() const
{
    DataStore::Connection db = m_store.open(DataFile::Members);
    // MAX over an empty table is NULL; COALESCE makes it 0, a number recipientsAfter() can start
    // from.
    return db->scalar(u"SELECT COALESCE(MAX(ID), 0) FROM sender"_s).toLongLong();
}

QList<QPair<qint64, QString>> HistoryRepository::recipientsAfter(EditionCode edition, qint64 afterId) const
{
    DataStore::Connection db = m_store.open(DataFile::Members);
    QList<QPair<qint64, QString>> rows;
    // The bound is exclusive: with afterId 40 the rows 41 and 42 are returned and 40 is not. An ID
    // taken from lastId() beforehand therefore selects the rows added since.
    for (const QStringList &row :
         db->rows(u"SELECT ID, userid FROM sender WHERE kind = ? AND ID > ? ORDER BY ID"_s,
                  {toInt(edition), afterId}))
        rows.append({row.value(0).toLongLong(), row.value(1)});
    return rows;
}

QStringList HistoryRepository::idsOfOrder(EditionCode edition, const QString &orderNumber) const
{
    DataStore::Connection db = m_store.open(DataFile::Members);
    QStringList ids;
    // The order number has to match exactly, and one order may give several rows; ORDER BY puts
    // the lowest ID first.
    for (const QStringList &row :
         db->rows(u"SELECT ID FROM sender WHERE kind = ? AND orderid = ? ORDER BY ID"_s,
                  {toInt(edition), orderNumber}))
        ids.append(row.value(0));
    return ids;
}

bool HistoryRepository::setOrderNumber(qint64 id, const QString &orderNumber) const
{
    DataStore::Connection db = m_store.open(DataFile::Members);
    // The && keeps changes() from being asked after a failed statement. Both calls use the same
    // handle, because the count belongs to the connection that ran the UPDATE.
    return db->tryExec(u"UPDATE sender SET orderid = ? WHERE ID = ?"_s, {orderNumber, id}) &&
           db->changes() > 0;
}

bool HistoryRepository::setSlipNumber(qint64 id, const QString &slipNumber) const
{
    DataStore::Connection db = m_store.open(DataFile::Members);
    return db->tryExec(u"UPDATE sender SET number = ? WHERE ID = ?"_s, {slipNumber, id}) && db->changes() > 0;
}

bool HistoryRepository::save(const HistoryRecord &r, const QString &id, EditionCode edition) const
{
    // Bound by position: 26 values for the SET list in its order, then id for the WHERE. A column
    // added to the statement needs its value at the same place here. timeselect is passed through
    // WaveDash before it is stored.
    const QVariantList params = {
        r.number,      r.namae,      r.zipcode,
        r.address[0],  r.address[1], r.address[2],
        r.tel,         r.goods[0],   r.goods[1],
        r.goods[2],    r.goods[3],   r.goods[4],
        r.arrivedate,  r.num,        WaveDash::normalized(r.timeselect),
        r.amount,      r.kg,         r.hoken,
        r.snamae,      r.szipcode,   r.saddress[0],
        r.saddress[1], r.stel,       r.snumber[0],
        r.snumber[1],  r.snumber[2], id,
    };
    // Opened before the try, so a failed connection throws, while false means that the UPDATE
    // failed or matched no row.
    DataStore::Connection db = m_store.open(DataFile::Members);
    try {
        db->exec(
            u"UPDATE sender SET number = ?, namae1 = ?, zipcode = ?, address1 = ?, address2 = ?, "
            u"address3 = ?, "
            u"tel = ?, itemname1 = ?, itemname2 = ?, itemname3 = ?, itemname4 = ?, itemname5 = ?, "
            u"arrivedate = ?, num = ?, timeselect = ?, "_s +
                editionTraits(edition).amountColumn +
                u" = ?, kg = ?, hoken = ?, snamae1 = ?, szipcode = ?, saddress1 = ?, saddress2 = ?, stel "
                u"= ?, "
                u"snumber1 = ?, snumber2 = ?, snumber3 = ? WHERE ID = ?"_s,
            params);
    } catch (const DatabaseError &) {
        return false;
    }
    return db->changes() == 1;
}

bool HistoryRepository::remove(const QString &id) const
{
    DataStore::Connection db = m_store.open(DataFile::Members);
    // The result tells whether the statement ran, not whether a row was there: an unknown ID gives
    // true as well.
    return db->tryExec(u"DELETE FROM sender WHERE ID = ?"_s, {id});
}

// Builds the ORDER BY for a list column. The key comes from the fixed names below or from the
// edition's traits, so it can be joined into the statement. Column 3 sorts by namae1 and then by
// id descending; column 1 already sorts by id and gets no second key. A column outside 1 to 9
// gives an empty text, and the statement then asks for no order.
QString HistoryRepository::orderBy(const Order &order, EditionCode edition, const SqlDialect &dialect)
{
    QString key;
    switch (order.column) {
    case 1:
        key = u"id"_s;
        break;
    case 2:
        key = u"senderdate"_s;
        break;
    case 3:
        key = u"namae1"_s;
        break;
    case 4:
        key = u"address1"_s;
        break;
    case 5:
        key = u"tel"_s;
        break;
    case 6:
        // This column shows something different in each edition's list, so its sort key is looked
        // up; when it is one of the number columns below, the dialect is told so.
        key = editionTraits(edition).historyColumn6;
        break;
    case 7:
        key = u"number"_s;
        break;
    case 8:
        key = u"itemname1"_s;
        break;
    case 9:
        key = u"userid"_s;
        break;
    default:
        break;
    }
    if (key.isEmpty())
        return {};
    // The amounts are the columns the files declare integer.
    static const QStringList numberColumns = {u"uriage"_s, u"daibiki"_s, u"hoken"_s, u"charge"_s};
    // Equal keys list the newer record first, so the order does not change between reads.
    return u" ORDER BY "_s + dialect.sortKey(key, numberColumns.contains(key), order.ascending) +
           (order.column == 1 ? QString() : u", id DESC"_s);
}

QVector<qint64> HistoryRepository::ids(EditionCode edition, const Order &order, const QString &search) const
{
    DataStore::Connection db = m_store.open(DataFile::Members);
    const SqlDialect &dialect = db->dialect();
    // The parameters are numbered because the search text is compared with 13 columns but bound
    // once: kind is ?1 and the pattern is ?2, the 2 handed to containsAny().
    QString sql = u"SELECT id FROM sender WHERE kind = ?1"_s;
    QVariantList params = {toInt(edition)};
    // While a search is active the chosen order is not used; matches come with the highest ID
    // first.
    if (search.isEmpty()) {
        sql += orderBy(order, edition, dialect);
    } else {
        // The text is bound, never part of the statement.
        sql += u" AND "_s +
               dialect.containsAny({u"namae1"_s, u"namae2"_s, u"zipcode"_s, u"address1"_s, u"address2"_s,
                                    u"address3"_s, u"tel"_s, u"number"_s, u"charge"_s, u"itemname1"_s,
                                    u"itemname2"_s, u"itemname3"_s, u"itemname4"_s},
                                   2) +
               u" ORDER BY id DESC, senderdate DESC"_s;
        // Has to be the second entry of params, to match the parameter number 2 above.
        params.append(dialect.containsPattern(search));
    }
    QVector<qint64> ids;
    const std::unique_ptr<Statement> statement = db->prepare(sql);
    statement->bindAll(params);
    while (statement->step())
        ids.append(statement->text(0).toLongLong());
    return ids;
}

QList<HistoryRepository::ListRow> HistoryRepository::listRows(const QVector<qint64> &ids) const
{
    QList<ListRow> rows;
    // Without this return the statement would end in "IN ()", which not every engine accepts.
    if (ids.isEmpty())
        return rows;
    QVariantList params;
    QStringList marks;
    // One question mark for each ID, so three IDs give "?,?,?" and the values stay bound.
    for (const qint64 id : ids) {
        params.append(id);
        marks.append(u"?"_s);
    }
    DataStore::Connection db = m_store.open(DataFile::Members);
    // Declared after db, so the statement is destroyed before the connection handle it was
    // prepared on.
    const std::unique_ptr<Statement> query = db->prepare(
        u"SELECT id, senderdate, namae1, address1, address2, address3, tel, uriage, number, itemname1, "
        u"itemname2, itemname3, itemname4, arrivedate, userid, daibiki FROM sender WHERE id IN ("_s +
        marks.join(u',') + u')');
    Statement &statement = *query;
    statement.bindAll(params);
    // IN sets no order and skips IDs that no longer exist, so the result may be shorter than ids
    // and arranged differently. Callers have to match rows by row.id, not by index.
    while (statement.step()) {
        ListRow row;
        row.id = statement.text(0).toLongLong();
        row.senderdate = statement.text(1);
        row.namae1 = statement.text(2);
        row.address1 = statement.text(3);
        row.address2 = statement.text(4);
        row.address3 = statement.text(5);
        row.tel = statement.text(6);
        row.uriage = statement.text(7);
        row.number = statement.text(8);
        // The four item names are columns 9 to 12, which is why arrivedate follows at 13.
        for (int i = 0; i < 4; ++i)
            row.goods[i] = statement.text(9 + i);
        row.arrivedate = statement.text(13);
        row.userid = statement.text(14);
        row.daibiki = statement.text(15);
        rows.append(std::move(row));
    }
    return rows;
}

// Uses connect() rather than open(), so the settings, the temporary table and the long transaction
// stay off any connection shared with others.
HistoryRepository::InOrder::InOrder(const DataStore &store, const QVector<qint64> &ids)
    : m_db(store.connect(DataFile::Members, Database::Mode::ReadOnly))
{
    for (const QString &setting : m_db->dialect().longReadSettings())
        m_db->exec(setting);
    // The IDs go into a temporary table of this connection, and one join reads the rows in
    // that order as a single pass.
    m_db->exec(m_db->dialect().createPositionTable(u"workbook_order"_s));
    {
        // One transaction for all inserts avoids a commit per ID. The block ends it before the
        // snapshot below begins on the same connection.
        Transaction filling(*m_db, Transaction::Kind::Read);
        const std::unique_ptr<Statement> insert =
            m_db->prepare(u"INSERT INTO workbook_order (id) VALUES (?)"_s);
        // Only the id is given, so the table has to number the positions itself as the rows
        // arrive: IDs inserted as 9, 4, 7 are read back as 9, 4, 7. The loop must therefore keep
        // the order of ids.
        for (const qint64 id : ids) {
            insert->bind(1, id);
            insert->step();
            // Makes the statement ready for the next ID; one prepared statement serves the whole
            // list.
            insert->reset();
        }
        filling.commit();
    }
    // Held until the destructor, so what read() returns comes from within this one transaction.
    m_snapshot = std::make_unique<Transaction>(*m_db, Transaction::Kind::Read);
}

HistoryRepository::InOrder::~InOrder()
{
    // Only read: ending the snapshot by a rollback changes nothing.
    m_snapshot.reset();
}

// Hands the rows to take one at a time, so the whole list is never in memory. A false from take
// stops the reading and is returned; true means that all rows were taken. An ID whose sender row
// is gone drops out in the join.
bool HistoryRepository::InOrder::read(const std::function<bool(const WorkbookRow &)> &take)
{
    // Unqualified, the temporary table is found before any of the data's tables.
    const std::unique_ptr<Statement> statement =
        m_db->prepare(u"SELECT s.id, s.senderdate, s.namae1, s.address1, s.address2, s.address3, "
                      u"s.tel, s.number, s.itemname1, s.arrivedate, s.uriage, s.daibiki "
                      u"FROM workbook_order o JOIN sender s ON s.id = o.id "
                      u"ORDER BY o.position"_s);
    Statement &rows = *statement;
    // The fields are views that own no text, and the same row object is refilled on each step, so
    // take must copy whatever it wants to keep.
    WorkbookRow row;
    // Lists the fields in the order of the SELECT, so that column n fills entry n; the list, the
    // statement and the 12 in the loop have to change together.
    QByteArrayView *const columns[] = {&row.id,        &row.senderdate, &row.namae1, &row.address1,
                                       &row.address2,  &row.address3,   &row.tel,    &row.number,
                                       &row.itemname1, &row.arrivedate, &row.uriage, &row.daibiki};
    while (rows.step()) {
        for (int column = 0; column < 12; ++column)
            *columns[column] = rows.utf8(column);
        if (!take(row))
            return false;
    }
    return true;
}

QString HistoryRepository::recoverPendingOutput() const
{
    // The marks name processes and files of the PC that made them: on a server shared by
    // several PCs another one's run cannot be told from a dead one, so its rows are left alone.
    if (m_store.isServer())
        return {};
    // Recovery gets the path of the members file rather than a connection from the store, which
    // fits only a store that is not a server.
    return PendingOutput::recover(m_store.membersPath());
}
