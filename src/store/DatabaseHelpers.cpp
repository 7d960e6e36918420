/*
 * Serves callers that need a single statement on a SQLite file: the connection is a local object,
 * so it ends with the call, also when an exception leaves it.
 */
#include "store/DatabaseHelpers.h"

#include "store/SqliteDatabase.h"

using namespace Qt::StringLiterals;

QueryResult QueryRows(const QString &dbPath, const QString &sql, const QVariantList &params)
{
    SqliteDatabase db(dbPath);
    QueryResult result;
    const QList<QStringList> rows = db.rows(sql, params);
    result.reserve(rows.size());
    for (const QStringList &row : rows) {
        QString line;
        for (const QString &value : row) {
            line += value;
            line += u';';
        }
        result.append(line);
    }
    return result;
}

bool ExecSql(const QString &dbPath, const QString &sql, const QVariantList &params)
{
    // Made outside the try, so a failed open reaches the caller while a failed statement turns
    // into false.
    SqliteDatabase db(dbPath);
    try {
        db.exec(sql, params);
    } catch (const DatabaseError &) {
        return false;
    }
    return true;
}

QueryResult LookupZip(const QString &zipDbPath, const QString &zip)
{
    // Read-only: a lookup must never leave an empty directory file behind, which would stop the
    // installation's copy from being restored at the next start.
    SqliteDatabase db(zipDbPath, SqliteDatabase::Mode::ReadOnly);
    QueryResult result;
    // Three columns are selected, so at(0) to at(2) exist; a postal code without a row gives an
    // empty list.
    const QList<QStringList> rows =
        db.rows(u"SELECT AREA, CITY, LOCATION FROM ZIPCODE WHERE ZIP_CODE = ?"_s, {zip});
    for (const QStringList &row : rows)
        result.append(row.at(0) + u';' + row.at(1) + u';' + row.at(2) + u";;"_s);
    return result;
}
