/*
 * Writes a file so that its name keeps the old content until the new content is complete. On Unix,
 * open creates a temporary file in the target's folder, writeData gathers bytes in a buffer, and
 * commit syncs them and then links or renames the file into place; elsewhere a QSaveFile does this
 * work. A failure recorded in m_failed blocks the commit. Only commit publishes: close,
 * cancelWriting and the destructor discard what was written.
 */
#include "base/OutputFile.h"

#include <QRandomGenerator>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kBufferSize = 256 * 1024;

#ifdef Q_OS_UNIX
// A hidden name beside the target for data that needs a name before its rename.
QByteArray temporaryName(const QByteArray &name)
{
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray tail(8, '0');
    for (char &c : tail)
        c = digits[QRandomGenerator::global()->bounded(int(sizeof digits - 1))];
    // Cutting the name to 200 bytes keeps the result at 210 at most, under the usual limit of 255.
    return '.' + name.left(200) + '.' + tail;
}
#endif

} // namespace

OutputFile::OutputFile(const SystemPath &path, QObject *parent) : QIODevice(parent), m_path(path) {}

OutputFile::OutputFile(const SystemPath &path, Links links) : m_path(path), m_links(links) {}

bool OutputFile::replaceOwnFile(const QString &path, const QByteArray &data, QString *error)
{
    OutputFile file(path, Links::Refuse);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

OutputFile::~OutputFile()
{
    // An object that goes away without commit leaves the target as it was.
    cancelWriting();
}

QString OutputFile::reason(int systemError)
{
#ifdef Q_OS_UNIX
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return u"ディスクの空きがありません"_s;
    case EACCES:
    case EPERM:
        return u"書き込む権限がありません"_s;
    case EROFS:
        return u"読み取り専用の場所です"_s;
    case EFBIG:
        return u"ファイルの大きさの上限を超えました"_s;
    case ENOENT:
        return u"フォルダーがありません"_s;
    case ENOTDIR:
        return u"途中の名前がフォルダーではありません"_s;
    case EISDIR:
        return u"フォルダーです"_s;
    case ENAMETOOLONG:
        return u"名前が長すぎます"_s;
    case EIO:
        return u"入出力エラー"_s;
    default:
        return QString::fromLocal8Bit(std::strerror(systemError));
    }
#else
    Q_UNUSED(systemError);
    return u"書き込めません"_s;
#endif
}

