/*
 * Decides which database the program connects to, a local file or a server, and keeps that choice
 * in a small key=value file in the shared folder. Reading asks the environment variable first and
 * falls back to the file; writing checks the connection text, formats it and replaces the file.
 * Connection texts come in two forms, URI and key/value pairs, and both are scanned for the
 * positions of passwords. Masking for display and the refusal to store a password both rest on
 * that one scan.
 */
#include "settings/DatabaseConnectionSetting.h"

#include "base/AppFolders.h"
#include "base/OutputFile.h"
#include "base/SettingsFileReader.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringView>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr char kEnvironmentVariable[] = "OMBARO_DATABASE";
const QString kModeKey = u"mode"_s;
const QString kConnectionKey = u"connection"_s;
const QString kServerMode = u"server"_s;
const QString kLocalMode = u"local"_s;
const QString kMask = u"****"_s;

// A part of the connection text to be hidden: from, and how many characters.
struct Span
{
    qsizetype from;
    qsizetype length;
};

// Decides which of the two scanners reads the text: whatever lacks one of these exact prefixes is
// treated as key/value pairs.
bool isUri(QStringView connection)
{
    return connection.startsWith(u"postgresql://"_s) || connection.startsWith(u"postgres://"_s);
}

bool isPasswordKey(QStringView key)
{
    return key.compare(u"password"_s, Qt::CaseInsensitive) == 0;
}

// The passwords of a URI, split as libpq does: the credentials end at the first '@' before
// any '/', the password is after their first ':'; query parameters "password=..." up to '&'.
QList<Span> uriPasswords(QStringView uri)
{
    QList<Span> spans;
    // The caller must have checked isUri: without "://" the search gives -1 and the start would be
    // meaningless.
    const qsizetype start = uri.indexOf(u"://"_s) + 3;
    qsizetype at = start;
    while (at < uri.size() && uri[at] != u'@' && uri[at] != u'/')
        ++at;
    if (at < uri.size() && uri[at] == u'@') {
        const qsizetype colon = uri.mid(start, at - start).indexOf(u':');
        // The colon's index is relative to start. For u:pw@h after the scheme, colon is 1 and at
        // is start + 4, so the span begins at start + 2 and is 2 long.
        if (colon >= 0)
            spans.append({start + colon + 1, at - (start + colon + 1)});
    }
    const qsizetype query = uri.indexOf(u'?', start);
    if (query < 0)
        return spans;
    qsizetype from = query + 1;
    // A final '&' leaves from equal to the size; that round sees an empty parameter and adds
    // nothing. The next from is past the size and ends the loop.
    while (from <= uri.size()) {
        qsizetype end = uri.indexOf(u'&', from);
        if (end < 0)
            end = uri.size();
        const QStringView parameter = uri.mid(from, end - from);
        const qsizetype equals = parameter.indexOf(u'=');
        if (equals >= 0) {
            // The key is decoded before it is compared, so pass%77ord is recognised too. The span
            // still counts characters of the text as written.
            const QString key = QUrl::fromPercentEncoding(parameter.left(equals).toUtf8());
            if (isPasswordKey(key))
                spans.append({from + equals + 1, parameter.size() - equals - 1});
        }
        from = end + 1;
    }
    return spans;
}

// One key/value pair of a connection as libpq reads it: whitespace around '=', values in single
// quotes or bare up to whitespace, a backslash escaping the next character.
struct Pair
{
    QString key;
    QString value;       // unquoted, unescaped
    // Masking replaces this whole range, so the quotes go with the value and its escapes need no
    // mapping back.
    qsizetype valueFrom; // the value as written, quotes included
    qsizetype valueEnd;
};

// The pairs of text; false (pairs up to the fault, *faultAt where it starts) on text libpq
// would refuse.
bool splitPairs(QStringView text, QList<Pair> *pairs, qsizetype *faultAt)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipSpaces = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    while (true) {
        skipSpaces();
        if (i >= n)
            return true;
        const qsizetype keyFrom = i;
        while (i < n && text[i] != u'=' && !text[i].isSpace())
            ++i;
        Pair pair;
        pair.key = text.mid(keyFrom, i - keyFrom).toString();
        skipSpaces();
        // A word with no '=' after it is a fault at the word's start: in "host db" the key is
        // host, the next character is d, and faultAt is 0. A '=' with no key before it fails as
        // well.
        if (i >= n || text[i] != u'=' || pair.key.isEmpty()) {
            *faultAt = keyFrom;
            return false;
        }
        ++i;
        // Because spaces after '=' are skipped, an empty bare value takes the following word:
        // "host= port=5" gives host the value "port=5". Only at the end of the text, or as '', is
        // a value empty.
        skipSpaces();
        pair.valueFrom = i;
        if (i < n && text[i] == u'\'') {
            bool closed = false;
            ++i;
            while (i < n && !closed) {
                // A backslash that is the very last character has nothing to escape and is kept as
                // an ordinary character. Inside quotes the value then remains unclosed and is
                // refused below.
                if (text[i] == u'\\' && i + 1 < n) {
                    pair.value += text[i + 1];
                    i += 2;
                } else if (text[i] == u'\'') {
                    ++i;
                    closed = true;
                } else {
                    pair.value += text[i++];
                }
            }
            // The pair is not appended, so the fault starts at the opening quote and takes in the
            // rest of the text.
            if (!closed) {
                *faultAt = pair.valueFrom;
                return false;
            }
        } else {
            while (i < n && !text[i].isSpace()) {
                if (text[i] == u'\\' && i + 1 < n)
                    ++i;
                pair.value += text[i++];
            }
        }
        pair.valueEnd = i;
        pairs->append(pair);
    }
}

