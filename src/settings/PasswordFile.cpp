/*
 * Puts one connection's password into the libpq password file. forConnection() turns connection
 * values into the host, port, database and user to search for; store() checks them, reads the
 * present file, passes its bytes to withPassword() and commits the result. withPassword() touches
 * no file itself: it compares lines in unescaped form and escapes the fields of the new line.
 */
#include "settings/PasswordFile.h"

#include "base/OutputFile.h"
#include "base/SettingsFileReader.h"

#include <QDir>
#include <QList>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QString kLocalHost = u"localhost"_s;
const QString kDefaultPort = u"5432"_s;

QString escaped(QString field)
{
    // Backslashes are doubled first; in the other order the backslash set before a colon would be
    // doubled too. The field a:b\c becomes a\:b\\c.
    return field.replace(u'\\', u"\\\\"_s).replace(u':', u"\\:"_s);
}

// The first four fields of a line, unescaped; false for a comment or a line of fewer fields.
bool splitLine(const QString &line, QStringList *fields)
{
    fields->clear();
    if (line.startsWith(u'#'))
        return false;
    QString field;
    // Stops at the fourth unescaped colon, so the password is never looked at.
    for (qsizetype i = 0; i < line.size() && fields->size() < 4; ++i) {
        // A backslash at the very end of the line has nothing to escape and is kept as a character
        // of its own.
        if (line[i] == u'\\' && i + 1 < line.size()) {
            field += line[++i];
        } else if (line[i] == u':') {
            fields->append(field);
            field.clear();
        } else {
            field += line[i];
        }
    }
    return fields->size() == 4;
}

bool matches(const QString &pattern, const QString &value)
{
    return pattern == u"*"_s || pattern == value;
}

} // namespace

PasswordFileEntry PasswordFileEntry::forConnection(const QString &host, const QString &port,
                                                   const QString &database, const QString &user)
{
    PasswordFileEntry entry;
    entry.host = host.isEmpty() || host.startsWith(u'/') ? kLocalHost : host;
    entry.port = port.isEmpty() ? kDefaultPort : port;
    entry.user = user;
    // No database means the one named like the user: user "shop" alone gives localhost, 5432,
    // shop, shop.
    entry.database = database.isEmpty() ? user : database;
    return entry;
}

QString PasswordFile::path()
{
    const QString named = qEnvironmentVariable("PGPASSFILE");
    return named.isEmpty() ? QDir::homePath() + u"/.pgpass"_s : named;
}

QByteArray PasswordFile::withPassword(const QByteArray &file, const PasswordFileEntry &entry,
                                      const QString &password)
{
    const QString newLine = QStringList{escaped(entry.host), escaped(entry.port), escaped(entry.database),
                                        escaped(entry.user), escaped(password)}
                                .join(u':');
    QStringList lines = QString::fromUtf8(file).split(u'\n');
    // The final line break leaves an empty last piece; without this each rewrite would add a blank
    // line. An empty file ends up with no lines at all.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    QStringList kept;
    qsizetype firstMatch = -1;
    for (const QString &line : std::as_const(lines)) {
        QString bare = line;
        // Only the compared copy loses its CR; a kept line is written back with it.
        if (bare.endsWith(u'\r'))
            bare.chop(1);
        QStringList fields;
        if (splitLine(bare, &fields)) {
            const bool same = fields == QStringList{entry.host, entry.port, entry.database, entry.user};
            const bool covers = matches(fields[0], entry.host) && matches(fields[1], entry.port) &&
                                matches(fields[2], entry.database) && matches(fields[3], entry.user);
            // The position counts kept lines and is taken before an exact match is dropped. With
            // "*:*:*:shop:a" followed by the entry's own line, it is 0, the own line goes, and the
            // new one lands above the wildcard.
            if (covers && firstMatch < 0)
                firstMatch = kept.size();
            if (same)
                continue;
        }
        kept.append(line);
    }
    kept.insert(firstMatch < 0 ? kept.size() : firstMatch, newLine);
    return (kept.join(u'\n') + u'\n').toUtf8();
}

bool PasswordFile::store(const QString &path, const PasswordFileEntry &entry, const QString &password,
                         QString *error)
{
    for (const QString &value : {entry.host, entry.port, entry.database, entry.user, password}) {
        if (value.contains(u'\n') || value.contains(u'\r')) {
            if (error)
                *error = u"パスワードなどに改行は使えません。"_s;
            return false;
        }
    }
    QByteArray existing;
    QString refused;
    // Going on after a refusal would replace the user's file with one holding just the new line.
    if (SettingsFileReader::read(path, SettingsFileReader::kSettingsCap, &existing, &refused) ==
        SettingsFileReader::Result::Refused) {
        if (error)
            *error = refused;
        return false;
    }
    OutputFile file(path, OutputFile::Links::Follow);
    file.setOwnerOnly(true);
    const QByteArray data = withPassword(existing, entry, password);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = u"パスワードファイル %1 に書き込めません(%2)。"_s.arg(QDir::toNativeSeparators(path),
                                                                           file.errorString());
        return false;
    }
    return true;
}
