#pragma once

#include <QList>
#include <QString>

// One row of the postal-code directory.
struct PostalRow
{
    QString zip; // seven digits
    QString prefecture;
    QString city;
    QString town;
};

// Searches the postal-code directory (zipcode.db3), which this program only ever reads. The
// search looks for the text in each row's postal code, prefecture, city and town joined into
// one text. The directory's rows are read once per process into memory (about 10 MB; preload
// starts that in the background) and searched there, so even a one-character search takes a
// few milliseconds; a changed file is read again. lookup reads the file (read-only) directly.
class PostalDirectory
{
public:
    // Enough rows for any useful pick; a wider search says how many it found instead.
    static constexpr int kRowCap = 500;

    struct Result
    {
        // At most the cap: first the rows whose prefecture is the text ("京都" or "京都府" finds
        // 京都府), then those whose city is or begins with it as a city name ("札幌" finds
        // 札幌市中央区), then the others; each group in directory order.
        QList<PostalRow> rows;
        int total = 0; // every matching row
    };

    // A directory that is not there: exists() is false.
    PostalDirectory() = default;
    explicit PostalDirectory(const QString &path);

    QString path() const { return m_path; }
    bool exists() const;
    // The rows whose joined text contains the search text (after normalise). An empty text
    // finds nothing. Database errors throw DatabaseError.
    Result search(const QString &text, int cap = kRowCap) const;
    // Starts reading the directory into memory in the background, so the first search does
    // not wait for it. Errors are left to the search that needs the rows.
    void preload() const;
    // The rows of one seven-digit postal code, in directory order.
    QList<PostalRow> lookup(const QString &zip) const;

    // A text that looks like a postal code ("〒１００－０００５", "100 0005") becomes its digits;
    // any other text is only trimmed.
    static QString normalise(const QString &text);
    // "1,234 件中 500 件を表示", or "12 件" when every row is shown.
    static QString countText(const Result &result);

private:
    QString m_path;
};
