#include "exchange/DatabaseBackup.h"

#include "base/OutputFile.h"
#include "store/SqliteDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

const QString kAddressFile = u"addressXe2.db3"_s;
const QString kMembersFile = u"membersXe2.db3"_s;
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

// The tables a backup file must hold to be restored in place of the live file.
QStringList requiredTables(const QString &fileName)
{
    if (fileName == kAddressFile)
        return {u"address"_s, u"company"_s};
    return {u"sender"_s, u"memberitem"_s, u"items"_s};
}

// What a copy writes into: a live database keeps its journal, so a crash mid-copy leaves it as it
// was; a new file under a temporary name needs none (it only takes its name when complete), and
// the restore's own spare copy of the address book need not even reach the disk.
enum class Target { Live, NewFile, Spare };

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
        if (kind == Target::Spare)
            target.exec(u"PRAGMA synchronous = OFF"_s);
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
// the end is a rename and not another copy). The empty file it leaves is a valid empty database.
// Otherwise reason says why, in Japanese (no permission, disk full ...).
bool reserveName(const QString &folder, const QString &fileName, QTemporaryFile *file, QString *reason)
{
    file->setFileTemplate(QDir(folder).filePath(u"."_s + fileName + u".XXXXXX"_s));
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

bool sameFolder(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

QStringList DatabaseBackup::fileNames()
{
    return {kAddressFile, kMembersFile};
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
        const QString path = QDir(backupFolder).filePath(name);
        try {
            SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
            const QString check = db.scalar(u"PRAGMA quick_check"_s);
            if (check != u"ok"_s)
                return outcome(Outcome::NotABackup,
                               u"バックアップのデータベースファイルが壊れています。\n%1\n(%2)"_s.arg(
                                   nativePath(path), check));
            QStringList missing;
            for (const QString &table : requiredTables(name)) {
                if (!db.hasTable(table))
                    missing.append(table);
            }
            if (!missing.isEmpty())
                return outcome(Outcome::NotABackup,
                               u"バックアップのデータベースファイルに必要な表がありません(%1)。\n%2"_s.arg(
                                   missing.join(u", "_s), nativePath(path)));
        } catch (const DatabaseError &e) {
            return outcome(Outcome::NotABackup,
                           u"バックアップのファイルがデータベースではないか、壊れています。\n%1\n(%2)"_s.arg(
                               nativePath(path), e.detail()));
        }
    }
    return outcome(Outcome::Done, QString());
}

DatabaseBackup::Result DatabaseBackup::restore(const QString &backupFolder, const QString &databaseFolder,
                                               int busyTimeoutMs)
{
    const Result checked = checkBackup(backupFolder);
    if (!checked.ok())
        return checked;
    if (sameFolder(backupFolder, databaseFolder))
        return outcome(Outcome::NotABackup, u"データフォルダそのものからはリストアできません。\n%1"_s.arg(
                                                nativePath(backupFolder)));

    // The live address book is kept aside until the history is restored as well: if that
    // fails, the address book goes back, so the two never come from different points in time.
    const QString liveAddress = QDir(databaseFolder).filePath(kAddressFile);
    QTemporaryFile undo;
    QString reason;
    if (!reserveName(databaseFolder, kAddressFile + u".undo"_s, &undo, &reason))
        return outcome(Outcome::Failed, u"データフォルダに書き込めません。\n%1\n(%2)"_s.arg(
                                            nativePath(databaseFolder), reason));
    Result step = onlineCopy(liveAddress, undo.fileName(), Target::Spare, liveAddress, busyTimeoutMs);
    if (!step.ok())
        return step;

    step = onlineCopy(QDir(backupFolder).filePath(kAddressFile), liveAddress, Target::Live, liveAddress,
                      busyTimeoutMs);
    if (!step.ok())
        return step;
    const QString liveMembers = QDir(databaseFolder).filePath(kMembersFile);
    step = onlineCopy(QDir(backupFolder).filePath(kMembersFile), liveMembers, Target::Live, liveMembers,
                      busyTimeoutMs);
    if (!step.ok()) {
        const Result back =
            onlineCopy(undo.fileName(), liveAddress, Target::Live, liveAddress, busyTimeoutMs);
        if (!back.ok()) {
            // Keep the copy of the address book: it is the only one left of its point in time.
            undo.setAutoRemove(false);
            step.message +=
                u"\n住所録を元に戻せませんでした。元の住所録は次のファイルに残してあります。\n%1"_s.arg(
                    nativePath(undo.fileName()));
        }
        return step;
    }
    return outcome(Outcome::Done, u"リストアしました。"_s);
}
