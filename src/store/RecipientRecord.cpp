/*
 * Loads, saves, finds and deletes one recipient whose data is split over two SQLite files: the
 * address row, and a memberitem row for each edition, found by userid and kind. Saving writes the
 * address first, because its ID is the key of the details row. No transaction spans the two files,
 * so the outcome tells how far a save came. The functions open their own connections and close
 * them on return; the record itself carries the ID from one call to the next.
 */
#include "store/RecipientRecord.h"

#include "base/Edition.h"
#include "base/JoinedFields.h"
#include "base/TextSplit.h"
#include "store/SqliteDatabase.h"

using namespace Qt::StringLiterals;

namespace {

const QString kAddressInsert = u"INSERT INTO address(NAMAE1, NAMAE2, ZIPCODE, AREA, CITY, LOCATION, BUILDING,"
                               " TEL, NOTES) VALUES(?,?,?,?,?,?,?,?,?)"_s;
// The first nine values stand in the order of kAddressInsert, so save builds one list and only
// appends the ID for the update.
const QString kAddressUpdate = u"UPDATE address SET NAMAE1 = ?, NAMAE2 = ?, ZIPCODE = ?, AREA = ?, CITY = ?,"
                               " LOCATION = ?, BUILDING = ?, TEL = ?, NOTES = ? WHERE ID = ?"_s;
// The sixteen parameters have the same order as in kDetailsInsert, with userid and kind last, so
// one list serves both statements. A column added to one must be added at the same place in the
// other. The charge column is set empty on insert and left alone by the update.
const QString kDetailsUpdate =
    u"UPDATE memberitem SET companyID = ?, uriage = ?, itemname1 = ?, itemname2 = ?,"
    " itemname3 = ?, itemname4 = ?, itemname5 = ?, arrivedate = ?, timeselect = ?,"
    " daibiki = ?, num = ?, kg = ?, hoken = ?, NOTES = ? WHERE userid = ? AND kind = ?"_s;
const QString kDetailsInsert =
    u"INSERT INTO memberitem(companyID, uriage, itemname1, itemname2, itemname3,"
    " itemname4, itemname5, arrivedate, timeselect, daibiki, num, kg, hoken, NOTES,"
    " userid, kind, charge) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'')"_s;

QString oneLine(const QString &text)
{
    return StripNewlines(text);
}

} // namespace

QString RecipientRecord::amountColumn(EditionCode edition)
{
    switch (edition) {
    case EditionCode::Senbaru:
        return u"uriage"_s;
    case EditionCode::Dokari:
    case EditionCode::Izumaro:
        return u"daibiki"_s;
    default:
        return QString();
    }
}

QString RecipientRecord::outcomeMessage(Outcome outcome)
{
    // There is no default case, so a compiler can warn when an outcome is added without a message.
    switch (outcome) {
    case Outcome::Saved:
        return QString();
    case Outcome::AddressFailed:
        return u"[保存できませんでした]住所録に書き込めませんでした。"_s;
    case Outcome::AddressMissing:
        return u"[保存できませんでした]このデータは削除されています。"_s;
    case Outcome::DetailsFailed:
        return u"住所は保存しましたが、送り状の内容(品名・お届け日など)を保存できませんでした。"_s;
    }
    return QString();
}

// The record is emptied before the ID is set, so nothing of a previous recipient survives a miss.
// For the same reason recipientId must not be a reference to this record's own id.
bool RecipientRecord::load(const QString &addressDbPath, const QString &membersDbPath,
                           const QString &recipientId, EditionCode edition)
{
    *this = RecipientRecord();
    id = recipientId;
    {
        // The inner block closes the address file before the details are read from the members
        // file.
        SqliteDatabase db(addressDbPath);
        SqliteStatement query(db,
                              u"SELECT NAMAE1, NAMAE2, ZIPCODE, AREA, CITY, LOCATION, BUILDING, TEL, NOTES"
                              " FROM address WHERE ID = ?"_s);
        query.bind(1, recipientId);
        if (!query.step())
            return false;
        name1 = query.text(0);
        name2 = query.text(1);
        zip1 = JoinedFields::zipFirst(query.text(2));
        zip2 = JoinedFields::zipSecond(query.text(2));
        area = query.text(3);
        city = query.text(4);
        location = query.text(5);
        building = query.text(6);
        // The three boxes come from one stored text; telPart counts its parts from 1.
        for (int i = 0; i < 3; ++i)
            tel[i] = JoinedFields::telPart(query.text(7), i + 1);
        notes = query.text(8);
    }
    loadDetails(membersDbPath, edition);
    return true;
}

