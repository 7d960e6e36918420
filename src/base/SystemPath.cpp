/*
 * Converts between the stored bytes of a file name and its text. Decoding can lose bytes, so
 * isText() encodes the text again and compares.
 */
#include "base/SystemPath.h"

#include <QDir>
#include <QFile>

SystemPath::SystemPath(const QString &text) : m_bytes(QFile::encodeName(text)) {}

SystemPath SystemPath::fromBytes(const QByteArray &bytes)
{
    // Bypasses the encoding constructor, so the bytes are kept unchanged even where they do not
    // decode.
    SystemPath path;
    path.m_bytes = bytes;
    return path;
}

QString SystemPath::text() const
{
    return QFile::decodeName(m_bytes);
}

QString SystemPath::shown() const
{
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath(text()));
}

bool SystemPath::isText() const
{
    return QFile::encodeName(text()) == m_bytes;
}
