#pragma once

#include <QString>
#include <QStringList>

// The parts of the repositories' statements that differ between database engines, written once
// here: the text search, and the insert that replaces a row with the same key. (The new row's
// ID is SqliteDatabase::lastInsertRowId; the tables' AUTOINCREMENT keys are CreateTables'.)
namespace SqlDialect {

// A condition true when any of the columns contains the text bound to parameter number
// `parameter` as containsPattern gives it: "(a LIKE ?2 OR b LIKE ?2)". SQLite's LIKE ignores
// the case of ASCII letters only.
QString containsAny(const QStringList &columns, int parameter);
// The pattern for containsAny: the text anywhere in the value. "%" and "_" typed by the user
// act as wildcards.
QString containsPattern(const QString &text);
// "INSERT OR REPLACE INTO table (columns) VALUES (?, ...)": a row with the same primary key is
// replaced.
QString insertOrReplace(const QString &table, const QStringList &columns);

} // namespace SqlDialect