void RecipientRecord::loadDetails(const QString &membersDbPath, EditionCode edition)
{
    // The fields are emptied before the query, so switching to an edition without a row does not
    // leave the previous edition's values. The notes stay, as they are taken from the address row.
    senderId.clear();
    for (QString &line : goods)
        line.clear();
    year.clear();
    month.clear();
    day.clear();
    timeBand.clear();
    amount.clear();
    pieces.clear();
    weight.clear();
    insured.clear();
    SqliteDatabase db(membersDbPath);
    SqliteStatement query(db,
                          u"SELECT companyID, uriage, itemname1, itemname2, itemname3, itemname4, itemname5,"
                          " arrivedate, timeselect, daibiki, num, kg, hoken FROM memberitem"
                          " WHERE userid = ? AND kind = ?"_s);
    query.bind(1, id);
    query.bind(2, toInt(edition));
    if (!query.step())
        return;
    senderId = query.text(0);
    // Columns 2 to 6 are itemname1 to itemname5; a change to the SELECT list shifts the numbers
    // used here and below.
    for (int i = 0; i < 5; ++i)
        goods[i] = query.text(2 + i);
    const QString date = query.text(7);
    year = JoinedFields::datePart(date, 1);
    month = JoinedFields::datePart(date, 2);
    day = JoinedFields::datePart(date, 3);
    timeBand = query.text(8);
    // A stored daibiki of "0" shows as an empty amount, and one of "1500" as it is. For Senbaru a
    // "0" in uriage stays visible.
    if (edition == EditionCode::Senbaru) {
        amount = query.text(1);
    } else {
        // Outside edition 10 an amount of "0" means none.
        amount = query.text(9) == u"0"_s ? QString() : query.text(9);
    }
    pieces = query.text(10);
    weight = query.text(11);
    insured = query.text(12);
}

RecipientRecord::Outcome RecipientRecord::save(const QString &addressDbPath, const QString &membersDbPath,
                                               EditionCode edition)
{
    QVariantList address = {oneLine(name1),
                            oneLine(name2),
                            oneLine(zip1 + zip2),
                            oneLine(area),
                            oneLine(city),
                            oneLine(location),
                            oneLine(building),
                            oneLine(JoinedFields::joinTel(tel[0], tel[1], tel[2])),
                            notes};
    // The ID of a new recipient is kept in the record even if the details fail afterwards. Saving
    // again then updates that address row instead of inserting a second one.
    try {
        SqliteDatabase db(addressDbPath);
        if (id.isEmpty()) {
            if (!db.tryExec(kAddressInsert, address))
                return Outcome::AddressFailed;
            // The new ID comes from this very insert on this connection.
            id = QString::number(db.lastInsertRowId());
        } else {
            address.append(id);
            if (!db.tryExec(kAddressUpdate, address))
                return Outcome::AddressFailed;
            // SQLite counts a matched row even when its values stay the same, so 0 means that no
            // row has this ID any more.
            if (db.changes() == 0)
                return Outcome::AddressMissing;
        }
    } catch (const DatabaseError &) {
        return Outcome::AddressFailed;
    }

    const QString column = amountColumn(edition);
    const QString amountText = oneLine(amount);
    // The amount goes into one of the two columns and the other is emptied. For Dokari, "1500"
    // gives an empty uriage and a daibiki of "1500".
    QVariantList details = {oneLine(senderId), column == u"uriage"_s ? amountText : QString()};
    for (const QString &line : goods)
        details.append(oneLine(line));
    // The notes are written to both files, although the record reads them back from the address
    // row.
    details += {oneLine(JoinedFields::joinDate(year, month, day)),
                oneLine(timeBand),
                column == u"daibiki"_s ? amountText : QString(),
                oneLine(pieces),
                oneLine(weight),
                oneLine(insured),
                notes,
                id,
                toInt(edition)};
    try {
        SqliteDatabase db(membersDbPath);
        if (!db.tryExec(kDetailsUpdate, details))
            return Outcome::DetailsFailed;
        // The insert runs only when the update matched no row, that is, at the first save for this
        // edition. The count must be read before another statement runs on this connection.
        if (db.changes() == 0 && !db.tryExec(kDetailsInsert, details))
            return Outcome::DetailsFailed;
    } catch (const DatabaseError &) {
        return Outcome::DetailsFailed;
    }
    return Outcome::Saved;
}

QString RecipientRecord::findId(const QString &addressDbPath, const QString &name1, const QString &name2,
                                const QString &zipDigits)
{
    SqliteDatabase db(addressDbPath);
    // Hyphens are removed from the stored code only, so zipDigits must come without them:
    // "1000005" finds a stored "100-0005". A missing NAMAE2 matches an empty name2, but a missing
    // NAMAE1 matches nothing.
    const QList<QStringList> rows = db.rows(u"SELECT ID FROM address WHERE NAMAE1 = ? AND IFNULL(NAMAE2, '') "
                                            u"= ? AND REPLACE(IFNULL(ZIPCODE, ''), '-', '') "
                                            u"= ? ORDER BY ID LIMIT 1"_s,
                                            {name1, name2, zipDigits});
    return rows.isEmpty() ? QString() : rows.first().value(0);
}

bool RecipientRecord::remove(const QString &addressDbPath, const QString &recipientId)
{
    SqliteDatabase db(addressDbPath);
    // The count is consulted only after the statement succeeded, so it belongs to this DELETE.
    return db.tryExec(u"DELETE FROM address WHERE ID = ?"_s, {recipientId}) && db.changes() > 0;
}
