#pragma once

#include <QString>
#include <QStringList>

// The parts of the repositories' statements that differ between the database engines, written
// once per engine here: the text search, the insert that replaces a row with the same key, the
// insert that hands back its new ID, and the temporary table of an ordered list of IDs. A
// connection gives its engine's dialect (Database::dialect()); callers never ask which engine
// they talk to.
class SqlDialect
{
public:
    static const SqlDialect &sqlite();
    static const SqlDialect &postgres();

    virtual ~SqlDialect() = default;

    // A condition true when any of the columns contains the text bound to parameter number
    // `parameter` as containsPattern gives it: "(a LIKE ?2 OR b LIKE ?2)". The case of ASCII
    // letters is ignored, that of other letters is not, on both engines.
    virtual QString containsAny(const QStringList &columns, int parameter) const = 0;
    // The pattern for containsAny: the text anywhere in the value. "%" and "_" typed by the user
    // act as wildcards.
    QString containsPattern(const QString &text) const;
    // "INSERT ... VALUES (?, ...)" that replaces a row with the same key (the first keyColumns
    // columns are the table's primary key).
    virtual QString insertOrReplace(const QString &table, const QStringList &columns,
                                    int keyColumns) const = 0;
    // The insert statement as the engine runs it to learn the new row's ID (column ID).
    virtual QString insertReturningId(const QString &insert) const = 0;
    // A temporary table `name` of (position, id): rows inserted with only an id are numbered
    // in the order they come.
    virtual QString createPositionTable(const QString &name) const = 0;
    // An ORDER BY key of a column, "col ASC" or "col DESC". numberColumn: the column is declared
    // integer in the files, where SQLite keeps numbers as numbers, so that empty values come
    // first, then numbers by value, then other texts; the server keeps texts and is told so.
    virtual QString sortKey(const QString &column, bool numberColumn, bool ascending) const = 0;
    // Statements that make long reads of this connection cheaper (none when the engine has none).
    virtual QStringList longReadSettings() const = 0;

protected:
    SqlDialect() = default;
};
