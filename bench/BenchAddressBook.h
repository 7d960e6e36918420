/*
 * Builds two SQLite files in a given folder from scratch: one holds the sender and the recipients,
 * the other a detail row for each recipient. The loop number ties them together, being both the
 * recipient's ID and the first value of its detail row. Other values are fixed or computed from
 * that number, so the same count gives the same data again.
 */
#pragma once

// The address book of the PDF benchmarks: count recipients with slip details and a real sender,
// as a shop's book looks.

#include "store/CreateTables.h"
#include "store/SqliteDatabase.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace {

using namespace Qt::StringLiterals;

// Indexed by i % 3: recipient 1 gets the second entry, recipient 3 the first.
const QStringList kBands = {u"午前中"_s, u"14時～16時"_s, u""_s};

inline void fillAddressBook(const QString &databaseFolder, int count)
{
    const QString address = databaseFolder + u"/addressXe2.db3"_s;
    const QString members = databaseFolder + u"/membersXe2.db3"_s;
    // Rows left by an earlier run would otherwise mix with the new ones.
    QFile::remove(address);
    QFile::remove(members);
    CreateAddressTables(address);
    CreateMemberTables(members);
    {
        SqliteDatabase db(address);
        db.exec(u"BEGIN"_s);
        // An UPDATE that matches no row changes nothing and reports no error, so this relies on
        // CreateAddressTables having made the row with ID 1.
        db.exec(
            u"UPDATE company SET NAMAE1 = ?, ZIPCODE = ?, area = ?, city = ?, location = ?, tel = ? WHERE ID = 1"_s,
            {u"株式会社おんばろ商店"_s, u"1500001"_s, u"東京都"_s, u"渋谷区"_s, u"神宮前1-2-3"_s,
             u"03-1111-2222"_s});
        for (int i = 1; i <= count; ++i) {
            db.exec(u"INSERT INTO address (ID, NAMAE1, namae2, zipcode, area, city, location, building, tel) "
                    u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {i, u"山田"_s, u"太郎%1"_s.arg(i), u"%1"_s.arg(1000000 + i, 7, 10, QChar(u'0')),
                     u"神奈川県"_s, u"横浜市中区"_s, u"山下町%1-%2"_s.arg(i % 50 + 1).arg(i % 7 + 1),
                     i % 3 ? u"マンション%1号"_s.arg(i) : QString(),
                     u"045-%1-%2"_s.arg(100 + i % 900).arg(1000 + i % 9000)});
        }
        db.exec(u"COMMIT"_s);
    }
    SqliteDatabase db(members);
    db.exec(u"BEGIN"_s);
    for (int i = 1; i <= count; ++i) {
        // No column list, so the values must match the table's columns in number and order. The
        // day stays within 1 to 28: i = 27 gives 2027/1/28, i = 28 gives 2027/1/1.
        db.exec(u"INSERT INTO memberitem VALUES (?, 40, 1, 0, ?, ?, ?, '', '', ?, ?, 0, ?, ?, 0, ?, '')"_s,
                {i, u"食品"_s, u"菓子詰め合わせ"_s, u"ワレモノ注意"_s, u"2027/1/%1"_s.arg(i % 28 + 1),
                 kBands.at(i % kBands.size()), i % 3 + 1, i % 20, i % 2 ? u"10000"_s : u"0"_s});
    }
    db.exec(u"COMMIT"_s);
}

} // namespace
