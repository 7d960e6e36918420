/*
 * Reads and writes recipients through connections that the DataStore opens for the address data or
 * the members data. Single records are put together from an address row and the details row of one
 * edition; lists, lookup tables and bulk changes go over many rows on one connection. The two
 * halves of a recipient are saved one after the other, address first, since its ID keys the
 * details. RecipientImportSession instead holds one connection to both and one transaction: its
 * changes last only if commit is called before it is destroyed. SQL that differs between engines
 * is left to the connection's dialect.
 */
#include "store/RecipientRepository.h"

#include "base/JoinedFields.h"
#include "base/TextSplit.h"
#include "store/DataStore.h"
#include "store/ItemExchange.h"
#include "store/SenderRecord.h"
#include "store/SqlDialect.h"

using namespace Qt::StringLiterals;

namespace {

// forSlip reads these columns by position, so a new one belongs at the end or all the numbers
// there must move.
const QString kAddressSelect =
    u"SELECT ID, NAMAE1, NAMAE2, ZIPCODE, AREA, CITY, LOCATION, BUILDING, TEL, NOTES"
    " FROM address WHERE ID = ?"_s;
// takeDetails relies on this order. Note that charge comes before hoken: they are positions 12 and
// 13.
const QString kDetailsSelect =
    u"SELECT companyID, uriage, itemname1, itemname2, itemname3, itemname4, itemname5, arrivedate,"
    " timeselect, daibiki, num, kg, charge, hoken FROM memberitem WHERE userid = ? AND kind = ?"_s;
// Also used by RecipientImportSession::add, which must pass its nine values in this order.
const QString kAddressInsert = u"INSERT INTO address(NAMAE1, NAMAE2, ZIPCODE, AREA, CITY, LOCATION, BUILDING,"
                               " TEL, NOTES) VALUES(?,?,?,?,?,?,?,?,?)"_s;
const QString kAddressUpdate = u"UPDATE address SET NAMAE1 = ?, NAMAE2 = ?, ZIPCODE = ?, AREA = ?, CITY = ?,"
                               " LOCATION = ?, BUILDING = ?, TEL = ?, NOTES = ? WHERE ID = ?"_s;
// Takes the same sixteen values in the same order as kDetailsInsert, so save can try one and then
// the other with a single list. An existing row keeps its charge.
const QString kDetailsUpdate =
    u"UPDATE memberitem SET companyID = ?, uriage = ?, itemname1 = ?, itemname2 = ?,"
    " itemname3 = ?, itemname4 = ?, itemname5 = ?, arrivedate = ?, timeselect = ?,"
    " daibiki = ?, num = ?, kg = ?, hoken = ?, NOTES = ? WHERE userid = ? AND kind = ?"_s;
const QString kDetailsInsert =
    u"INSERT INTO memberitem(companyID, uriage, itemname1, itemname2, itemname3,"
    " itemname4, itemname5, arrivedate, timeselect, daibiki, num, kg, hoken, NOTES,"
    " userid, kind, charge) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'')"_s;

// The list's columns are joined by SQLite: a large address book then costs five texts per row
// instead of nine.
const QString kListColumns =
    u"SELECT ID, coalesce(namae1, '') || coalesce(namae2, ''), zipcode,"
    " coalesce(area, '') || coalesce(city, '') || coalesce(location, '') || coalesce(building, ''), tel"
    " FROM address"_s;

QString oneLine(const QString &text)
{
    return StripNewlines(text);
}

// Only what takeDetails fills is emptied. The date boxes and the amount are not touched; the
// callers of takeDetails run takeApartDetails afterwards, once the stored texts are in place.
void clearDetails(RecipientRecord &record)
{
    record.senderId.clear();
    for (QString &line : record.goods)
        line.clear();
    record.timeBand.clear();
    record.pieces.clear();
    record.weight.clear();
    record.insured.clear();
    record.charge.clear();
    record.stored.arrivedate.clear();
    record.stored.uriage.clear();
    record.stored.daibiki.clear();
}

// The details columns of kDetailsSelect into the record's stored texts.
void takeDetails(RecipientRecord &record, const QStringList &row)
{
    // Emptying comes before the test for a missing row, so an edition without details never shows
    // those of the one loaded before.
    clearDetails(record);
    if (row.isEmpty())
        return;
    record.senderId = row.value(0);
    record.stored.uriage = row.value(1);
    for (int i = 0; i < 5; ++i)
        record.goods[i] = row.value(2 + i);
    record.stored.arrivedate = row.value(7);
    record.timeBand = row.value(8);
    record.stored.daibiki = row.value(9);
    record.pieces = row.value(10);
    record.weight = row.value(11);
    record.charge = row.value(12);
    record.insured = row.value(13);
}

} // namespace

