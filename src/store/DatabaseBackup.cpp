#include "store/DatabaseBackup.h"

#include "base/OutputFile.h"
#include "store/DataStore.h"
#include "store/DatabaseCheck.h"
#include "store/SqliteDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kAddressFile = DataStore::addressFileName();
const QString kMembersFile = DataStore::membersFileName();
// In the database folder while a restore changes the live files: the names of the checked copies
// of the backup and of the spare copies of the live files. Removing it is the moment the restore
// is done.
const QString kRestoreJournal = u".restore-in-progress"_s;
// Each lock wait inside SQLite is short; the copy loop waits for the whole timeout.
constexpr int kStepWaitMs = 50;

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

DatabaseBackup::Result outcome(DatabaseBackup::Outcome kind, const QString &message)
{
    return {kind, message};
}

DatabaseCheck::File fileKind(const QString &fileName)
{
    return fileName == kAddressFile ? DatabaseCheck::File::Address : DatabaseCheck::File::Members;
}

// What a copy writes into: a live database keeps its journal, so a crash mid-copy leaves it as it
// was; a new file under a temporary name needs none (it only takes its name when complete).
enum class Target { Live, NewFile };

// Copies the database at sourcePath over the database at targetPath with SQLite's online
// backup. The source is read as of its last committed transaction; the target is replaced in one
// transaction of its own, so a reader of it sees the old or the new content, nothing between.
// A failed copy leaves the target as it was. livePath is the file a busy message names: the one
// other programs use.
DatabaseBackup::Result onlineCopy(const QString &sourcePath, const QString &targetPath, Target kind,
                                  const QString &livePath, int busyTimeoutMs)
{
    try {
        SqliteDatabase source(sourcePath, SqliteDatabase::Mode::ReadOnly);
        SqliteDatabase target(targetPath);
        if (kind != Target::Live)
            target.exec(u"PRAGMA journal_mode = OFF"_s);
        sqlite3_busy_timeout(source.handle(), kStepWaitMs);
        sqlite3_busy_timeout(target.handle(), kStepWaitMs);
        sqlite3_backup *copy = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
        if (!copy)
            target.fail(u"backup"_s);
        const QDeadlineTimer deadline(busyTimeoutMs);
        int rc = SQLITE_OK;
        do {
            rc = sqlite3_backup_step(copy, -1);
            if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && !deadline.hasExpired())
                sqlite3_sleep(kStepWaitMs);
        } while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && !deadline.hasExpired());
        const bool busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
        sqlite3_backup_finish(copy);
        if (busy) {
            return outcome(DatabaseBackup::Outcome::Busy,
                           u"データベースが他のプログラムで使用中のため、コピーできません。"
                           u"しばらくしてからもう一度実行してください。\n%1"_s.arg(nativePath(livePath)));
        }
        if (rc != SQLITE_DONE) {
            // A full disk or a file without write permission is said as such.
            const DatabaseError failure(targetPath, QString::fromUtf8(sqlite3_errstr(rc)), rc,
                                        sqlite3_system_errno(target.handle()));
            return outcome(DatabaseBackup::Outcome::Failed,
                           failure.kind() != DatabaseError::Kind::Other
                               ? failure.message()
                               : u"データベースファイルをコピーできません。\n%1\n(%2)"_s.arg(
                                     nativePath(targetPath), failure.detail()));
        }
    } catch (const DatabaseError &e) {
        return outcome(DatabaseBackup::Outcome::Failed, e.message());
    }
    return outcome(DatabaseBackup::Outcome::Done, QString());
}

// A free name for a temporary copy beside its final place (the same folder, so the rename at
// the end is a rename and not another copy). The name carries this process's id, so leftovers
// of a killed run are told from the copies of a run still going (removeLeftovers). The empty
// file it leaves is a valid empty database. Otherwise reason says why, in Japanese (no
// permission, disk full ...).
bool reserveName(const QString &folder, const QString &fileName, QTemporaryFile *file, QString *reason)
{
    file->setFileTemplate(QDir(folder).filePath(u"."_s + fileName + u".%1.XXXXXX"_s.arg(::getpid())));
    errno = 0;
    if (!file->open()) {
        // The system's error of the failed create, where it is known.
        const int error = errno;
        *reason = error != 0 ? OutputFile::reason(error) : file->errorString();
        return false;
    }
    file->close();
    return true;
}

// Removes the temporary copies (reserveName) that processes no longer running left in folder.
void removeLeftovers(const QString &folder)
{
    static const QRegularExpression name(
        u"^\\.(?:%1|%2)(?:\\.(?:undo|new))?\\.(\\d+)\\.[A-Za-z0-9]{6}$"_s.arg(
            QRegularExpression::escape(kAddressFile), QRegularExpression::escape(kMembersFile)));
    const QDir dir(folder);
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch())
            continue;
        const pid_t pid = pid_t(match.captured(1).toLongLong());
        if (pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
            QFile::remove(dir.filePath(entry));
    }
}

