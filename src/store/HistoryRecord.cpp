/*
 * Reads, checks and changes rows of the sender table in a members file that each database function
 * opens for itself. load() fills the record and save() writes it back under the same ID, with the
 * edition choosing the amount column in both. save() checks no lengths, so a caller has to ask
 * lengthProblem() first.
 */
#include "store/HistoryRecord.h"

#include "base/EditionTraits.h"
#include "base/TextSplit.h"
#include "base/WaveDash.h"
#include "store/DatabaseHelpers.h"
#include "store/HistoryWriter.h"
#include "store/SqliteDatabase.h"

using namespace Qt::StringLiterals;

bool HistoryRecord::load(const QString &membersDbPath, const QString &id, EditionCode editionCode)
{
    *this = HistoryRecord();
    SqliteDatabase db(membersDbPath);
    // The amount column's name depends on the edition and a name cannot be bound, so it is joined
    // into the text; it comes from the edition's traits, not from input.
    const QList<QStringList> rows = db.rows(
        u"SELECT number, userid, namae1, zipcode, address1, address2, address3, tel, itemname1, itemname2, "
        u"itemname3, itemname4, itemname5, arrivedate, timeselect, num, "_s +
            editionTraits(editionCode).amountColumn +
            u", kg, hoken, snamae1, szipcode, saddress1, saddress2, stel, snumber1, snumber2, snumber3, "
            u"orderid "
            u"FROM sender WHERE ID = ?"_s,
        {id});
    if (rows.isEmpty())
        return false;
    const QStringList &r = rows.first();
    // Values are taken by position, so the SELECT list and these reads must change together. The
    // 28 columns use i from 0 to 27: address takes 4 to 6, goods 8 to 12 and amount 16. A column
    // added to the SELECT without a read here would shift the fields after it.
    int i = 0;
    number = r.at(i++);
    userid = r.at(i++);
    namae = r.at(i++);
    zipcode = r.at(i++);
    for (QString &line : address)
        line = r.at(i++);
    tel = r.at(i++);
    for (QString &line : goods)
        line = r.at(i++);
    arrivedate = r.at(i++);
    timeselect = r.at(i++);
    num = r.at(i++);
    amount = r.at(i++);
    kg = r.at(i++);
    hoken = r.at(i++);
    snamae = r.at(i++);
    szipcode = r.at(i++);
    for (QString &line : saddress)
        line = r.at(i++);
    stel = r.at(i++);
    for (QString &part : snumber)
        part = r.at(i++);
    orderNumber = r.at(i++);
    return true;
}

QStringList HistoryRecord::idsSentBetween(const QString &membersDbPath, EditionCode editionCode,
                                          const QDate &from, const QDate &to)
{
    SqliteDatabase db(membersDbPath);
    QStringList ids;
    // Dates are compared as yyyy-MM-dd text, where text order is date order: 2024-02-09 sorts
    // before 2024-10-01.
    for (const QStringList &row :
         db.rows(u"SELECT ID FROM sender WHERE kind = ? AND senderdate >= ? AND "
                 u"senderdate <= ? ORDER BY ID"_s,
                 {toInt(editionCode), from.toString(u"yyyy-MM-dd"_s), to.toString(u"yyyy-MM-dd"_s)}))
        ids.append(row.value(0));
    return ids;
}

QStringList HistoryRecord::idsOfOrder(const QString &membersDbPath, EditionCode editionCode,
                                      const QString &orderNumber)
{
    SqliteDatabase db(membersDbPath);
    QStringList ids;
    for (const QStringList &row :
         db.rows(u"SELECT ID FROM sender WHERE kind = ? AND orderid = ? ORDER BY ID"_s,
                 {toInt(editionCode), orderNumber}))
        ids.append(row.value(0));
    return ids;
}

bool HistoryRecord::setOrderNumber(const QString &membersDbPath, qint64 id, const QString &orderNumber)
{
    SqliteDatabase db(membersDbPath);
    // An UPDATE that matches no row is no error, so the count of changed rows is what reveals an
    // unknown ID. The count is asked for only after the statement succeeded, because a failed one
    // does not set it.
    return db.tryExec(u"UPDATE sender SET orderid = ? WHERE ID = ?"_s, {orderNumber, id}) && db.changes() > 0;
}

