#include "store/SqlDialect.h"

using namespace Qt::StringLiterals;

namespace {

QString valueMarks(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(u"?"_s);
    return marks.join(u", "_s);
}

QString anyOf(const QStringList &columns, const QString &bound)
{
    QStringList conditions;
    conditions.reserve(columns.size());
    for (const QString &column : columns)
        conditions.append(column + bound);
    return u'(' + conditions.join(u" OR "_s) + u')';
}

// SQLite's LIKE ignores the case of ASCII letters only.
class SqliteDialect final : public SqlDialect
{
public:
    QString containsAny(const QStringList &columns, int parameter) const override
    {
        return anyOf(columns, u" LIKE ?"_s + QString::number(parameter));
    }
    QString insertOrReplace(const QString &table, const QStringList &columns, int) const override
    {
        return u"INSERT OR REPLACE INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s +
               valueMarks(columns.size()) + u')';
    }
    QString insertReturningId(const QString &insert) const override { return insert; }
    QString sortKey(const QString &column, bool, bool ascending) const override
    {
        return column + (ascending ? u" ASC"_s : u" DESC"_s);
    }
    QString createPositionTable(const QString &name) const override
    {
        return u"CREATE TEMP TABLE "_s + name + u" (position INTEGER PRIMARY KEY, id INTEGER)"_s;
    }
    QStringList longReadSettings() const override
    {
        // The list's order is not the table's: rows are read by ID all over the file. Mapping
        // the file spares a read call per page.
        return {u"PRAGMA mmap_size = 268435456"_s};
    }
};

// The server's text columns sort and compare as bytes (COLLATE "C", as SQLite does); ILIKE
// under that collation folds ASCII letters only, as SQLite's LIKE.
class PostgresDialect final : public SqlDialect
{
public:
    QString containsAny(const QStringList &columns, int parameter) const override
    {
        return anyOf(columns, u" ILIKE ?"_s + QString::number(parameter));
    }
    QString insertOrReplace(const QString &table, const QStringList &columns, int keyColumns) const override
    {
        QStringList updates;
        for (qsizetype i = keyColumns; i < columns.size(); ++i)
            updates.append(columns.at(i) + u" = EXCLUDED."_s + columns.at(i));
        return u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s +
               valueMarks(columns.size()) + u") ON CONFLICT ("_s + columns.mid(0, keyColumns).join(u", "_s) +
               (updates.isEmpty() ? u") DO NOTHING"_s : u") DO UPDATE SET "_s + updates.join(u", "_s));
    }
    QString insertReturningId(const QString &insert) const override { return insert + u" RETURNING ID"_s; }
    QString sortKey(const QString &column, bool numberColumn, bool ascending) const override
    {
        const QString direction = ascending ? u" ASC"_s : u" DESC"_s;
        if (!numberColumn)
            return column + direction;
        // SQLite's order of an integer column: NULL, then numbers by value, then texts.
        const QString number = column + u" ~ '^-?[0-9]+(\\.[0-9]+)?$'"_s;
        return u"CASE WHEN "_s + column + u" IS NULL THEN 0 WHEN "_s + number + u" THEN 1 ELSE 2 END"_s +
               direction + u", CASE WHEN "_s + number + u" THEN CAST("_s + column + u" AS numeric) END"_s +
               direction + u", "_s + column + direction;
    }
    QString createPositionTable(const QString &name) const override
    {
        return u"CREATE TEMP TABLE "_s + name +
               u" (position BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, id BIGINT)"_s;
    }
    QStringList longReadSettings() const override { return {}; }
};

} // namespace

const SqlDialect &SqlDialect::sqlite()
{
    static const SqliteDialect dialect;
    return dialect;
}

const SqlDialect &SqlDialect::postgres()
{
    static const PostgresDialect dialect;
    return dialect;
}

QString SqlDialect::containsPattern(const QString &text) const
{
    return u'%' + text + u'%';
}
