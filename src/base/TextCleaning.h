#pragma once

#include <QByteArrayView>
#include <QString>

// Characters that never belong in a stored value: control characters that a terminal would act
// on (escape sequences), that XML forbids, or that are no characters at all (U+FFFE, U+FFFF,
// a half of a surrogate pair without its other half).

// The value without control characters (C0 and C1, DEL) and non-characters: a tab, a line feed
// or a carriage return becomes a space (a CR LF pair one space), everything else is dropped. For
// every value taken in from outside (an imported CSV value, a pasted mail).
QString WithoutControlCharacters(const QString &text);
// The text with every character XML 1.0 cannot hold dropped (tab, line feed and carriage return
// stay). For every text written into an XML document.
QString XmlCharactersOnly(const QString &text);
// The same check on UTF-8 bytes: true when every character may stand in an XML document (so
// the bytes can be written as they are).
bool IsXmlSafeUtf8(QByteArrayView utf8);
// A message as one line for a terminal or a status bar: each line break (CR LF, LF or CR) a
// space, the ends trimmed.
QString OneLine(QString text);
