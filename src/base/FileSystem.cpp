/*
 * Finds the shared data and documents folders, copies the matching files of one folder into
 * another, and deletes files by wildcard. Copying hands each file to replaceWithCopy, which
 * commits its OutputFile only after the source was read to its end. A file that fails is noted and
 * the loop goes on, so the result is false while the other copies stand.
 */
#include "base/FileSystem.h"

#include "base/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString SpecialFolderPath(SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::CommonAppData: {
        // A variable that is set but empty counts as not set.
        const QString overridden = qEnvironmentVariable("OMBARO_APPDATA");
        if (!overridden.isEmpty())
            return QDir::cleanPath(overridden);
#ifdef Q_OS_WIN
        const QString programData = qEnvironmentVariable("ProgramData");
        return programData.isEmpty() ? QString() : QDir::cleanPath(programData);
#else
        const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
        if (!xdg.isEmpty())
            return QDir::cleanPath(xdg);
        const QString home = QDir::homePath();
        return home.isEmpty() ? QString() : QDir::cleanPath(home + u"/.local/share"_s);
#endif
    }
    case SpecialFolder::Personal:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    return QString();
}

namespace {

// Copies one file over another through a temporary file and a rename: a source that cannot be
// read to its end never costs the file it was to replace.
bool replaceWithCopy(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // On Unix, Links::Refuse makes open fail where the target name is a symbolic link, so the copy
    // never lands in the file behind it.
    OutputFile target(to, OutputFile::Links::Refuse);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 read = source.read(buffer, sizeof buffer);
        // A negative count is a read error, a short write a write error. Both drop the temporary
        // data and leave the old target as it was.
        if (read < 0 || (read > 0 && target.write(buffer, read) != read)) {
            target.cancelWriting();
            return false;
        }
        if (read == 0)
            break;
    }
    return target.commit();
}

} // namespace

bool CopyFolderContents(const QString &sourcePattern, const QString &targetFolder, QStringList *failed)
{
    const QFileInfo pattern(sourcePattern);
    const QDir source = pattern.dir();
    QDir target(targetFolder);
    if (!target.exists() && !QDir().mkdir(targetFolder))
        return false;

    bool ok = true;
    // The last component of the pattern is the filter. A pattern that matches nothing leaves ok
    // true.
    const QStringList names = source.entryList({pattern.fileName()}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QString to = target.filePath(name);
        if (!replaceWithCopy(source.filePath(name), to)) {
            ok = false;
            if (failed)
                failed->append(source.filePath(name));
            continue;
        }
        // Files copied from a read-only installation stay writable for the user.
        QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner | QFile::ReadOwner);
    }
    return ok;
}

void DeleteByMask(const QString &folder, const QString &mask)
{
    const QDir dir(folder);
    // On Unix, QDir::System also lists entries such as sockets and broken links.
    const QStringList names = dir.entryList({mask}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        QFile::remove(dir.filePath(name));
}
