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

// Searches the postal-code directory (zipcode.db3), which this program only ever reads: the
// file is opened read-only for every search. The search matches the postal code, prefecture,
// city and town joined into one text against a bound LIKE pattern.
class PostalDirectory
{
public:
    // Enough rows for any useful pick; a wider search says how many it found instead.
    static constexpr int kRowCap = 500;

    struct Result
    {
        QList<PostalRow> rows; // at most the cap, in directory order
        int total = 0;         // every matching row
    };

    explicit PostalDirectory(const QString &path);

    QString path() const { return m_path; }
    bool exists() const;
    // The rows whose joined text contains the search text (after normalise). An empty text
    // finds nothing. Database errors throw DatabaseError.
    Result search(const QString &text, int cap = kRowCap) const;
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
