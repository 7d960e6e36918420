/*
 * Reads, writes, checks and counts senders, the rows of the company table in the address file.
 * Each database call opens its own connection from the path it is given, so calls share nothing
 * but the record itself. Loading splits the postal code and telephone into the parts the record
 * holds, and saving joins them again. An empty ID decides that saving inserts a row rather than
 * updating one.
 */
#include "store/SenderRecord.h"

#include "base/JoinedFields.h"
#include "store/DatabaseCheck.h"
#include "store/SqliteDatabase.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

// The record is reset before anything else, so no value of a sender loaded earlier remains when
// the ID is empty or has no row.
bool SenderRecord::load(const QString &addressDbPath, const QString &senderId)
{
    *this = SenderRecord();
    id = senderId;
    if (senderId.isEmpty())
        return false;
    SqliteDatabase db(addressDbPath);
    SqliteStatement query(db,
                          u"SELECT NAMAE1, ZIPCODE, AREA, CITY, LOCATION, BUILDING, TEL, tagchr1, tagchr2,"
                          " tagchr3 FROM company WHERE ID = ?"_s);
    query.bind(1, senderId);
    if (!query.step())
        return false;
    name = query.text(0);
    zip1 = JoinedFields::zipFirst(query.text(1));
    zip2 = JoinedFields::zipSecond(query.text(1));
    area = query.text(2);
    city = query.text(3);
    location = query.text(4);
    building = query.text(5);
    // Telephone parts are numbered from 1 but the array from 0. Columns 7 to 9 are tagchr1 to
    // tagchr3, so a column added before them in the SELECT shifts these indexes.
    for (int i = 0; i < 3; ++i) {
        tel[i] = JoinedFields::telPart(query.text(6), i + 1);
        account[i] = query.text(7 + i);
    }
    return true;
}

QString SenderRecord::lengthProblem() const
{
    const struct
    {
        const QString &text;
        const char16_t *message;
    } checks[] = {{name, u"[保存できませんでした]名前が長すぎます。"},
                  {city, u"[保存できませんでした]市区が長すぎます。"},
                  {location, u"[保存できませんでした]番地が長すぎます。"},
                  {building, u"[保存できませんでした]建物が長すぎます。"}};
    for (const auto &check : checks) {
        // The size is in UTF-16 units: 60 pass, 61 fail, and a character stored as a surrogate
        // pair counts as two. The first text over the limit ends the check.
        if (check.text.size() > kTextLimit)
            return QString::fromUtf16(check.message) + u'\n' + check.text;
    }
    return QString();
}

SenderRecord::Outcome SenderRecord::save(const QString &addressDbPath)
{
    // The order must match the column lists of both statements below, as values are bound by
    // position. The postal code is joined without a separator: "123" and "4567" give "1234567".
    QVariantList values = {name,
                           zip1 + zip2,
                           area,
                           city,
                           location,
                           building,
                           JoinedFields::joinTel(tel[0], tel[1], tel[2]),
                           account[0],
                           account[1],
                           account[2]};
    try {
        SqliteDatabase db(addressDbPath);
        if (id.isEmpty()) {
            if (!db.tryExec(u"INSERT INTO company(NAMAE1, ZIPCODE, AREA, CITY, LOCATION, BUILDING, TEL,"
                            " tagchr1, tagchr2, tagchr3) VALUES(?,?,?,?,?,?,?,?,?,?)"_s,
                            values))
                return Outcome::Failed;
            id = QString::number(db.lastInsertRowId());
            return Outcome::Saved;
        }
        // The ID fills the eleventh placeholder, the one in the WHERE clause, so it has to come
        // last.
        values.append(id);
        if (!db.tryExec(u"UPDATE company SET NAMAE1 = ?, ZIPCODE = ?, AREA = ?, CITY = ?, LOCATION = ?,"
                        " BUILDING = ?, TEL = ?, tagchr1 = ?, tagchr2 = ?, tagchr3 = ? WHERE ID = ?"_s,
                        values))
            return Outcome::Failed;
        // SQLite counts a matched row as changed even when its values stay the same, so zero means
        // that no row has this ID.
        return db.changes() > 0 ? Outcome::Saved : Outcome::Missing;
    } catch (const DatabaseError &) {
        return Outcome::Failed;
    }
}

bool SenderRecord::remove(const QString &addressDbPath, const QString &senderId)
{
    SqliteDatabase db(addressDbPath);
    return db.tryExec(u"DELETE FROM company WHERE ID = ?"_s, {senderId}) && db.changes() > 0;
}

int SenderRecord::count(const QString &addressDbPath)
{
    SqliteDatabase db(addressDbPath);
    return db.scalar(u"SELECT count(*) FROM company"_s).toInt();
}

// The IN test counts a recipient once, however many editions' slip details name the sender.
int SenderRecord::recipientsUsing(const QString &addressDbPath, const QString &membersDbPath,
                                  const QString &senderId)
{
    // Slip details outlive their recipients: only recipients still in the address book count.
    try {
        SqliteDatabase db(addressDbPath);
        db.exec(u"ATTACH DATABASE ? AS members"_s, {membersDbPath});
        return db
            .scalar(u"SELECT count(*) FROM address WHERE ID IN"
                    " (SELECT userid FROM members.memberitem WHERE companyID = ?)"_s,
                    {senderId})
            .toInt();
    } catch (const DatabaseError &error) {
        // The connection is the address file's: a fault of the members file is named as its own.
        throw DatabaseCheck::attachedFileError(error, membersDbPath);
    }
}

// The whole name must match: "会社名4" does, "会社名5" and "会社名12" do not. Surrounding spaces also
// prevent a match, so defaultSenderId trims first.
bool SenderRecord::isSeedSender(const QString &name)
{
    static const QRegularExpression seed(u"^会社名[1-4]$"_s);
    return seed.match(name).hasMatch();
}

QString SenderRecord::defaultSenderId(const QString &addressDbPath)
{
    SqliteDatabase db(addressDbPath);
    QString first;
    for (const QStringList &row : db.rows(QStringLiteral("SELECT ID, NAMAE1 FROM company ORDER BY ID"))) {
        if (first.isEmpty())
            first = row.value(0);
        // With "会社名1" under ID 1 and another name under ID 7 this returns 7. An empty name is no
        // placeholder either, so such a row is taken.
        if (!isSeedSender(row.value(1).trimmed()))
            return row.value(0);
    }
    return first;
}
