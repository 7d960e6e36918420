/*
 * Turns a failure of SQLite or of a database server into a kind, and that into the text the user
 * sees. A SQLite error is made by the constructor, and kind() works its kind out from the result
 * code on each call; a server error comes from server(), which fixes the kind at creation. The
 * m_server flag decides which of the two paths kind() and message() take.
 */
#include "store/DatabaseError.h"

#include "store/PostgresDatabase.h"
#include "store/SqliteDatabase.h"

#include <QDir>

#include <sqlite3.h>

#include <cerrno>

using namespace Qt::StringLiterals;

// what() becomes "path: detail" in UTF-8, separate from the Japanese text of message().
DatabaseError::DatabaseError(const QString &path, const QString &detail, int code, int systemError)
    : std::runtime_error((path + u": "_s + detail).toStdString()), m_path(path), m_detail(detail),
      m_code(code), m_systemError(systemError)
{
}

DatabaseError DatabaseError::server(const QString &where, const QString &detail, Kind kind)
{
    DatabaseError error(where, detail);
    error.m_server = true;
    error.m_serverKind = kind;
    return error;
}

DatabaseError::Kind DatabaseError::kind() const
{
    if (m_server)
        return m_serverKind;
    // The low byte of an extended code is the primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xFF is 5, SQLITE_BUSY.
    switch (m_code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Kind::Locked;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Kind::Permission;
    case SQLITE_FULL:
        return Kind::DiskFull;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Kind::Damaged;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        // These two codes do not tell why the file failed, so errno decides; a value of 0 ends in
        // Other.
        if (m_systemError == EACCES || m_systemError == EPERM || m_systemError == EROFS)
            return Kind::Permission;
        if (m_systemError == ENOSPC)
            return Kind::DiskFull;
        return Kind::Other;
    default:
        return Kind::Other;
    }
}

QString DatabaseError::message() const
{
    if (m_server)
        return serverMessage();
    const QString file = QDir::toNativeSeparators(m_path);
    switch (kind()) {
    case Kind::Locked:
        // The number goes in first on its own; file and detail then go in together, so a %1 inside
        // a path is not taken for a placeholder.
        return u"データベースファイルが他のプログラムに使われているため、%1秒待っても使えませんでした。\n%2\n(%3)"_s
            .arg(SqliteDatabase::kBusyTimeoutMs / 1000)
            .arg(file, m_detail);
    case Kind::Permission:
        return u"データベースファイルを読み書きする権限がありません。\n%1\n(%2)"_s.arg(file, m_detail);
    case Kind::DiskFull:
        return u"ディスクの空きが足りないため、データベースファイルに書き込めません。\n%1\n(%2)"_s.arg(
            file, m_detail);
    case Kind::Damaged:
        return u"データベースファイルが壊れているか、データベースではありません。\n%1\n(%2)"_s.arg(file,
                                                                                                   m_detail);
    case Kind::Unreachable:
    case Kind::Other:
        break;
    }
    return u"データベースファイルを読み書きできません。\n%1\n(%2)"_s.arg(file, m_detail);
}

QString DatabaseError::serverMessage() const
{
    switch (kind()) {
    case Kind::Unreachable:
        return u"データベースサーバーに接続できません。ネットワークとサーバーを確認してください。\n%1\n(%2)"_s
            .arg(m_path, m_detail);
    case Kind::Locked:
        return u"データベースサーバーのデータが他のパソコンに使われているため、%1秒待っても使えませんでした。\n%2\n(%3)"_s
            .arg(PostgresDatabase::kLockTimeoutMs / 1000)
            .arg(m_path, m_detail);
    case Kind::Permission:
        return u"データベースサーバーのデータを読み書きする権限がありません。\n%1\n(%2)"_s.arg(m_path,
                                                                                               m_detail);
    case Kind::DiskFull:
        return u"データベースサーバーのディスクの空きが足りません。\n%1\n(%2)"_s.arg(m_path, m_detail);
    case Kind::Damaged:
    case Kind::Other:
        break;
    }
    return u"データベースサーバーのデータを読み書きできません。\n%1\n(%2)"_s.arg(m_path, m_detail);
}
