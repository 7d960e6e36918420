#pragma once

#include <QString>

// How the editors store the texts of their multi-box fields and take them apart again. The
// splitters never lose a character: what a box pair cannot show in its first boxes ends up in
// the last one, so that saving unchanged boxes writes the stored text back.
class JoinedFields
{
public:
    // Telephone numbers: the three boxes joined with "-" ("--" when all are empty).
    static QString joinTel(const QString &first, const QString &second, const QString &third);
    // Part n (1 to 3) of a stored telephone number; the third part keeps any further dashes.
    static QString telPart(const QString &tel, int n);
    // Dates: year + "/" + month + "/" + day, slashes always written ("//" when all are empty).
    static QString joinDate(const QString &year, const QString &month, const QString &day);
    // Part n (1 to 3) of a stored date split at "/" (or "-" when the text has one); a text
    // without either is kept whole in the first part.
    static QString datePart(const QString &date, int n);
    // Postal codes: the first three characters, and everything from the fourth on.
    static QString zipFirst(const QString &zip) { return zip.left(3); }
    static QString zipSecond(const QString &zip) { return zip.mid(3); }
};
