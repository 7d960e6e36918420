/*
 * Joins box texts with fixed separators and splits them so that the last part takes whatever is
 * left over.
 */
#include "base/JoinedFields.h"

#include "base/TextSplit.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QString JoinedFields::joinTel(const QString &first, const QString &second, const QString &third)
{
    return first + u'-' + second + u'-' + third;
}

QString JoinedFields::telPart(const QString &tel, int n)
{
    if (n < 3)
        return SplitDash(tel, n);
    qsizetype at = -1;
    for (int dash = 0; dash < 2; ++dash) {
        at = tel.indexOf(u'-', at + 1);
        if (at < 0)
            return QString();
    }
    // "03-1234-5678-9" gives "5678-9"; with fewer than two dashes the third part is empty.
    return tel.mid(at + 1);
}

QString JoinedFields::joinDate(const QString &year, const QString &month, const QString &day)
{
    return year + u'/' + month + u'/' + day;
}

QString JoinedFields::datePart(const QString &date, int n)
{
    if (!date.contains(u'/') && !date.contains(u'-'))
        return n == 1 ? date : QString();
    // A slash wins over a dash, so dashes in a text with slashes stay inside their parts.
    const QChar separator = date.contains(u'/') ? u'/' : u'-';
    const QStringList parts = date.split(separator);
    if (n < 3)
        return parts.value(n - 1);
    return parts.mid(2).join(separator);
}
