#include "store/PostalDirectory.h"

#include "store/SqliteDatabase.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QStringMatcher>

#include <algorithm>
#include <future>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Every row of a directory file, in directory order, as one text: a row's postal code,
// prefecture, city and town follow each other, and a line feed ends the row, so a search text
// (which never holds a line feed) is found within one row only.
struct PostalIndex
{
    QString joined;
    struct Row
    {
        qsizetype start;
        quint16 zip, prefecture, city; // lengths; the town runs to the line feed
    };
    std::vector<Row> rows;

    PostalRow row(size_t index) const
    {
        const Row &r = rows[index];
        const qsizetype end = index + 1 < rows.size() ? rows[index + 1].start - 1 : joined.size() - 1;
        qsizetype at = r.start;
        PostalRow out;
        out.zip = joined.mid(at, r.zip);
        at += r.zip;
        out.prefecture = joined.mid(at, r.prefecture);
        at += r.prefecture;
        out.city = joined.mid(at, r.city);
        at += r.city;
        out.town = joined.mid(at, end - at);
        return out;
    }
    QStringView field(size_t index, int which) const
    {
        const Row &r = rows[index];
        const QStringView view(joined);
        switch (which) {
        case 1:
            return view.mid(r.start + r.zip, r.prefecture);
        default:
            return view.mid(r.start + r.zip + r.prefecture, r.city);
        }
    }
};

std::shared_ptr<const PostalIndex> readIndex(const QString &path)
{
    auto index = std::make_shared<PostalIndex>();
    SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
    SqliteStatement query(db, u"SELECT ZIP_CODE, ifnull(AREA, ''), ifnull(CITY, ''), ifnull(LOCATION, '')"
                              " FROM ZIPCODE WHERE length(ZIP_CODE) = 7 ORDER BY rowid"_s);
    index->joined.reserve(4 * 1024 * 1024);
    while (query.step()) {
        QString fields[4];
        for (int i = 0; i < 4; ++i) {
            // A line feed inside a value would end its row early: it becomes a blank.
            fields[i] = query.text(i).replace(u'\n', u' ');
            if (i < 3)
                fields[i].truncate(0xFFFF);
        }
        index->rows.push_back({index->joined.size(), quint16(fields[0].size()), quint16(fields[1].size()),
                               quint16(fields[2].size())});
        for (const QString &field : fields)
            index->joined += field;
        index->joined += u'\n';
    }
    index->joined.squeeze();
    return index;
}

// The rows read so far, by file; a file whose size or time changed is read again.
struct CachedIndex
{
    qint64 size = -1;
    QDateTime modified;
    std::shared_future<std::shared_ptr<const PostalIndex>> rows;
};

QMutex cacheMutex;
std::map<QString, CachedIndex> cache;

std::shared_future<std::shared_ptr<const PostalIndex>> indexOf(const QString &path, bool background)
{
    const QFileInfo info(path);
    QMutexLocker lock(&cacheMutex);
    CachedIndex &entry = cache[info.absoluteFilePath()];
    if (!entry.rows.valid() || entry.size != info.size() || entry.modified != info.lastModified()) {
        entry.size = info.size();
        entry.modified = info.lastModified();
        entry.rows =
            std::async(background ? std::launch::async : std::launch::deferred, readIndex, path).share();
    }
    return entry.rows;
}

// A read that failed is tried again by the next search.
void forgetIndex(const QString &path)
{
    QMutexLocker lock(&cacheMutex);
    cache.erase(QFileInfo(path).absoluteFilePath());
}

// How well a row answers the text: 0 its prefecture is the text, 1 its city is the text or
// begins with it as a city name, 2 the text is elsewhere.
int rankOf(const PostalIndex &index, size_t row, const QString &text)
{
    static const QString kPrefectureEnds = u"都道府県"_s;
    static const QString kCityEnds = u"市区町村郡"_s;
    const QStringView prefecture = index.field(row, 1);
    if (prefecture == text || (prefecture.size() == text.size() + 1 && prefecture.startsWith(text) &&
                               kPrefectureEnds.contains(prefecture.back())))
        return 0;
    const QStringView city = index.field(row, 2);
    if (city.startsWith(text) && (city.size() == text.size() || kCityEnds.contains(text.back()) ||
                                  kCityEnds.contains(city.at(text.size()))))
        return 1;
    return 2;
}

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
    if (wanted.isEmpty() || wanted.contains(u'\n'))
        return result;
    std::shared_ptr<const PostalIndex> index;
    try {
        index = indexOf(m_path, false).get();
    } catch (const DatabaseError &) {
        forgetIndex(m_path);
        throw;
    }
    // Every matching row, sorted into its rank by a stable pass: directory order within a rank.
    std::vector<quint32> ranked[3];
    const QStringMatcher matcher(wanted);
    const QStringView all(index->joined);
    const size_t rowCount = index->rows.size();
    size_t row = 0;
    qsizetype from = 0;
    while ((from = wanted.size() == 1 ? all.indexOf(wanted.front(), from) : matcher.indexIn(all, from)) >=
           0) {
        // Hits come in text order: the row holding this one is at or after the last.
        while (row + 1 < rowCount && index->rows[row + 1].start <= from)
            ++row;
        ranked[rankOf(*index, row, wanted)].push_back(quint32(row));
        ++result.total;
        if (row + 1 >= rowCount)
            break;
        from = index->rows[row + 1].start; // one hit per row
    }
    for (const std::vector<quint32> &group : ranked) {
        for (quint32 hit : group) {
            if (result.rows.size() >= cap)
                return result;
            result.rows.append(index->row(hit));
        }
    }
    return result;
}

void PostalDirectory::preload() const
{
    try {
        indexOf(m_path, true);
    } catch (const DatabaseError &) {
        // The search that needs the rows says what is wrong.
    }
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
