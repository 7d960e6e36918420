#include "store/PostalDirectory.h"

#include "store/SqliteDatabase.h"

#include <QFileInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Directories built by this program carry a trigram index of the joined text (ZIPSEARCH), which
// answers a LIKE pattern of three or more characters without reading every row. Older files
// and shorter texts are scanned.
const QString kIndexedSearch =
    u"SELECT Z.ZIP_CODE, Z.AREA, Z.CITY, Z.LOCATION FROM ZIPSEARCH S JOIN ZIPCODE Z ON Z.rowid = S.rowid"
    " WHERE S.JOINED LIKE ? AND length(Z.ZIP_CODE) = 7 ORDER BY Z.rowid"_s;
const QString kScanSearch = u"SELECT ZIP_CODE, AREA, CITY, LOCATION FROM ZIPCODE"
                            " WHERE ifnull(ZIP_CODE, '') || ifnull(AREA, '') || ifnull(CITY, '') ||"
                            " ifnull(LOCATION, '') LIKE ? AND length(ZIP_CODE) = 7"_s;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\u3000' || c == u'\t';
}

bool isDash(QChar c)
{
    return c == u'-' || c == u'－' || c == u'‐' || c == u'−' || c == u'ー' || c == u'―';
}

} // namespace

PostalDirectory::PostalDirectory(const QString &path) : m_path(path) {}

bool PostalDirectory::exists() const
{
    return QFileInfo(m_path).isFile();
}

QString PostalDirectory::normalise(const QString &text)
{
    QString digits;
    bool marked = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c >= u'０' && c <= u'９')
            digits += QChar(u'0' + (c.unicode() - u'０'));
        else if (c == u'〒')
            marked = true;
        else if (!isBlank(c) && !isDash(c))
            return text.trimmed();
    }
    // Blanks and dashes alone are no postal code; "〒" alone searches nothing either.
    if (digits.isEmpty())
        return marked ? QString() : text.trimmed();
    return digits;
}

PostalDirectory::Result PostalDirectory::search(const QString &text, int cap) const
{
    Result result;
    const QString wanted = normalise(text);
    if (wanted.isEmpty())
        return result;
    SqliteDatabase db(m_path, SqliteDatabase::Mode::ReadOnly);
    const bool indexed = wanted.size() >= 3 && db.hasTable(u"ZIPSEARCH"_s);
    SqliteStatement query(db, indexed ? kIndexedSearch : kScanSearch);
    query.bind(1, QString(u'%' + wanted + u'%'));
    // One pass: the first rows are read, the others only counted.
    while (query.step()) {
        if (result.total < cap)
            result.rows.append({query.text(0), query.text(1), query.text(2), query.text(3)});
        ++result.total;
    }
    return result;
}

QList<PostalRow> PostalDirectory::lookup(const QString &zip) const
{
    QList<PostalRow> rows;
    SqliteDatabase db(m_path, SqliteDatabase::Mode::ReadOnly);
    SqliteStatement query(db, u"SELECT ZIP_CODE, AREA, CITY, LOCATION FROM ZIPCODE WHERE ZIP_CODE = ?"_s);
    query.bind(1, zip);
    while (query.step())
        rows.append({query.text(0), query.text(1), query.text(2), query.text(3)});
    return rows;
}

QString PostalDirectory::countText(const Result &result)
{
    const QLocale c(QLocale::Japanese, QLocale::Japan);
    if (result.total > result.rows.size())
        return u"%1 件中 %2 件を表示"_s.arg(c.toString(result.total), c.toString(result.rows.size()));
    return u"%1 件"_s.arg(c.toString(result.total));
}