// The password values of key/value pairs. Text that libpq would refuse is hidden from the first
// fault on: what follows might be a password we cannot tell apart.
QList<Span> keywordPasswords(QStringView text)
{
    QList<Span> spans;
    QList<Pair> pairs;
    qsizetype faultAt = -1;
    const bool complete = splitPairs(text, &pairs, &faultAt);
    for (const Pair &pair : pairs) {
        if (isPasswordKey(pair.key))
            spans.append({pair.valueFrom, pair.valueEnd - pair.valueFrom});
    }
    // The fault lies after every pair already split, so this span comes last and overlaps none of
    // the others.
    if (!complete)
        spans.append({faultAt, text.size() - faultAt});
    return spans;
}

QList<Span> passwordSpans(QStringView connection)
{
    return isUri(connection) ? uriPasswords(connection) : keywordPasswords(connection);
}

QString invalid(const QString &why)
{
    return u"データベースの接続先の設定を読み込めません(%1)。"_s.arg(why);
}

} // namespace

QString maskedConnection(const QString &connection)
{
    // For example, "host=db password='a b'" becomes "host=db password=****". The mask has a fixed
    // length and so does not tell how long the password is.
    QString masked = connection;
    const QList<Span> spans = passwordSpans(connection);
    // From the end, so earlier positions stay valid.
    for (auto it = spans.crbegin(); it != spans.crend(); ++it)
        masked.replace(it->from, it->length, kMask);
    return masked;
}

// Gives the pairs in their written order, repeated keys included and values unescaped, passwords
// among them. A URI or a faulty text returns false with pairs left empty, as nothing is copied
// before the whole text has been split.
bool splitConnection(const QString &connection, QList<std::pair<QString, QString>> *pairs)
{
    pairs->clear();
    if (isUri(connection))
        return false;
    QList<Pair> split;
    qsizetype faultAt = -1;
    if (!splitPairs(connection, &split, &faultAt))
        return false;
    for (const Pair &pair : split)
        pairs->append({pair.key, pair.value});
    return true;
}

// The reverse of splitConnection for keys that need no quoting, since keys are written as they
// are.
QString joinConnection(const QList<std::pair<QString, QString>> &pairs)
{
    QStringList parts;
    for (const auto &[key, value] : pairs) {
        QString quoted = value;
        // Backslashes are doubled first; the other way round, the backslash put before a quote
        // would itself be doubled. The value it's is written as 'it\'s'.
        quoted.replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s);
        // An empty value has to be quoted, or splitPairs would read the next pair as its value.
        const bool bare = !value.isEmpty() && value == quoted &&
                          std::none_of(value.cbegin(), value.cend(), [](QChar c) { return c.isSpace(); });
        parts.append(key + u'=' + (bare ? value : u'\'' + quoted + u'\''));
    }
    return parts.join(u' ');
}

// Also true for an empty password value, and for key/value text that cannot be split, because its
// unreadable rest counts as a span.
bool connectionHasPassword(const QString &connection)
{
    return !passwordSpans(connection).isEmpty();
}

QString databaseConnectionSettingPath(const AppFolders &folders)
{
    return folders.sharedFolder() + u"/conf/database.conf"_s;
}