bool HistoryRecord::setSlipNumber(const QString &membersDbPath, qint64 id, const QString &slipNumber)
{
    SqliteDatabase db(membersDbPath);
    return db.tryExec(u"UPDATE sender SET number = ? WHERE ID = ?"_s, {slipNumber, id}) && db.changes() > 0;
}

QString HistoryRecord::lengthProblem(const HistoryRecord *unchanged) const
{
    struct Rule
    {
        const QString &(*value)(const HistoryRecord &);
        int limit;
        const char16_t *message;
    };
    // Checked from top to bottom, so with several values too long the first in this table is
    // reported. Each lambda captures nothing, so it fits the plain function pointer, and returns a
    // reference into the record. Fields without an entry, such as num or snamae, are not checked.
    static const Rule rules[] = {
        {[](const HistoryRecord &r) -> const QString & { return r.namae; }, 20,
         u"[保存できませんでした]氏名が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.zipcode; }, 7,
         u"[保存できませんでした]郵便番号が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.address[0]; }, 80,
         u"[保存できませんでした]住所1が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.address[1]; }, 80,
         u"[保存できませんでした]住所2が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.address[2]; }, 80,
         u"[保存できませんでした]住所3が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.tel; }, 15,
         u"[保存できませんでした]電話番号が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.goods[0]; }, 80,
         u"[保存できませんでした]商品分類1が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.goods[1]; }, 80,
         u"[保存できませんでした]商品分類2が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.goods[2]; }, 80,
         u"[保存できませんでした]商品分類3が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.goods[3]; }, 80,
         u"[保存できませんでした]商品分類4が長すぎます。"},
        {[](const HistoryRecord &r) -> const QString & { return r.goods[4]; }, 80,
         u"[保存できませんでした]商品分類5が長すぎます。"},
    };
    for (const Rule &rule : rules) {
        const QString &value = rule.value(*this);
        // A name over the limit of 20 passes while it still equals the one in unchanged; once
        // edited, the new text is checked.
        if (unchanged && value == rule.value(*unchanged))
            continue;
        const QString problem = HistoryWriter::tooLong(value, rule.limit, QString::fromUtf16(rule.message));
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

bool HistoryRecord::save(const QString &membersDbPath, const QString &id, EditionCode editionCode) const
{
    // The order follows the question marks of the UPDATE, not that of load(): num comes before
    // timeselect here. userid and orderid are not written, and id is last for the WHERE.
    const QVariantList params = {
        number,      namae,       zipcode,    address[0], address[1],
        address[2],  tel,         goods[0],   goods[1],   goods[2],
        goods[3],    goods[4],    arrivedate, num,        WaveDash::normalized(timeselect),
        amount,      kg,          hoken,      snamae,     szipcode,
        saddress[0], saddress[1], stel,       snumber[0], snumber[1],
        snumber[2],  id,
    };
    SqliteDatabase db(membersDbPath);
    try {
        db.exec(u"UPDATE sender SET number = ?, namae1 = ?, zipcode = ?, address1 = ?, address2 = ?, "
                u"address3 = ?, "
                u"tel = ?, itemname1 = ?, itemname2 = ?, itemname3 = ?, itemname4 = ?, itemname5 = ?, "
                u"arrivedate = ?, num = ?, timeselect = ?, "_s +
                    editionTraits(editionCode).amountColumn +
                    u" = ?, kg = ?, hoken = ?, snamae1 = ?, szipcode = ?, saddress1 = ?, saddress2 = ?, stel "
                    u"= ?, "
                    u"snumber1 = ?, snumber2 = ?, snumber3 = ? WHERE ID = ?"_s,
                params);
    } catch (const DatabaseError &) {
        return false;
    }
    // changes() counts per connection, so it has to be asked on the same db object: 1 for the
    // updated row, 0 for an unknown ID.
    return db.scalar(u"SELECT changes()"_s) == u"1"_s;
}

bool HistoryRecord::remove(const QString &membersDbPath, const QString &id)
{
    // True also when no row has the ID, as a DELETE that finds nothing succeeds.
    return ExecSql(membersDbPath, u"DELETE FROM sender WHERE ID = ?"_s, {id});
}
