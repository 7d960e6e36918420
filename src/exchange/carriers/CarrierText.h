#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// How carrier files hold text: code page 932 limited to JIS X 0208, lengths counted in bytes
// (Yamato) or characters (Sagawa, Japan Post), addresses broken over fixed columns.
namespace CarrierText {

enum class Counting { Bytes, Characters };

// The characters carriers cannot print put as the ones they can (髙→高, 﨑→崎, 𠮷→吉 ...,
// 〜→～, no-break space→space); line breaks and TABs become spaces. Each substitution made is
// added to notices as "髙→高".
QString substitute(const QString &text, QStringList *notices);
// The first character the carrier's code page (JIS X 0208 within code page 932) cannot hold;
// empty when every one can.
QString unprintable(const QString &text);
// Code page 932 bytes of a text that unprintable() passed.
QByteArray encode(const QString &text);

int length(const QString &text, Counting counting);
// Characters dropped from the end until the text fits, then trailing spaces.
QString cut(const QString &text, int max, Counting counting);

// Puts an address into columns of the given sizes: each segment starts a column of its own and
// runs on into the next where it is too long (broken by the rule in the source); where that
// needs more columns than there are, the single text is laid into them continuously. False
// when even that does not fit.
bool pack(const QStringList &segments, const QString &single, const QList<int> &sizes, Counting counting,
          QStringList *columns);

// One CSV line without its terminator: a value quoted only when it holds ',' or '"'.
QString csvLine(const QStringList &fields);

} // namespace CarrierText
