/*
 * Gives access to the company table of the address file through the connections of a DataStore,
 * the only state the methods share. The reading methods that fill a whole record pass each row
 * through takeRow, which keeps the stored postal code and telephone beside the parts split from
 * them. Saving joins the parts again and picks insert or update by whether the record has an ID.
 */
#include "store/SenderRepository.h"

#include "base/JoinedFields.h"
#include "store/DataStore.h"
#include "store/Database.h"
#include "store/DatabaseCheck.h"

using namespace Qt::StringLiterals;

namespace {

// takeRow reads these columns by position, so a change of order or number here must be made there
// too. The statements in save write out the same columns themselves and need the same change.
const QString kColumns = u"NAMAE1, ZIPCODE, AREA, CITY, LOCATION, BUILDING, TEL, tagchr1, tagchr2, tagchr3"_s;

// The columns of kColumns, from `first` on, into the record.
template <typename Text> void takeRow(SenderRecord &record, Text text, int first)
{
    record.name = text(first);
    record.stored.zipcode = text(first + 1);
    record.area = text(first + 2);
    record.city = text(first + 3);
    record.location = text(first + 4);
    record.building = text(first + 5);
    record.stored.tel = text(first + 6);
    for (int i = 0; i < 3; ++i)
        record.account[i] = text(first + 7 + i);
    // The parts are derived from the stored texts, so those have to be filled before this point.
    record.zip1 = JoinedFields::zipFirst(record.stored.zipcode);
    record.zip2 = JoinedFields::zipSecond(record.stored.zipcode);
    for (int i = 0; i < 3; ++i)
        record.tel[i] = JoinedFields::telPart(record.stored.tel, i + 1);
}

} // namespace

// When no row is found the record keeps the requested ID and is otherwise blank, whatever it held
// before.
bool SenderRepository::load(SenderRecord &record, const QString &senderId) const
{
    record = SenderRecord();
    record.id = senderId;
    if (senderId.isEmpty())
        return false;
    DataStore::Connection db = m_store.open(DataFile::Address);
    const std::unique_ptr<Statement> query =
        db->prepare(u"SELECT "_s + kColumns + u" FROM company WHERE ID = ?"_s);
    query->bind(1, senderId);
    if (!query->step())
        return false;
    takeRow(
        record, [&query](int column) { return query->text(column); }, 0);
    return true;
}

// Unlike load, a missing row leaves the ID empty too, which is how a caller can tell that there is
// no such sender.
SenderRecord SenderRepository::forSlip(int senderId) const
{
    const QStringList row = m_store.firstRow(
        DataFile::Address, u"SELECT "_s + kColumns + u" FROM company WHERE ID = ?"_s, {senderId});
    SenderRecord record;
    if (row.isEmpty())
        return record;
    record.id = QString::number(senderId);
    takeRow(
        record, [&row](int column) { return row.value(column); }, 0);
    return record;
}

SenderRecord::Outcome SenderRepository::save(SenderRecord &record) const
{
    using Outcome = SenderRecord::Outcome;
    // Bound by position in both statements, so the order must follow their column lists. The two
    // postal code parts are joined with nothing between them.
    QVariantList values = {record.name,
                           record.zip1 + record.zip2,
                           record.area,
                           record.city,
                           record.location,
                           record.building,
                           JoinedFields::joinTel(record.tel[0], record.tel[1], record.tel[2]),
                           record.account[0],
                           record.account[1],
                           record.account[2]};
    // Opening the connection is inside the try as well, so a DatabaseError from it becomes Failed
    // rather than reaching the caller.
    try {
        DataStore::Connection db = m_store.open(DataFile::Address);
        if (record.id.isEmpty()) {
            // The ID is assigned only once the insert has returned. If it throws, the record still
            // counts as new and a later save inserts again.
            record.id =
                QString::number(db->insert(u"INSERT INTO company(NAMAE1, ZIPCODE, AREA, CITY, LOCATION,"
                                           " BUILDING, TEL, tagchr1, tagchr2, tagchr3)"
                                           " VALUES(?,?,?,?,?,?,?,?,?,?)"_s,
                                           values));
            return Outcome::Saved;
        }
        // The eleventh value belongs to the WHERE clause and must follow the ten columns.
        values.append(record.id);
        if (!db->tryExec(u"UPDATE company SET NAMAE1 = ?, ZIPCODE = ?, AREA = ?, CITY = ?, LOCATION = ?,"
                         " BUILDING = ?, TEL = ?, tagchr1 = ?, tagchr2 = ?, tagchr3 = ? WHERE ID = ?"_s,
                         values))
            return Outcome::Failed;
        // The statement ran; no changed row means that no sender has this ID, for example because
        // it was deleted while being edited.
        return db->changes() > 0 ? Outcome::Saved : Outcome::Missing;
    } catch (const DatabaseError &) {
        return Outcome::Failed;
    }
}

