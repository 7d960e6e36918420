#include "store/SqlDialect.h"

using namespace Qt::StringLiterals;

namespace SqlDialect {

QString containsAny(const QStringList &columns, int parameter)
{
    QStringList conditions;
    conditions.reserve(columns.size());
    const QString bound = u" LIKE ?"_s + QString::number(parameter);
    for (const QString &column : columns)
        conditions.append(column + bound);
    return u'(' + conditions.join(u" OR "_s) + u')';
}

QString containsPattern(const QString &text)
{
    return u'%' + text + u'%';
}

QString insertOrReplace(const QString &table, const QStringList &columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(u"?"_s);
    return u"INSERT OR REPLACE INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s +
           marks.join(u", "_s) + u')';
}

} // namespace SqlDialect