QByteArray OutputFile::resolvedLinks(const QByteArray &path)
{
    QByteArray current = path;
#ifdef Q_OS_UNIX
    // The hop limit ends a circle of links; the path reached by then is returned.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(current.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        // Some links, such as those in /proc, report size 0, so 4096 is used instead. The extra
        // byte reveals a cut: a result that fills the whole buffer may be incomplete and is not
        // followed.
        QByteArray target(qsizetype(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(current.constData(), target.data(), size_t(target.size()));
        if (length <= 0 || length >= target.size())
            break;
        target.truncate(length);
        if (target.startsWith('/')) {
            current = target;
        } else {
            // A relative target counts from the link's own folder: "/a/b" pointing to "c" becomes
            // "/a/c".
            const qsizetype slash = current.lastIndexOf('/');
            current = slash < 0 ? target : current.left(slash + 1) + target;
        }
    }
#endif
    return current;
}

bool OutputFile::fail(int systemError)
{
    return fail(reason(systemError));
}

bool OutputFile::fail(const QString &why)
{
    // The first reason is kept; later failures do not overwrite it.
    if (!m_failed)
        setErrorString(why);
    m_failed = true;
    return false;
}

#ifdef Q_OS_UNIX

bool OutputFile::open(OpenMode mode)
{
    // Append and read modes are refused, as is a second open. Truncate is accepted but changes
    // nothing, since the new data starts empty anyway.
    if (isOpen() || (mode & ~(WriteOnly | Unbuffered | Truncate)) != 0 || !(mode & WriteOnly)) {
        setErrorString(u"書き込み専用でしか開けません"_s);
        return false;
    }
    m_failed = false;
    m_synced = false;
    m_end = 0;
    m_buffer.clear();
    const bool follow = m_links == Links::Follow;
    const QByteArray target = follow ? resolvedLinks(m_path.bytes()) : m_path.bytes();
    const qsizetype slash = target.lastIndexOf('/');
    // "x" gives ".", "/x" gives "/", and "/a/x" gives "/a".
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    m_name = target.mid(slash + 1);
    if (m_name.isEmpty() || m_name == "." || m_name == "..") {
        setErrorString(u"ファイル名がありません"_s);
        return false;
    }
    // Later steps name files relative to this descriptor, so temporary file and target stay in one
    // folder even if its path is renamed meanwhile.
    m_folder = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) {
        setErrorString(reason(errno));
        return false;
    }
    struct stat existing;
    // With Refuse, the link itself is examined, so that the S_ISLNK test below can see it.
    m_exists = ::fstatat(m_folder, m_name.constData(), &existing, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
    // A rename needs write permission on the folder only, so the W_OK test is what keeps a
    // write-protected file from being replaced.
    QString refusal;
    if (m_exists && S_ISLNK(existing.st_mode))
        refusal = u"リンクです(リンクを通しては書き込みません)"_s;
    else if (m_exists && S_ISDIR(existing.st_mode))
        refusal = u"同じ名前のフォルダーがあります"_s;
    else if (m_exists && !S_ISREG(existing.st_mode))
        refusal = u"通常のファイルではありません"_s;
    else if (m_exists && ::faccessat(m_folder, m_name.constData(), W_OK, 0) != 0)
        refusal = reason(errno);
    if (!refusal.isEmpty()) {
        release();
        setErrorString(refusal);
        return false;
    }

    const mode_t permissions = m_ownerOnly ? 0600 : m_exists ? (existing.st_mode & 07777) : 0666;
    // The unnamed file is linked in through /proc; without /proc it needs a name of its own.
    if (::access("/proc/self/fd", X_OK) == 0)
        m_fd = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions);
    // Also reached when the file system does not support O_TMPFILE. O_EXCL makes a taken name fail
    // with EEXIST, and another is tried; a different error ends the loop.
    if (m_fd < 0) {
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_tempName = temporaryName(m_name);
            m_fd = ::openat(m_folder, m_tempName.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC,
                            permissions);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        if (m_fd < 0) {
            // errno is saved before release can change it. The name is cleared because the file
            // was not created here, and release would otherwise unlink one belonging to someone
            // else.
            const int error = errno;
            m_tempName.clear();
            release();
            setErrorString(reason(error));
            return false;
        }
    }
    // The umask applies at creation; an existing file's permissions are kept as they were.
    if (m_exists || m_ownerOnly)
        ::fchmod(m_fd, permissions);
    // Unbuffered makes QIODevice pass writes straight to writeData, where m_buffer does the
    // gathering.
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 OutputFile::readData(char *, qint64)
{
    return -1;
}

qint64 OutputFile::writeData(const char *data, qint64 length)
{
    if (m_failed || m_fd < 0)
        return -1;
    m_synced = false;
    m_buffer.append(data, length);
    // The bytes may stay in the buffer for now, so a full disk can show up at a later write, at
    // seek or at sync.
    if (m_buffer.size() >= kBufferSize && !flushBuffer())
        return -1;
    // QIODevice advances pos() only after this method returns, so pos() is still the start of the
    // block. The maximum keeps the size when earlier bytes are overwritten after a seek.
    m_end = qMax(m_end, pos() + length);
    return length;
}

bool OutputFile::flushBuffer()
{
    const char *data = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        // write may take fewer bytes than asked; the loop goes on with the rest and repeats a call
        // that a signal interrupted.
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            m_buffer.clear();
            return fail(errno);
        }
        data += written;
        left -= written;
    }
    m_buffer.clear();
    return true;
}

bool OutputFile::seek(qint64 position)
{
    // Buffered bytes belong at the old position and must go out before lseek moves it.
    if (m_fd < 0 || m_failed || !flushBuffer())
        return false;
    m_synced = false;
    if (::lseek(m_fd, off_t(position), SEEK_SET) < 0)
        return fail(errno);
    return QIODevice::seek(position);
}

qint64 OutputFile::size() const
{
    return m_end;
}

