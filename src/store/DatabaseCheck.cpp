/*
 * Tests database files by opening them with SQLite and turning what it reports into messages. The
 * checks go from light to deep: a schema read, then a quick_check of the content, then a
 * comparison with the tables and columns the program's own create functions produce. Each call
 * opens its own short-lived connection, so no state passes between them. Most failures come back
 * as text or as an error value, but missingSchema lets a DatabaseError through to its caller.
 */
#include "store/DatabaseCheck.h"

#include "store/CreateTables.h"
#include "store/SqliteDatabase.h"

#include <QDir>
#include <QSet>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace DatabaseCheck {

namespace {

// The tables the program uses in each file (ordersheet and orderitem are created, never used).
QStringList usedTables(File file)
{
    return file == File::Address ? QStringList{u"address"_s, u"company"_s}
                                 : QStringList{u"sender"_s, u"items"_s, u"memberitem"_s};
}

// Names are lowered on both sides of the comparison, since SQLite ignores case in column names.
QStringList columnsOf(SqliteDatabase &db, const QString &table)
{
    QStringList columns;
    for (const QStringList &row : db.rows(u"SELECT name FROM pragma_table_info(?)"_s, {table}))
        columns.append(row.value(0).toLower());
    return columns;
}

} // namespace

QString probe(const QString &path)
{
    try {
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadWrite);
        // SQLite opens lazily: without a query, a file that is no database would pass unnoticed.
        db.scalar(u"SELECT count(*) FROM sqlite_master"_s);
    } catch (const DatabaseError &e) {
        // Only a refused permission earns a second try; a locked or damaged file is reported at
        // once.
        if (e.kind() != DatabaseError::Kind::Permission)
            return e.message();
        // A file the user may only read: readable is enough to start; writing says why later.
        try {
            SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
            db.scalar(u"SELECT count(*) FROM sqlite_master"_s);
        } catch (const DatabaseError &readOnly) {
            // An unclassified second error says less than the first, so the permission message is
            // kept.
            return readOnly.kind() == DatabaseError::Kind::Other ? e.message() : readOnly.message();
        }
    }
    return {};
}

QString quickCheck(const QString &path)
{
    try {
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadWrite);
        const QList<QStringList> rows = db.rows(u"PRAGMA quick_check(5)"_s);
        // A sound file gives exactly one row, "ok"; otherwise each row is a finding, at most five
        // here.
        if (rows.size() == 1 && rows.first().value(0) == u"ok"_s)
            return {};
        QStringList findings;
        for (const QStringList &row : rows)
            findings.append(row.value(0));
        return DatabaseError(path, findings.join(u"; "_s), SQLITE_CORRUPT).message();
    } catch (const DatabaseError &e) {
        return e.message();
    }
}

DatabaseError attachedFileError(const DatabaseError &error, const QString &attachedPath)
{
    // A lock is the connection's, whichever file holds it: the error stands as it is.
    if (error.kind() == DatabaseError::Kind::Locked)
        return error;
    try {
        SqliteDatabase db(attachedPath, SqliteDatabase::Mode::ReadOnly);
        const QList<QStringList> rows = db.rows(u"PRAGMA quick_check(5)"_s);
        if (rows.size() == 1 && rows.first().value(0) == u"ok"_s)
            return error;
        QStringList findings;
        for (const QStringList &row : rows)
            findings.append(row.value(0));
        return DatabaseError(attachedPath, findings.join(u"; "_s), SQLITE_CORRUPT);
    } catch (const DatabaseError &own) {
        // The attached file fails even when opened alone, so its own error replaces the one passed
        // in.
        return own;
    }
}

QStringList missingSchema(const QString &path, File file, bool readOnly)
{
    // Built in memory by the creating code itself, so a column added there is demanded here
    // without a second list.
    SqliteDatabase expected(u":memory:"_s);
    if (file == File::Address)
        CreateAddressTables(expected);
    else
        CreateMemberTables(expected);

    SqliteDatabase db(path, readOnly ? SqliteDatabase::Mode::ReadOnly : SqliteDatabase::Mode::ReadWrite);
    QStringList missing;
    for (const QString &table : usedTables(file)) {
        if (!db.hasTable(table)) {
            // An absent table is named once, without its columns; a present one lacking column x
            // gives "table.x". Extra columns are ignored.
            missing.append(table);
            continue;
        }
        const QStringList have = columnsOf(db, table);
        const QSet<QString> present(have.cbegin(), have.cend());
        for (const QString &column : columnsOf(expected, table)) {
            if (!present.contains(column))
                missing.append(table + u'.' + column);
        }
    }
    return missing;
}

QString missingSchemaMessage(const QString &path, const QStringList &missing)
{
    return u"データベースファイルに必要な表または列がありません。\n%1\n(%2)"_s.arg(
        QDir::toNativeSeparators(path), missing.join(u", "_s));
}

} // namespace DatabaseCheck