// Missing rows are no error: value() gives an empty text beyond the end of the list, so an unknown
// ID yields a record with an empty id. load uses that to tell whether the address exists.
RecipientRecord RecipientRepository::forSlip(const QString &id, EditionCode edition) const
{
    RecipientRecord record;
    if (id.isEmpty())
        return record;
    const QStringList address = m_store.firstRow(DataFile::Address, kAddressSelect, {id});
    record.id = address.value(0);
    record.name1 = address.value(1);
    record.name2 = address.value(2);
    record.stored.zipcode = address.value(3);
    record.area = address.value(4);
    record.city = address.value(5);
    record.location = address.value(6);
    record.building = address.value(7);
    record.stored.tel = address.value(8);
    record.notes = address.value(9);
    // The details are looked up with the ID asked for, not the one found, so they are filled in
    // even when the address row has been deleted.
    takeDetails(record, m_store.firstRow(DataFile::Members, kDetailsSelect, {id, toInt(edition)}));
    // The zip and telephone boxes are split from the stored texts, so this must follow the
    // assignments above.
    record.takeApartAddress();
    record.takeApartDetails(edition);
    return record;
}

bool RecipientRepository::load(RecipientRecord &record, const QString &id, EditionCode edition) const
{
    record = forSlip(id, edition);
    const bool found = !record.id.isEmpty();
    // Details can outlive their address row; the fresh record drops any that forSlip picked up,
    // leaving just the ID set below.
    if (!found)
        record = RecipientRecord();
    record.id = id;
    return found;
}

void RecipientRepository::loadDetails(RecipientRecord &record, EditionCode edition) const
{
    // Reads by the record's own ID and leaves the address fields as they are, so edits to them
    // survive a change of edition.
    takeDetails(record, m_store.firstRow(DataFile::Members, kDetailsSelect, {record.id, toInt(edition)}));
    record.takeApartDetails(edition);
}

RecipientRecord::Outcome RecipientRepository::save(RecipientRecord &record, EditionCode edition) const
{
    using Outcome = RecipientRecord::Outcome;
    // Zip and telephone are joined from their boxes here; the stored texts in the record are
    // neither used nor refreshed. The notes are the one value that keeps its line breaks.
    QVariantList address = {oneLine(record.name1),
                            oneLine(record.name2),
                            oneLine(record.zip1 + record.zip2),
                            oneLine(record.area),
                            oneLine(record.city),
                            oneLine(record.location),
                            oneLine(record.building),
                            oneLine(JoinedFields::joinTel(record.tel[0], record.tel[1], record.tel[2])),
                            record.notes};
    // A new ID goes into the caller's record at once. If the details fail later, the next save
    // takes the update path and does not create a second address.
    try {
        DataStore::Connection db = m_store.open(DataFile::Address);
        if (record.id.isEmpty()) {
            // The new ID comes from this very insert on this connection.
            record.id = QString::number(db->insert(kAddressInsert, address));
        } else {
            address.append(record.id);
            if (!db->tryExec(kAddressUpdate, address))
                return Outcome::AddressFailed;
            // No matched row means that the recipient was deleted in the meantime. Returning here
            // keeps details from being written for an address that is gone.
            if (db->changes() == 0)
                return Outcome::AddressMissing;
        }
    } catch (const DatabaseError &) {
        return Outcome::AddressFailed;
    }

    // An edition without an amount column gives an empty name, which matches neither test, so both
    // amount columns are written empty.
    const QString column = RecipientRecord::amountColumn(edition);
    const QString amountText = oneLine(record.amount);
    QVariantList details = {oneLine(record.senderId), column == u"uriage"_s ? amountText : QString()};
    for (const QString &line : record.goods)
        details.append(oneLine(line));
    // From here the order is that of the SQL: date, time, daibiki, num, kg, hoken, notes, then the
    // two keys.
    details += {oneLine(JoinedFields::joinDate(record.year, record.month, record.day)),
                oneLine(record.timeBand),
                column == u"daibiki"_s ? amountText : QString(),
                oneLine(record.pieces),
                oneLine(record.weight),
                oneLine(record.insured),
                record.notes,
                record.id,
                toInt(edition)};
    try {
        DataStore::Connection db = m_store.open(DataFile::Members);
        if (!db->tryExec(kDetailsUpdate, details))
            return Outcome::DetailsFailed;
        // An update that matched nothing means this edition has no row yet. Both statements run on
        // the same connection, so the count is that of the update just made.
        if (db->changes() == 0 && !db->tryExec(kDetailsInsert, details))
            return Outcome::DetailsFailed;
    } catch (const DatabaseError &) {
        return Outcome::DetailsFailed;
    }
    return Outcome::Saved;
}