bool OutputFile::publish()
{
    if (m_tempName.isEmpty()) {
        const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(m_fd);
        // linkat never replaces a name, so it serves only where no file was there at open. EEXIST
        // means one has appeared since, and the rename below replaces it.
        if (!m_exists &&
            ::linkat(AT_FDCWD, unnamed.constData(), m_folder, m_name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (!m_exists && errno != EEXIST)
            return fail(errno);
        // A file is there: the data gets a name of its own first, and replaces it by a rename.
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_tempName = temporaryName(m_name);
            if (::linkat(AT_FDCWD, unnamed.constData(), m_folder, m_tempName.constData(),
                         AT_SYMLINK_FOLLOW) == 0)
                break;
            // errno is saved, and the name cleared, since it was not created here and must not be
            // unlinked.
            const int error = errno;
            m_tempName.clear();
            if (error != EEXIST)
                return fail(error);
        }
        if (m_tempName.isEmpty())
            return fail(EEXIST);
    }
    if (::renameat(m_folder, m_tempName.constData(), m_folder, m_name.constData()) != 0)
        return fail(errno);
    // The temporary name is gone after the rename; clearing it leaves release nothing to unlink.
    m_tempName.clear();
    return true;
}

bool OutputFile::sync()
{
    if (m_fd < 0 || m_failed || !flushBuffer())
        return false;
    if (m_synced)
        return true;
    // Runs before publish, so the content has reached the disk before the target name points to
    // it.
    m_synced = ::fdatasync(m_fd) == 0;
    return m_synced || fail(errno);
}

bool OutputFile::commit()
{
    if (!isOpen())
        return false;
    const bool ok = sync() && publish();
    QIODevice::close();
    release();
    return ok;
}

void OutputFile::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // Unlinking needs the folder descriptor, so that one is closed last.
    if (!m_tempName.isEmpty() && m_folder >= 0)
        ::unlinkat(m_folder, m_tempName.constData(), 0);
    m_tempName.clear();
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
    m_buffer.clear();
}

void OutputFile::cancelWriting()
{
    // The base class is named because this class's own close calls cancelWriting and would
    // recurse.
    if (isOpen())
        QIODevice::close();
    release();
}

#else

bool OutputFile::open(OpenMode mode)
{
    m_failed = false;
    m_end = 0;
    m_file = std::make_unique<QSaveFile>(m_path.text());
    if (!m_file->open(mode)) {
        setErrorString(m_file->errorString());
        return false;
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 OutputFile::readData(char *, qint64)
{
    return -1;
}

qint64 OutputFile::writeData(const char *data, qint64 length)
{
    const qint64 written = m_file ? m_file->write(data, length) : -1;
    if (written != length) {
        fail(m_file ? m_file->errorString() : QString());
        return -1;
    }
    m_end = qMax(m_end, pos() + length);
    return written;
}

bool OutputFile::flushBuffer()
{
    return m_file && m_file->flush();
}

bool OutputFile::sync()
{
    // Here the data is only handed to the system; no write to the disk is forced.
    return !m_failed && (flushBuffer() || fail(m_file ? m_file->errorString() : QString()));
}

bool OutputFile::seek(qint64 position)
{
    // Both positions must move together, since writeData computes m_end from this device's pos().
    return m_file && m_file->seek(position) && QIODevice::seek(position);
}

qint64 OutputFile::size() const
{
    return m_end;
}

bool OutputFile::publish()
{
    return m_file->commit() || fail(m_file->errorString());
}

bool OutputFile::commit()
{
    if (!isOpen() || !m_file)
        return false;
    const bool ok = !m_failed && publish();
    QIODevice::close();
    release();
    return ok;
}

void OutputFile::release()
{
    // Destroying a QSaveFile that was not committed discards its temporary file.
    m_file.reset();
}

void OutputFile::cancelWriting()
{
    if (isOpen())
        QIODevice::close();
    if (m_file)
        m_file->cancelWriting();
    release();
}

#endif

QString OutputFile::identity() const
{
#ifdef Q_OS_UNIX
    // Device and inode number together identify the file. Linking and renaming keep the inode, so
    // a text taken before commit also fits the published file; without an open descriptor the
    // result is empty.
    struct stat info;
    if (m_fd >= 0 && ::fstat(m_fd, &info) == 0)
        return u"%1:%2"_s.arg(quint64(info.st_dev)).arg(quint64(info.st_ino));
#endif
    return {};
}

void OutputFile::close()
{
    // A plain close counts as giving up, so an early exit cannot publish half a file.
    cancelWriting();
}
