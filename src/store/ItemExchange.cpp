#include "store/ItemExchange.h"

#include "base/Edition.h"
#include "base/JoinedFields.h"
#include "base/TextSplit.h"
#include "store/SqliteDatabase.h"

using namespace Qt::StringLiterals;

bool ItemExchange::fifthGoodsTakesPart(EditionCode edition)
{
    return edition == EditionCode::Senbaru;
}

bool ItemExchange::run(const QString &membersDbPath, const QStringList &recipientIds, EditionCode edition,
                       const QString &senderId, QString *error) const
{
    // The columns of the groups switched on, with their values; line breaks never reach a slip.
    QStringList columns = {u"companyID"_s};
    QVariantList values = {StripNewlines(senderId)};
    if (amountOn) {
        columns.append(edition == EditionCode::Senbaru ? u"uriage"_s : u"daibiki"_s);
        values.append(StripNewlines(amount));
    }
    if (goodsOn) {
        const int lines = fifthGoodsTakesPart(edition) ? 5 : 4;
        for (int i = 0; i < lines; ++i) {
            columns.append(u"itemname%1"_s.arg(i + 1));
            values.append(StripNewlines(goods[i]));
        }
    }
    if (dateOn) {
        columns.append(u"arrivedate"_s);
        values.append(StripNewlines(JoinedFields::joinDate(year, month, day)));
    }
    if (timeOn) {
        columns.append(u"timeselect"_s);
        values.append(StripNewlines(timeBand));
    }

    QString update = u"UPDATE memberitem SET "_s;
    for (qsizetype i = 0; i < columns.size(); ++i)
        update += (i ? u", "_s : QString()) + columns.at(i) + u" = ?"_s;
    update += u" WHERE userid = ? AND kind = ?"_s;
    // Inserted rows carry empty texts in every other column, as a new recipient's row does.
    QString insert = u"INSERT INTO memberitem(userid, kind, "_s + columns.join(u", "_s);
    QString emptyColumns;
    for (const char16_t *column :
         {u"uriage", u"daibiki", u"itemname1", u"itemname2", u"itemname3", u"itemname4", u"itemname5",
          u"arrivedate", u"timeselect", u"num", u"kg", u"charge", u"hoken", u"notes"}) {
        if (!columns.contains(QString::fromUtf16(column))) {
            insert += u", "_s + QString::fromUtf16(column);
            emptyColumns += u", ''"_s;
        }
    }
    insert += u") VALUES(?, ?"_s + QString(u", ?"_s).repeated(columns.size()) + emptyColumns + u")"_s;

    try {
        SqliteDatabase db(membersDbPath);
        db.exec(u"BEGIN IMMEDIATE"_s);
        try {
            SqliteStatement updating(db, update);
            SqliteStatement inserting(db, insert);
            for (const QString &id : recipientIds) {
                updating.reset();
                updating.bindAll(values);
                updating.bind(int(values.size()) + 1, id);
                updating.bind(int(values.size()) + 2, toInt(edition));
                updating.step();
                if (db.changes() > 0)
                    continue;
                inserting.reset();
                inserting.bind(1, id);
                inserting.bind(2, toInt(edition));
                for (qsizetype i = 0; i < values.size(); ++i)
                    inserting.bind(int(i) + 3, values.at(i));
                inserting.step();
            }
        } catch (const DatabaseError &) {
            db.tryExec(u"ROLLBACK"_s);
            throw;
        }
        db.exec(u"COMMIT"_s);
    } catch (const DatabaseError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}
