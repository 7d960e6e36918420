#pragma once

#include <QDate>
#include <QString>

// How order files write numbers, dates and codes, read the same way for every marketplace.
namespace OrderText {
// Full-width ASCII (U+FF01 to U+FF5E) and the ideographic space made ASCII.
QString fold(const QString &text);
// A telephone as digits: everything but digits dropped, "+81" made "0", an Excel guard "'"
// ignored.
QString phoneDigits(const QString &text);
// The digits of a postal code.
QString zipDigits(const QString &text);
// An amount in yen: "," "円" "¥" and blanks ignored. False in *ok for anything else.
qint64 amount(const QString &text, bool *ok = nullptr);
// A date as YYYY-MM-DD, YYYY/M/D, YYYYMMDD or YYYY年M月D日, each with an optional weekday "(金)"
// after it, or an ISO 8601 timestamp (its date in Japan time). Invalid for anything else.
QDate date(const QString &text);
// The hour of an ISO 8601 timestamp in Japan time; -1 when the text is none.
int hourInJapan(const QString &text);
} // namespace OrderText