bool RecipientRepository::remove(const QString &id) const
{
    DataStore::Connection db = m_store.open(DataFile::Address);
    // The details in the members data stay behind; code that reads memberitem can therefore meet
    // IDs without an address.
    return db->tryExec(u"DELETE FROM address WHERE ID = ?"_s, {id}) && db->changes() > 0;
}

int RecipientRepository::removeAll(const QStringList &ids) const
{
    if (ids.isEmpty())
        return 0;
    // One transaction: deleting a thousand checked rows must not wait for a thousand syncs.
    DataStore::Connection db = m_store.open(DataFile::Address);
    Transaction transaction(*db);
    int done = 0;
    {
        // The statement lives in its own block so that it is released before the commit. It is
        // prepared once and run again for each ID.
        const std::unique_ptr<Statement> remove = db->prepare(u"DELETE FROM address WHERE ID = ?"_s);
        for (const QString &id : ids) {
            remove->reset();
            remove->bind(1, id);
            remove->step();
            // Counts the IDs worked through, including one whose row was already gone; it is not
            // the number of deleted rows.
            ++done;
        }
    }
    transaction.commit();
    return done;
}

QList<RecipientRepository::ListRow> RecipientRepository::list(const QString &search) const
{
    DataStore::Connection db = m_store.open(DataFile::Address);
    QString sql = kListColumns;
    QVariantList params;
    if (!search.isEmpty()) {
        // The dialect supplies both the condition and the pattern, so the two must come from the
        // same connection. The 1 is the parameter number: one bound pattern serves all eight
        // columns.
        const SqlDialect &dialect = db->dialect();
        sql += u" WHERE "_s + dialect.containsAny({u"namae1"_s, u"namae2"_s, u"zipcode"_s, u"area"_s,
                                                   u"city"_s, u"location"_s, u"building"_s, u"tel"_s},
                                                  1);
        params.append(dialect.containsPattern(search));
    }
    // In the table's order, as SQLite reads it without one.
    sql += u" ORDER BY ID"_s;
    QList<ListRow> rows;
    const std::unique_ptr<Statement> query = db->prepare(sql);
    // Without a search text the list is empty and nothing is bound. The five columns read below
    // follow kListColumns.
    query->bindAll(params);
    while (query->step())
        rows.append({query->text(0), query->text(1), query->text(2), query->text(3), query->text(4)});
    return rows;
}

QString RecipientRepository::findId(const QString &name1, const QString &name2,
                                    const QString &zipDigits) const
{
    DataStore::Connection db = m_store.open(DataFile::Address);
    // Compares with the hyphens taken out of the stored code, so zipDigits must have none. Of
    // several matches the lowest ID wins, and firstIdsByNameAndZip has to follow the same rules.
    const QList<QStringList> rows =
        db->rows(u"SELECT ID FROM address WHERE NAMAE1 = ? AND COALESCE(NAMAE2, '') "
                 u"= ? AND REPLACE(COALESCE(ZIPCODE, ''), '-', '') "
                 u"= ? ORDER BY ID LIMIT 1"_s,
                 {name1, name2, zipDigits});
    return rows.isEmpty() ? QString() : rows.first().value(0);
}

// Gives in one pass what findId gives for one recipient at a time. Rows without NAMAE1 are left
// out because the comparison in findId would not match them either.
QHash<QString, QString> RecipientRepository::firstIdsByNameAndZip() const
{
    QHash<QString, QString> ids;
    DataStore::Connection db = m_store.open(DataFile::Address);
    const std::unique_ptr<Statement> query =
        db->prepare(u"SELECT ID, NAMAE1, COALESCE(NAMAE2, ''), REPLACE(COALESCE(ZIPCODE, ''), '-', '') "
                    u"FROM address WHERE NAMAE1 IS NOT NULL ORDER BY ID"_s);
    while (query->step()) {
        const QString key = nameAndZipKey(query->text(1), query->text(2), query->text(3));
        // Rows come in ID order, so keeping the first entry for a key keeps the lowest ID; a plain
        // insert would leave the highest.
        if (!ids.contains(key))
            ids.insert(key, query->text(0));
    }
    return ids;
}

