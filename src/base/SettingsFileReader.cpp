/*
 * Loads a whole file into memory or refuses it with one Japanese sentence. On Unix read() opens
 * the name first, judges type and size on the open descriptor, then lets readAll() fetch the data
 * and measures the result against the cap again. Elsewhere Qt's file classes check the name before
 * opening it. readStream() does not look at type or declared size, as a pipe has no length to ask
 * for, and depends on the cap applied while reading.
 */
#include "base/SettingsFileReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

QString nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString notRegular(const QString &path)
{
    return u"ファイル %1 は通常のファイルではないため読み込みません。"_s.arg(nativeName(path));
}

QString sizeText(qint64 bytes)
{
    // One decimal below 10 MB, none from there on: 1572864 bytes give "1.5 MB". Kilobytes round
    // up, so a file one byte over a 256 KB cap shows as 257 KB, not as the cap itself.
    if (bytes >= 1 << 20)
        return u"%1 MB"_s.arg(QString::number(double(bytes) / (1 << 20), 'f', bytes >= 10 << 20 ? 0 : 1));
    return u"%1 KB"_s.arg((bytes + 1023) / 1024);
}

// size: the file's size where it is known, else 0.
QString tooLarge(const QString &path, qint64 maxBytes, qint64 size = 0)
{
    // The default size of 0 is not above a cap, so callers without a known size get the shorter
    // sentence.
    if (size > maxBytes)
        return u"ファイル %1 は大きすぎるため読み込みません(大きさ %2、上限 %3)。"_s.arg(
            nativeName(path), sizeText(size), sizeText(maxBytes));
    return u"ファイル %1 は大きすぎるため読み込みません(上限 %2)。"_s.arg(nativeName(path),
                                                                          sizeText(maxBytes));
}

QString unreadable(const QString &path, const QString &reason)
{
    return u"ファイル %1 を読み込めません(%2)。"_s.arg(nativeName(path), reason);
}

#ifdef Q_OS_UNIX
QString errnoText(int code)
{
    switch (code) {
    case EACCES:
    case EPERM:
        return u"読み取る権限がありません"_s;
    case EISDIR:
        return u"フォルダーです"_s;
    case EIO:
        return u"入出力エラー"_s;
    default:
        return QString::fromLocal8Bit(std::strerror(code));
    }
}

// Reads at most maxBytes + 1 bytes, so a file that grows past the cap is still refused.
bool readAll(int fd, qint64 maxBytes, QByteArray *bytes, int *failure)
{
    bytes->clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal interrupted the read before any data came; this is no failure, so the read
            // is repeated.
            if (errno == EINTR)
                continue;
            *failure = errno;
            return false;
        }
        if (got == 0)
            return true;
        bytes->append(buffer, qsizetype(got));
        // Going past the cap still counts as success here; the callers detect it by comparing
        // size() with maxBytes. By then bytes may exceed the cap by up to one buffer.
        if (bytes->size() > maxBytes)
            return true;
    }
}
#endif

} // namespace

SettingsFileReader::Result SettingsFileReader::read(const QString &path, qint64 maxBytes, QByteArray *bytes,
                                                    QString *error)
{
    bytes->clear();
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before its type could
    // be checked. O_NOCTTY keeps a terminal device from becoming the controlling terminal, and
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, because the stat() below may overwrite errno.
        const int code = errno;
        // ENOTDIR means that a folder part of the name is not a folder, so the file cannot exist
        // either. error stays untouched.
        if (code == ENOENT || code == ENOTDIR)
            return Result::Missing;
        // A FIFO without a writer opens fine without blocking; devices that refuse are here.
        struct stat st;
        if (::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode))
            *error = notRegular(path);
        else
            *error = unreadable(path, errnoText(code));
        return Result::Refused;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = notRegular(path);
        return Result::Refused;
    }
    // Refuses before reading anything; a file of exactly maxBytes passes.
    if (st.st_size > maxBytes) {
        ::close(fd);
        *error = tooLarge(path, maxBytes, st.st_size);
        return Result::Refused;
    }
    // Regular files never block; reads stay plain.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int failure = 0;
    const bool ok = readAll(fd, maxBytes, bytes, &failure);
    ::close(fd);
    if (!ok) {
        bytes->clear();
        *error = unreadable(path, errnoText(failure));
        return Result::Refused;
    }
    // The file can have grown since fstat(), or report a size smaller than its content. The
    // partial data is dropped so that a refused file leaves bytes empty.
    if (bytes->size() > maxBytes) {
        bytes->clear();
        *error = tooLarge(path, maxBytes);
        return Result::Refused;
    }
    return Result::Read;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return Result::Missing;
    if (!info.isFile()) {
        *error = notRegular(path);
        return Result::Refused;
    }
    if (info.size() > maxBytes) {
        *error = tooLarge(path, maxBytes, info.size());
        return Result::Refused;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = unreadable(path, file.errorString());
        return Result::Refused;
    }
    *bytes = file.read(maxBytes + 1);
    // One byte more than the cap was requested, which tells a file of exactly maxBytes from a
    // longer one.
    if (bytes->size() > maxBytes) {
        bytes->clear();
        *error = tooLarge(path, maxBytes);
        return Result::Refused;
    }
    return Result::Read;
#endif
}

bool SettingsFileReader::readStream(int fd, const QString &name, qint64 maxBytes, QByteArray *bytes,
                                    QString *error)
{
#ifdef Q_OS_UNIX
    // The descriptor stays open; closing it is left to the caller.
    int failure = 0;
    if (!readAll(fd, maxBytes, bytes, &failure)) {
        *error = unreadable(name, errnoText(failure));
        return false;
    }
#else
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly)) {
        *error = unreadable(name, file.errorString());
        return false;
    }
    *bytes = file.read(maxBytes + 1);
#endif
    if (bytes->size() > maxBytes) {
        bytes->clear();
        *error = tooLarge(name, maxBytes);
        return false;
    }
    return true;
}
