#pragma once

#include <QString>
#include <QVarLengthArray>

// Field splitters for the system's record formats. Field numbers are 1-based; a field that
// does not exist reads as an empty text. The splitters differ on purpose in their edge cases:
// callers rely on exactly these results.

// ';'-separated records (layout lines, query result lines).
QString SplitField(const QString &text, int n);
// Every field of a ';'-separated record as a view into it, as QString::split(';') keeps them
// ("a;b;" gives "a", "b" and ""), without copying one: layout records are read this way for
// every item of every slip.
using FieldViews = QVarLengthArray<QStringView, 32>;
FieldViews SplitFieldViews(QStringView text);
// True when text is n spelled as QString::number spells it ("6", not "06" or "+6").
bool SpellsNumber(QStringView text, qint64 n);
// ','-separated hand-over lines: the text after the last comma is never returned, and a field
// number past the end repeats the last field that is followed by a comma.
QString SplitComma(const QString &text, int n);
// '-'-separated telephone numbers and postal codes.
QString SplitDash(const QString &text, int n);
// Dates with '-' (preferred when present) or '/'; a text with neither gives empty fields.
QString SplitDate(const QString &text, int n);
// Any one-character separator. A field number of 0 or less gives the last field.
QString SplitBy(const QString &text, const QString &separator, int n);
// Removes every carriage return and then every line feed.
QString StripNewlines(const QString &text);