// The separators keep the parts apart: without them "AB" with "C" and "A" with "BC" would give the
// same key. A lookup must build its key here, with a postal code free of hyphens.
QString RecipientRepository::nameAndZipKey(const QString &name1, const QString &name2,
                                           const QString &zipDigits)
{
    // U+001F cannot stand in a stored value (control characters are taken out on the way in).
    return name1 + QChar(0x1F) + name2 + QChar(0x1F) + zipDigits;
}

QStringList RecipientRepository::ids() const
{
    QStringList ids;
    DataStore::Connection db = m_store.open(DataFile::Address);
    const std::unique_ptr<Statement> query = db->prepare(u"SELECT ID FROM address ORDER BY ID"_s);
    while (query->step())
        ids.append(query->text(0));
    return ids;
}

// Looks at all editions. A recipient who has this sender in several of them appears once, as the
// result is a set.
QSet<QString> RecipientRepository::idsWithSender(int senderId) const
{
    QSet<QString> ids;
    DataStore::Connection db = m_store.open(DataFile::Members);
    const std::unique_ptr<Statement> query =
        db->prepare(u"SELECT userid FROM memberitem WHERE companyID = ?"_s);
    query->bind(1, senderId);
    while (query->step())
        ids.insert(query->text(0));
    return ids;
}

// Maps recipient to sender for one edition. A recipient missing from the map has no details row,
// while an empty value means a row without a sender.
QHash<QString, QString> RecipientRepository::detailsSenders(EditionCode edition) const
{
    QHash<QString, QString> senders;
    DataStore::Connection db = m_store.open(DataFile::Members);
    const std::unique_ptr<Statement> details =
        db->prepare(u"SELECT userid, companyID FROM memberitem WHERE kind = ?"_s);
    details->bind(1, toInt(edition));
    while (details->step())
        senders.insert(details->text(0), details->text(1));
    return senders;
}

void RecipientRepository::forEachAddress(const std::function<bool(const RecipientRecord &)> &take) const
{
    DataStore::Connection db = m_store.open(DataFile::Address, Database::Mode::ReadOnly);
    const std::unique_ptr<Statement> statement =
        db->prepare(u"SELECT ID, namae1, namae2, zipcode, area, city, location, building, tel, notes"
                    u" FROM address ORDER BY ID"_s);
    Statement &query = *statement;
    // One record is reused for all rows, so the callback must copy what it wants to keep. It holds
    // the stored zip and telephone texts; their boxes are not filled, and the details stay empty.
    RecipientRecord record;
    while (query.step()) {
        record.id = query.text(0);
        record.name1 = query.text(1);
        record.name2 = query.text(2);
        record.stored.zipcode = query.text(3);
        record.area = query.text(4);
        record.city = query.text(5);
        record.location = query.text(6);
        record.building = query.text(7);
        record.stored.tel = query.text(8);
        record.notes = query.text(9);
        // Returning false ends the reading early. The connection stays open while the callback
        // runs.
        if (!take(record))
            return;
    }
}

