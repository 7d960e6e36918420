#include "app/AppEnvironment.h"

#include "app/FactoryFiles.h"
#include "base/Edition.h"
#include "base/FileSystem.h"
#include "settings/DatabaseConnectionSetting.h"
#include "store/DatabaseBackup.h"
#include "store/DatabaseCheck.h"
#include "store/DatabaseError.h"
#include "store/HistoryRepository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace {

QString cannotCreate(const QString &folder)
{
    return u"データフォルダを作成できません。\n%1"_s.arg(QDir::toNativeSeparators(folder));
}

// mkpath reports success for an existing folder, so check it really is a writable folder.
bool ensureWritableFolder(const QString &folder, QString *error)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        *error = cannotCreate(folder) + u"\n同じ名前のファイルがあります。"_s;
        return false;
    }
    if (!QDir().mkpath(folder)) {
        *error = cannotCreate(folder);
        return false;
    }
    QTemporaryFile probe(folder + u"/.write-test-XXXXXX"_s);
    if (!probe.open()) {
        *error = u"データフォルダに書き込めません。\n%1"_s.arg(QDir::toNativeSeparators(folder));
        return false;
    }
    return true;
}

bool seedFolder(const QString &source, const QString &target, QStringList *unreadable, QString *error)
{
    // An existing folder is never seeded again; anything else of that name is in the way.
    if (QFileInfo::exists(target))
        return ensureWritableFolder(target, error);
    // A factory file that cannot be read costs only itself: the others are seeded and the
    // program runs on (the caller reports what was left out).
    CopyFolderContents(source + u"/*"_s, target, unreadable);
    if (!QFileInfo(target).isDir()) {
        *error = cannotCreate(target);
        return false;
    }
    return ensureWritableFolder(target, error);
}

// A file that exists but is no database (or is damaged at its start, locked or not permitted)
// is reported, never rewritten; a journal left by a killed run is rolled back by SQLite.
bool checkDatabase(const QString &path, QString *error)
{
    *error = DatabaseCheck::probe(path);
    return error->isEmpty();
}

} // namespace

bool AppEnvironment::prepareFolders(QString *error)
{
    if (!ensureWritableFolder(m_workFolder, error) || !ensureWritableFolder(iniFolder(), error))
        return false;
    m_unseededFiles.clear();
    if (!seedFolder(m_programFolder + u"/style"_s, styleFolder(), &m_unseededFiles, error) ||
        !seedFolder(m_programFolder + u"/conf"_s, confFolder(), &m_unseededFiles, error))
        return false;
    // After an upgrade, factory files the user never changed follow the program's.
    FactoryFiles::refresh(m_programFolder + u"/style"_s, styleFolder());
    FactoryFiles::refresh(m_programFolder + u"/conf"_s, confFolder());
    if (!QFileInfo::exists(m_databaseFolder)) {
        if (!QDir().mkpath(QFileInfo(m_databaseFolder).path()) ||
            !seedFolder(m_programFolder + u"/databaseXe2"_s, m_databaseFolder, &m_unseededFiles, error))
            return false;
    }
    if (!ensureWritableFolder(m_databaseFolder, error))
        return false;

    const QString list = confFolder() + u"/addresslist.lst"_s;
    const QString oldList = confFolder() + u"/addresslist.dat"_s;
    if (!QFileInfo::exists(list) && QFileInfo::exists(oldList))
        QFile::rename(oldList, list);
    return true;
}

QString AppEnvironment::unseededMessage() const
{
    if (m_unseededFiles.isEmpty())
        return QString();
    QStringList names;
    for (const QString &path : m_unseededFiles)
        names.append(QDir::toNativeSeparators(path));
    return u"インストールフォルダーの次のファイルを読めないため、作業フォルダーに用意できませんでした。\n%1"_s
        .arg(names.join(u'\n'));
}

void AppEnvironment::repaired(DatabaseState *state, const QString &notice)
{
    if (notice.isEmpty())
        return;
    state->repairs.append(notice);
    if (m_noticeOutput)
        m_noticeOutput(notice);
}

bool AppEnvironment::prepareDatabases(DatabaseState *state, QString *error)
{
    state->repairs.clear();
    // Where the data lives is read before anything opens it; a setting that cannot be read
    // stops the start-up rather than fall back to this computer's files.
    QString settingError;
    const DatabaseConnectionSetting setting = readDatabaseConnectionSetting(*this, &settingError);
    if (!settingError.isEmpty()) {
        *error = settingError;
        return false;
    }
    DataStore::setConfiguredServer(setting.server ? setting.connection : QString());
    m_store = DataStore(m_databaseFolder);
    repaired(state, DatabaseBackup::recover(m_databaseFolder));
    const QString zip = m_store.postalPath();
    if (!QFileInfo::exists(zip))
        QFile::copy(m_programFolder + u"/databaseXe2/"_s + DataStore::postalFileName(), zip);
    state->zipDirectoryMissing = !QFileInfo::exists(zip);
    state->zipDirectoryProblem.clear();
    if (!state->zipDirectoryMissing && !checkDatabase(zip, &state->zipDirectoryProblem))
        state->zipDirectoryMissing = true;

    if (m_store.isServer()) {
        *error = m_store.serverProblem();
        return error->isEmpty();
    }
    try {
        if (QFileInfo::exists(m_store.addressPath())) {
            if (!checkDatabase(m_store.addressPath(), error))
                return false;
        } else {
            m_store.createTables(DataFile::Address);
        }
        if (QFileInfo::exists(m_store.membersPath())) {
            if (!checkDatabase(m_store.membersPath(), error))
                return false;
            try {
                repaired(state, m_store.history().recoverPendingOutput());
            } catch (const DatabaseError &) {
                // Locked or read-only now: the marks stay for the next start.
            }
        } else {
            m_store.createTables(DataFile::Members);
        }
    } catch (const DatabaseError &e) {
        *error = e.message();
        return false;
    }
    return true;
}
