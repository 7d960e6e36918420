#include "store/DatabaseError.h"

#include "store/SqliteDatabase.h"

#include <QDir>

#include <sqlite3.h>

#include <cerrno>

using namespace Qt::StringLiterals;

DatabaseError::DatabaseError(const QString &path, const QString &detail, int code, int systemError)
    : std::runtime_error((path + u": "_s + detail).toStdString()), m_path(path), m_detail(detail),
      m_code(code), m_systemError(systemError)
{
}

DatabaseError::Kind DatabaseError::kind() const
{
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
    const QString file = QDir::toNativeSeparators(m_path);
    switch (kind()) {
    case Kind::Locked:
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
    case Kind::Other:
        break;
    }
    return u"データベースファイルを読み書きできません。\n%1\n(%2)"_s.arg(file, m_detail);
}