bool sameFolder(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat one, other;
    return ::stat(QFile::encodeName(a).constData(), &one) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

// The permissions of the live file for its copy (the temporary name was made private).
void takePermissions(const QString &from, const QString &to)
{
    struct stat info;
    if (::stat(QFile::encodeName(from).constData(), &info) == 0)
        ::chmod(QFile::encodeName(to).constData(), info.st_mode & 07777);
}

// The database folder locked against a second restore or recovery while this one changes files.
class FolderLock
{
public:
    explicit FolderLock(const QString &folder, bool wait)
    {
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        m_locked = m_fd >= 0 && ::flock(m_fd, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0;
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    bool locked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

// A new file's name and data, flushed to the disk with its folder before it is relied upon.
bool writeDurably(const QString &path, const QByteArray &data)
{
    OutputFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return false;
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

// The journal of a restore: file name (in the database folder) -> the copy to put in its place
// when finishing, and the spare copy to put back when undoing.
struct RestoreJournal
{
    QStringList newCopies;   // the checked copies of the backup, in fileNames() order
    QStringList spareCopies; // the live files as they were, in fileNames() order

    QByteArray text() const
    {
        return (u"new "_s + newCopies.join(u' ') + u"\nspare "_s + spareCopies.join(u' ') + u'\n').toUtf8();
    }
    static bool parse(const QByteArray &text, RestoreJournal *journal)
    {
        const QStringList lines = QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
        if (lines.size() != 2 || !lines.at(0).startsWith(u"new "_s) || !lines.at(1).startsWith(u"spare "_s))
            return false;
        journal->newCopies = lines.at(0).mid(4).split(u' ', Qt::SkipEmptyParts);
        journal->spareCopies = lines.at(1).mid(6).split(u' ', Qt::SkipEmptyParts);
        const auto plain = [](const QStringList &names) {
            if (names.size() != 2)
                return false;
            for (const QString &n : names) {
                if (!n.startsWith(u'.') || n.contains(u'/') || n == u".."_s)
                    return false;
            }
            return true;
        };
        return plain(journal->newCopies) && plain(journal->spareCopies);
    }
};

// Copies each of the first count copies (all when count < 0) over its live file. The message of
// the first failure; done (when given) counts the files replaced.
DatabaseBackup::Result copyOverLive(const QString &databaseFolder, const QStringList &copies,
                                    int busyTimeoutMs, int count = -1, int *done = nullptr)
{
    const QStringList names = DatabaseBackup::fileNames();
    if (done)
        *done = 0;
    for (int i = 0; i < names.size() && (count < 0 || i < count); ++i) {
        const QString livePath = QDir(databaseFolder).filePath(names.at(i));
        const DatabaseBackup::Result step = onlineCopy(QDir(databaseFolder).filePath(copies.at(i)), livePath,
                                                       Target::Live, livePath, busyTimeoutMs);
        if (!step.ok())
            return step;
        if (done)
            ++*done;
    }
    return outcome(DatabaseBackup::Outcome::Done, QString());
}

void removeCopies(const QString &databaseFolder, const RestoreJournal &journal)
{
    for (const QString &copy : journal.newCopies + journal.spareCopies)
        QFile::remove(QDir(databaseFolder).filePath(copy));
}

// The checks --check makes of a live file, made of a copy: an intact database with the tables
// and columns the program uses.
DatabaseBackup::Result checkFile(const QString &path, const QString &name)
{
    try {
        {
            SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
            const QString check = db.scalar(u"PRAGMA quick_check"_s);
            if (check != u"ok"_s)
                return outcome(DatabaseBackup::Outcome::NotABackup,
                               u"バックアップのデータベースファイルが壊れています。\n%1\n(%2)"_s.arg(
                                   nativePath(path), check));
        }
        const QStringList missing = DatabaseCheck::missingSchema(path, fileKind(name), true);
        if (!missing.isEmpty())
            return outcome(
                DatabaseBackup::Outcome::NotABackup,
                u"バックアップのデータベースファイルに必要な表または列がありません(%1)。\n%2"_s.arg(
                    missing.join(u", "_s), nativePath(path)));
    } catch (const DatabaseError &e) {
        return outcome(DatabaseBackup::Outcome::NotABackup,
                       u"バックアップのファイルがデータベースではないか、壊れています。\n%1\n(%2)"_s.arg(
                           nativePath(path), e.detail()));
    }
    return outcome(DatabaseBackup::Outcome::Done, QString());
}

} // namespace

QStringList DatabaseBackup::fileNames()
{
    return {kAddressFile, kMembersFile};
}

QString DatabaseBackup::serverDataMessage()
{
    return u"このパソコンはデータベースサーバーのデータを使っています。サーバーのデータのバックアップと"
           u"リストアは、PostgreSQL の pg_dump と pg_restore で行ってください。"_s;
}

QString DatabaseBackup::restoreQuestion()
{
    return u"バックアップファイルで上書きします。現在のデータは上書きされます。\n実行してもよろしいですか？"_s;
}

DatabaseBackup::Result DatabaseBackup::backup(const QString &databaseFolder, const QString &targetFolder,
                                              int busyTimeoutMs)
{
    const QFileInfo folder(targetFolder);
    if (targetFolder.isEmpty() || !folder.isDir())
        return outcome(Outcome::FolderMissing,
                       u"保存先フォルダが見つかりません。\n%1"_s.arg(nativePath(targetFolder)));
    // Both places are checked before anything is written: an earlier backup stays whole.
    for (const QString &name : fileNames()) {
        const QString target = QDir(targetFolder).filePath(name);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            return outcome(Outcome::BackupExists,
                           u"保存先に同じ名前のファイルがあります。バックアップは上書きしません。\n%1"_s.arg(
                               nativePath(target)));
        const QString source = QDir(databaseFolder).filePath(name);
        if (!QFileInfo(source).isFile())
            return outcome(Outcome::Failed,
                           u"データベースファイルが見つかりません。\n%1"_s.arg(nativePath(source)));
    }

    removeLeftovers(targetFolder);
    QTemporaryFile copies[2];
    const QStringList names = fileNames();
    for (int i = 0; i < names.size(); ++i) {
        QString reason;
        if (!reserveName(targetFolder, names.at(i), &copies[i], &reason))
            return outcome(Outcome::Failed, u"保存先フォルダに書き込めません。\n%1\n(%2)"_s.arg(
                                                nativePath(targetFolder), reason));
        const QString source = QDir(databaseFolder).filePath(names.at(i));
        const Result copied =
            onlineCopy(source, copies[i].fileName(), Target::NewFile, source, busyTimeoutMs);
        if (!copied.ok())
            return copied;
        takePermissions(source, copies[i].fileName());
    }
    // Both copies are complete: only now do they take their names. Renaming never replaces a
    // file, so a backup that appeared meanwhile is not touched either.
    QStringList placed;
    for (int i = 0; i < names.size(); ++i) {
        const QString target = QDir(targetFolder).filePath(names.at(i));
        if (!QFile::rename(copies[i].fileName(), target)) {
            for (const QString &done : placed)
                QFile::remove(done);
            return outcome(Outcome::Failed,
                           u"バックアップファイルを作成できません。\n%1"_s.arg(nativePath(target)));
        }
        copies[i].setAutoRemove(false);
        placed.append(target);
    }
    return outcome(Outcome::Done, u"バックアップしました。"_s);
}

DatabaseBackup::Result DatabaseBackup::checkBackup(const QString &backupFolder)
{
    if (backupFolder.isEmpty() || !QFileInfo(backupFolder).isDir())
        return outcome(Outcome::FolderMissing,
                       u"バックアップのフォルダが見つかりません。\n%1"_s.arg(nativePath(backupFolder)));
    for (const QString &name : fileNames()) {
        const QString path = QDir(backupFolder).filePath(name);
        if (!QFileInfo(path).isFile())
            return outcome(Outcome::NotABackup,
                           u"データベースファイルが見つかりません。\n%1"_s.arg(nativePath(path)));
    }
    for (const QString &name : fileNames()) {
        const Result checked = checkFile(QDir(backupFolder).filePath(name), name);
        if (!checked.ok())
            return checked;
    }
    return outcome(Outcome::Done, QString());
}

DatabaseBackup::Result DatabaseBackup::restore(const QString &backupFolder, const QString &databaseFolder,
                                               int busyTimeoutMs, const std::function<void(int)> &progress)
{
    if (sameFolder(backupFolder, databaseFolder))
        return outcome(Outcome::NotABackup, u"データフォルダそのものからはリストアできません。\n%1"_s.arg(
                                                nativePath(backupFolder)));
    for (const QString &name : fileNames()) {
        const QString saved = QDir(backupFolder).filePath(name);
        if (sameFile(saved, QDir(databaseFolder).filePath(name)))
            return outcome(Outcome::NotABackup,
                           u"バックアップのファイルが現在のデータベースファイルそのもの(リンク)です。"
                           u"リストアできません。\n%1"_s.arg(nativePath(saved)));
    }
    const Result checked = checkBackup(backupFolder);
    if (!checked.ok())
        return checked;

    const FolderLock lock(databaseFolder, true);
    removeLeftovers(databaseFolder);
    const auto cannotWrite = [&](const QString &reason) {
        return outcome(Outcome::Failed, u"データフォルダに書き込めません。\n%1\n(%2)"_s.arg(
                                            nativePath(databaseFolder), reason));
    };
    // Everything the restore needs lies in the database folder before a live file changes: the
    // backup's files, copied and checked again as copied, and spare copies of the live files.
    const QStringList names = fileNames();
    QTemporaryFile newCopies[2];
    QTemporaryFile spareCopies[2];
    RestoreJournal journal;
    for (int i = 0; i < names.size(); ++i) {
        const QString livePath = QDir(databaseFolder).filePath(names.at(i));
        QString reason;
        if (!reserveName(databaseFolder, names.at(i) + u".new"_s, &newCopies[i], &reason) ||
            !reserveName(databaseFolder, names.at(i) + u".undo"_s, &spareCopies[i], &reason))
            return cannotWrite(reason);
        const QString saved = QDir(backupFolder).filePath(names.at(i));
        Result step = onlineCopy(saved, newCopies[i].fileName(), Target::NewFile, saved, busyTimeoutMs);
        if (step.ok())
            step = checkFile(newCopies[i].fileName(), names.at(i));
        if (step.ok())
            step = onlineCopy(livePath, spareCopies[i].fileName(), Target::NewFile, livePath, busyTimeoutMs);
        if (!step.ok()) {
            step.message.replace(nativePath(newCopies[i].fileName()), nativePath(saved));
            return step;
        }
        journal.newCopies.append(QFileInfo(newCopies[i].fileName()).fileName());
        journal.spareCopies.append(QFileInfo(spareCopies[i].fileName()).fileName());
        if (progress)
            progress(i);
    }
    const QString journalPath = QDir(databaseFolder).filePath(kRestoreJournal);
    if (!writeDurably(journalPath, journal.text()))
        return cannotWrite(u"%1"_s.arg(kRestoreJournal));
    if (progress)
        progress(2);
    // From here on an interrupted restore is finished or undone by the next start (recover).
    int replaced = 0;
    Result step = copyOverLive(databaseFolder, journal.newCopies, busyTimeoutMs, -1, &replaced);
    if (progress)
        progress(3);
    if (!step.ok()) {
        // A copy that failed left its live file as it was: only those before it go back.
        const Result back = copyOverLive(databaseFolder, journal.spareCopies, busyTimeoutMs, replaced);
        if (!back.ok()) {
            // Keep the journal and the copies: the next start puts the files back.
            for (QTemporaryFile &copy : newCopies)
                copy.setAutoRemove(false);
            for (QTemporaryFile &copy : spareCopies)
                copy.setAutoRemove(false);
            step.message += u"\n元のデータに戻せませんでした。次の起動時に元に戻します。"_s;
            return step;
        }
    }
    QFile::remove(journalPath);
    if (!step.ok())
        return step;
    return outcome(Outcome::Done, u"リストアしました。"_s);
}

QString DatabaseBackup::recover(const QString &databaseFolder)
{
    const FolderLock lock(databaseFolder, false);
    if (!lock.locked())
        return {}; // a restore is going on now, or the folder cannot be read
    const QString journalPath = QDir(databaseFolder).filePath(kRestoreJournal);
    QString said;
    QFile file(journalPath);
    if (QFileInfo(journalPath).isFile() && file.open(QIODevice::ReadOnly)) {
        RestoreJournal journal;
        const bool known = file.size() < 4096 && RestoreJournal::parse(file.read(4096), &journal);
        file.close();
        bool finishable = known;
        bool undoable = known;
        for (int i = 0; known && i < 2; ++i) {
            finishable =
                finishable && QFileInfo(QDir(databaseFolder).filePath(journal.newCopies.at(i))).isFile();
            undoable =
                undoable && QFileInfo(QDir(databaseFolder).filePath(journal.spareCopies.at(i))).isFile();
        }
        if (finishable && copyOverLive(databaseFolder, journal.newCopies, kBusyTimeoutMs).ok()) {
            said = u"前回のリストアが途中で止まっていたため、リストアを最後まで行いました。"_s;
        } else if (undoable && copyOverLive(databaseFolder, journal.spareCopies, kBusyTimeoutMs).ok()) {
            said = u"前回のリストアが途中で止まっていたため、リストアを取り消して元のデータに戻しました。"_s;
        } else {
            return u"前回のリストアが途中で止まっています。データベースファイルを元に戻せませんでした。\n%1"_s
                .arg(nativePath(journalPath));
        }
        QFile::remove(journalPath);
        removeCopies(databaseFolder, journal);
    }
    removeLeftovers(databaseFolder);
    return said;
}