bool parseDatabaseConnectionSetting(const QByteArray &bytes, DatabaseConnectionSetting *setting,
                                    QString *error)
{
    *setting = DatabaseConnectionSetting();
    // Lines are collected here and copied to the caller only on success, so after a failure
    // *setting holds the defaults and not half a file.
    DatabaseConnectionSetting read;
    QString mode;
    const QString text = QString::fromUtf8(bytes);
    const QStringList lines = text.split(u'\n');
    for (qsizetype number = 0; number < lines.size(); ++number) {
        QString line = lines[number];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        // Only the first '=' separates, since the connection has its own: "connection=host=db"
        // gives the value "host=db". When a key is repeated, the last line wins.
        const qsizetype equals = trimmed.indexOf(u'=');
        const QString key = equals < 0 ? trimmed : trimmed.left(equals).trimmed();
        const QString value = equals < 0 ? QString() : trimmed.mid(equals + 1).trimmed();
        if (equals < 0 || (key != kModeKey && key != kConnectionKey)) {
            // Only the key is named: a stray line might hold a password.
            if (error)
                *error = invalid(equals < 0 ? u"%1行目"_s.arg(number + 1)
                                            : u"%1行目: 項目 %2 は使えません"_s.arg(number + 1).arg(key));
            return false;
        }
        if (key == kModeKey)
            mode = value;
        else
            read.connection = value;
    }
    if (mode == kServerMode) {
        read.server = true;
    } else if (mode.isEmpty()) {
        // A file holding only a connection means that server.
        read.server = !read.connection.isEmpty();
    } else if (mode != kLocalMode) {
        if (error)
            *error = invalid(u"mode=%1"_s.arg(mode));
        return false;
    }
    // This holds for an explicit mode=server; with no mode line, an empty connection has already
    // meant local.
    if (read.server && read.connection.isEmpty()) {
        if (error)
            *error = invalid(u"サーバーの接続先が空です"_s);
        return false;
    }
    *setting = read;
    return true;
}

// A non-blank variable wins and the file is not opened, so a damaged file goes unnoticed then. The
// word local gives the default setting; any other text is taken as a server connection without
// being checked here.
DatabaseConnectionSetting readDatabaseConnectionSetting(const AppFolders &folders, QString *error)
{
    const QString fromEnvironment = qEnvironmentVariable(kEnvironmentVariable).trimmed();
    if (fromEnvironment == kLocalMode)
        return DatabaseConnectionSetting();
    if (!fromEnvironment.isEmpty())
        return DatabaseConnectionSetting{true, fromEnvironment};
    return readDatabaseConnectionSettingFile(folders, error);
}

// Uses the same trimmed test as readDatabaseConnectionSetting, so it is true exactly when that
// function passes over the file. The value local counts as well.
bool databaseConnectionFromEnvironment()
{
    return !qEnvironmentVariable(kEnvironmentVariable).trimmed().isEmpty();
}

DatabaseConnectionSetting readDatabaseConnectionSettingFile(const AppFolders &folders, QString *error)
{
    DatabaseConnectionSetting setting;
    const QString path = databaseConnectionSettingPath(folders);
    SettingsFileReader::readAndParse(
        path, SettingsFileReader::kSettingsCap, error, [&](const QByteArray &bytes) {
            // The parser's message is caught separately so that the file's path can be put before
            // it. A failed parse leaves the default setting, which is still returned; the caller
            // learns of the failure from error alone.
            QString damaged;
            if (parseDatabaseConnectionSetting(bytes, &setting, &damaged))
                return true;
            if (error)
                *error = u"ファイル %1: %2"_s.arg(QDir::toNativeSeparators(path), damaged);
            return false;
        });
    return setting;
}

QByteArray formatDatabaseConnectionSetting(const DatabaseConnectionSetting &setting)
{
    QString text = u"# データベースの接続先 (local: このパソコンのファイル, server: サーバー)\n"_s;
    text += kModeKey + u'=' + (setting.server ? kServerMode : kLocalMode) + u'\n';
    // The connection is written in local mode too, so the server's text survives a switch to local
    // and back.
    if (!setting.connection.isEmpty())
        text += kConnectionKey + u'=' + setting.connection.trimmed() + u'\n';
    return text.toUtf8();
}

bool writeDatabaseConnectionSetting(const AppFolders &folders, const DatabaseConnectionSetting &setting,
                                    QString *error)
{
    // Trimmed as in formatDatabaseConnectionSetting, so the text checked is the text written.
    const QString connection = setting.connection.trimmed();
    QString refused;
    // The file is read line by line: the part after a line break would be taken as a line of its
    // own and could make the whole file unreadable.
    if (connection.contains(u'\n') || connection.contains(u'\r'))
        refused = u"接続先は1行で書いてください。"_s;
    else if (connectionHasPassword(connection))
        refused = u"パスワードは設定ファイルに書けません(~/.pgpass に書きます)。"_s;
    else if (setting.server && connection.isEmpty())
        refused = u"サーバーの接続先が空です。"_s;
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    const QString path = databaseConnectionSettingPath(folders);
    const QString folder = QFileInfo(path).path();
    // Creates missing parent folders as well, and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = u"フォルダ %1 を作れません。"_s.arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // While the environment variable is set, readDatabaseConnectionSetting keeps returning its
    // value, whatever is stored here.
    return OutputFile::replaceOwnFile(path, formatDatabaseConnectionSetting(setting), error);
}