// The changed rows are asked for only after the statement succeeded. A failed statement and an
// unknown ID both give false.
bool SenderRepository::remove(const QString &senderId) const
{
    DataStore::Connection db = m_store.open(DataFile::Address);
    return db->tryExec(u"DELETE FROM company WHERE ID = ?"_s, {senderId}) && db->changes() > 0;
}

int SenderRepository::count() const
{
    DataStore::Connection db = m_store.open(DataFile::Address);
    return db->scalar(u"SELECT count(*) FROM company"_s).toInt();
}

// A recipient whose slip details name the sender in several editions is counted once, because IN
// only tests membership.
int SenderRepository::recipientsUsing(const QString &senderId) const
{
    // Slip details outlive their recipients: only recipients still in the address book count.
    try {
        const auto db = m_store.openBoth();
        return db
            ->scalar(u"SELECT count(*) FROM address WHERE ID IN"
                     " (SELECT userid FROM members.memberitem WHERE companyID = ?)"_s,
                     {senderId})
            .toInt();
    } catch (const DatabaseError &error) {
        // The connection is the address file's: a fault of the members file is named as its own.
        throw m_store.bothFilesError(error);
    }
}

QList<SenderRepository::ListRow> SenderRepository::list() const
{
    QList<ListRow> rows;
    DataStore::Connection db = m_store.open(DataFile::Address);
    const std::unique_ptr<Statement> query = db->prepare(u"SELECT ID, NAMAE1 FROM company ORDER BY ID"_s);
    while (query->step())
        rows.append({query->text(0), query->text(1)});
    return rows;
}

// Walks the senders in ID order: placeholders under IDs 1 to 4 and another name under 5 give 5,
// placeholders alone give 1, and an empty table gives an empty text.
QString SenderRepository::defaultSenderId() const
{
    QString first;
    for (const ListRow &row : list()) {
        if (first.isEmpty())
            first = row.id;
        if (!SenderRecord::isSeedSender(row.name.trimmed()))
            return row.id;
    }
    return first;
}

// Takes the lowest ID even if it is a placeholder row, unlike defaultSenderId. An empty table
// gives an empty text.
QString SenderRepository::firstId() const
{
    return m_store.firstRow(DataFile::Address, u"SELECT ID FROM company ORDER BY ID LIMIT 1"_s).value(0);
}

void SenderRepository::forEach(const std::function<bool(const SenderRecord &)> &take) const
{
    DataStore::Connection db = m_store.open(DataFile::Address, Database::Mode::ReadOnly);
    const std::unique_ptr<Statement> query =
        db->prepare(u"SELECT ID, "_s + kColumns + u" FROM company ORDER BY ID"_s);
    // One record is reused for all rows, so take must copy whatever it wants to keep after it
    // returns. Each pass overwrites the ID and all fields takeRow fills, so nothing carries over
    // from the row before.
    SenderRecord record;
    while (query->step()) {
        record.id = query->text(0);
        // Column 0 is the ID here, so the columns of kColumns start at 1.
        takeRow(
            record, [&query](int column) { return query->text(column); }, 1);
        if (!take(record))
            return;
    }
}
