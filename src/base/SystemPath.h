#pragma once

#include <QByteArray>
#include <QString>

// A file name exactly as the system spells it. On Unix a name is a string of bytes that need not
// be valid UTF-8 (a file copied from an old Japanese system may carry EUC-JP or Shift_JIS bytes);
// a QString cannot carry such bytes, so a name the user gave is kept as bytes and only shown as
// text (an undecodable byte shown as U+FFFD).
class SystemPath
{
public:
    SystemPath() = default;
    // A name the program itself made or a dialog gave, encoded as the system encodes names.
    // Not explicit: every text name of the program is a path as well.
    SystemPath(const QString &text);
    static SystemPath fromBytes(const QByteArray &bytes);

    const QByteArray &bytes() const { return m_bytes; }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    // The name as text, for messages and for Qt calls where the name is known to be text.
    QString text() const;
    // The absolute name with native separators, as messages show it.
    QString shown() const;
    // Whether text() names the same file as the bytes (Qt's own file classes may be used).
    bool isText() const;

    bool operator==(const SystemPath &other) const { return m_bytes == other.m_bytes; }
    bool operator!=(const SystemPath &other) const { return m_bytes != other.m_bytes; }

private:
    QByteArray m_bytes;
};
