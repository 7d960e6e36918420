#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Result rows as ';'-terminated lines: a row of "p", "q", "r" reads 'p;q;r;'.
using QueryResult = QStringList;

// Each helper opens the file, runs one statement and closes it again. User values reach SQL
// only through params, bound in order to the statement's "?" parameters.

// Runs a query. Database errors (a missing table, a damaged file) throw DatabaseError.
QueryResult QueryRows(const QString &dbPath, const QString &sql, const QVariantList &params = {});
// Runs a statement that returns no rows: false when the statement failed. A file that cannot
// be opened still throws DatabaseError.
bool ExecSql(const QString &dbPath, const QString &sql, const QVariantList &params = {});
// The directory lines AREA;CITY;LOCATION;; of a seven-digit postal code, in database order.
QueryResult LookupZip(const QString &zipDbPath, const QString &zip);