bool RecipientRepository::exchange(const ItemExchange &exchange, const QStringList &recipientIds,
                                   EditionCode edition, const QString &senderId, QString *error) const
{
    // The columns of the groups switched on, with their values; line breaks never reach a slip.
    QStringList columns = {u"companyID"_s};
    QVariantList values = {StripNewlines(senderId)};
    if (exchange.amountOn) {
        columns.append(edition == EditionCode::Senbaru ? u"uriage"_s : u"daibiki"_s);
        values.append(StripNewlines(exchange.amount));
    }
    if (exchange.goodsOn) {
        // Where the fifth line takes no part, an existing itemname5 keeps its text, and an
        // inserted row gets an empty one.
        const int lines = ItemExchange::fifthGoodsTakesPart(edition) ? 5 : 4;
        for (int i = 0; i < lines; ++i) {
            columns.append(u"itemname%1"_s.arg(i + 1));
            values.append(StripNewlines(exchange.goods[i]));
        }
    }
    if (exchange.dateOn) {
        columns.append(u"arrivedate"_s);
        values.append(StripNewlines(JoinedFields::joinDate(exchange.year, exchange.month, exchange.day)));
    }
    if (exchange.timeOn) {
        columns.append(u"timeselect"_s);
        values.append(StripNewlines(exchange.timeBand));
    }

    // With only the amount on for Senbaru this gives "SET companyID = ?, uriage = ?", followed by
    // userid and kind as parameters 3 and 4. Only column names written in this function enter the
    // text; the values are bound.
    QString update = u"UPDATE memberitem SET "_s;
    for (qsizetype i = 0; i < columns.size(); ++i)
        update += (i ? u", "_s : QString()) + columns.at(i) + u" = ?"_s;
    update += u" WHERE userid = ? AND kind = ?"_s;
    // Inserted rows carry empty texts in every other column, as a new recipient's row does.
    QString insert = u"INSERT INTO memberitem(userid, kind, "_s + columns.join(u", "_s);
    QString emptyColumns;
    // The names must be spelled exactly as in the list above, as the comparison respects case;
    // otherwise a column would stand twice in the INSERT. companyID is not listed because it is
    // always among the columns.
    for (const char16_t *column :
         {u"uriage", u"daibiki", u"itemname1", u"itemname2", u"itemname3", u"itemname4", u"itemname5",
          u"arrivedate", u"timeselect", u"num", u"kg", u"charge", u"hoken", u"notes"}) {
        if (!columns.contains(QString::fromUtf16(column))) {
            insert += u", "_s + QString::fromUtf16(column);
            emptyColumns += u", ''"_s;
        }
    }
    // Two parameters for the keys, one for each exchanged column, then the empty texts. With
    // companyID and uriage exchanged that makes four parameters and thirteen empty texts.
    insert += u") VALUES(?, ?"_s + QString(u", ?"_s).repeated(columns.size()) + emptyColumns + u")"_s;

    try {
        DataStore::Connection db = m_store.open(DataFile::Members);
        // All recipients change or none: an error leaves the block before commit. The statements
        // are declared after the transaction, so they are destroyed before it.
        Transaction transaction(*db);
        const std::unique_ptr<Statement> updatingStatement = db->prepare(update);
        const std::unique_ptr<Statement> insertingStatement = db->prepare(insert);
        Statement &updating = *updatingStatement;
        Statement &inserting = *insertingStatement;
        for (const QString &id : recipientIds) {
            // A reset can drop the bound values, so the shared ones are bound again for each
            // recipient, with the two keys after them.
            updating.reset();
            updating.bindAll(values);
            updating.bind(int(values.size()) + 1, id);
            updating.bind(int(values.size()) + 2, toInt(edition));
            updating.step();
            // A count above 0 means the details row existed and is done; otherwise the recipient
            // gets a new row.
            if (db->changes() > 0)
                continue;
            inserting.reset();
            inserting.bind(1, id);
            inserting.bind(2, toInt(edition));
            // The keys come first in the INSERT, so the values start at parameter 3, whereas in
            // the UPDATE they start at 1.
            for (qsizetype i = 0; i < values.size(); ++i)
                inserting.bind(int(i) + 3, values.at(i));
            inserting.step();
        }
        transaction.commit();
    } catch (const DatabaseError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

RecipientImportSession::RecipientImportSession(const DataStore &store)
    : m_store(store), m_db(store.openBoth())
{
    // Needs the open connection, so it is created after m_db. Additions and details then belong to
    // one transaction over both sets of data.
    m_transaction = std::make_unique<Transaction>(*m_db);
}

RecipientImportSession::~RecipientImportSession()
{
    // Statements go before the transaction rolls back, and the connection last.
    m_updateDetails.reset();
    m_insertDetails.reset();
    m_transaction.reset();
}

// Matches on the two names alone, without the postal code. Rows lacking either name are skipped,
// and the lowest ID wins among equal names.
QHash<RecipientImportSession::NameKey, qint64> RecipientImportSession::firstIdByNames()
{
    QHash<NameKey, qint64> firstId;
    const std::unique_ptr<Statement> names =
        m_db->prepare(u"SELECT ID, NAMAE1, namae2 FROM address WHERE NAMAE1 IS NOT NULL "
                      u"AND namae2 IS NOT NULL ORDER BY ID"_s);
    while (names->step()) {
        const NameKey key(names->text(1), names->text(2));
        if (!firstId.contains(key))
            firstId.insert(key, names->text(0).toLongLong());
    }
    return firstId;
}

// Prefers the first sender that isSeedSender does not recognise. If IDs 1 and 2 are seed senders
// and 5 is not, the answer is 5; with just 1 and 2 it is 1. Without any sender the result is an
// invalid QVariant.
QVariant RecipientImportSession::defaultSenderId()
{
    const std::unique_ptr<Statement> senders = m_db->prepare(u"SELECT ID, NAMAE1 FROM company ORDER BY ID"_s);
    QVariant first;
    while (senders->step()) {
        if (first.isNull())
            first = senders->text(0);
        if (!SenderRecord::isSeedSender(senders->text(1).trimmed()))
            return senders->text(0);
    }
    return first;
}

// updateDetails does not insert and insertDetails does not look for an existing row, so the caller
// needs this set to choose between them. It is a copy: rows inserted later do not appear in it.
QSet<qint64> RecipientImportSession::idsWithDetails(EditionCode edition)
{
    QSet<qint64> ids;
    const std::unique_ptr<Statement> details =
        m_db->prepare(u"SELECT userid FROM members.memberitem WHERE kind = ?"_s);
    details->bind(1, toInt(edition));
    while (details->step())
        ids.insert(details->text(0).toLongLong());
    return ids;
}

// Writes the stored zip and telephone texts and ignores their boxes, so the caller must have
// filled those texts. Values go in as they are, without the line-break removal that save does.
qint64 RecipientImportSession::add(const RecipientRecord &r)
{
    return m_db->insert(kAddressInsert, {r.name1, r.name2, r.stored.zipcode, r.area, r.city, r.location,
                                         r.building, r.stored.tel, r.notes});
}

void RecipientImportSession::updateDetails(qint64 id, EditionCode edition, const RecipientRecord &d,
                                           const QVariant &senderId)
{
    // Prepared at the first call and kept for the following rows. The fifth goods line, date,
    // time, num, kg and charge are not named, so an import leaves them as they were.
    if (!m_updateDetails)
        m_updateDetails = m_db->prepare(
            u"UPDATE members.memberitem SET uriage = ?, itemname1 = ?, itemname2 = ?, itemname3 = ?, "
            u"itemname4 = ?, daibiki = ?, hoken = ?, notes = ?, "
            // Details without a sender (left so by earlier imports) get the import's.
            u"companyID = CASE WHEN companyID IS NULL OR companyID = '' THEN ? ELSE companyID END "
            u"WHERE userid = ? AND kind = ?"_s);
    m_updateDetails->reset();
    // Eleven values in the order of the text: eight columns, the sender for the CASE, then the two
    // keys. The empty QString clears the notes.
    m_updateDetails->bindAll({d.stored.uriage, d.goods[0], d.goods[1], d.goods[2], d.goods[3],
                              d.stored.daibiki, d.insured, QString(), senderId, id, toInt(edition)});
    m_updateDetails->step();
}

void RecipientImportSession::insertDetails(qint64 id, EditionCode edition, const RecipientRecord &d,
                                           const QVariant &senderId)
{
    // Ten values are bound; the columns an import does not supply are written as empty texts, so
    // the row has no NULL in them.
    if (!m_insertDetails)
        m_insertDetails = m_db->prepare(
            u"INSERT INTO members.memberitem(userid, kind, companyID, uriage, itemname1, itemname2, "
            u"itemname3, itemname4, itemname5, arrivedate, timeselect, daibiki, num, kg, charge, "
            u"hoken, notes) VALUES(?, ?, ?, ?, ?, ?, ?, ?, '', '', '', ?, '', '', '', ?, '')"_s);
    m_insertDetails->reset();
    m_insertDetails->bindAll({id, toInt(edition), senderId, d.stored.uriage, d.goods[0], d.goods[1],
                              d.goods[2], d.goods[3], d.stored.daibiki, d.insured});
    m_insertDetails->step();
}

void RecipientImportSession::commit()
{
    // The statements are released before the commit. This belongs at the end of the import: a
    // later updateDetails or insertDetails would prepare its statement again, but outside the
    // committed transaction.
    m_updateDetails.reset();
    m_insertDetails.reset();
    m_transaction->commit();
}
