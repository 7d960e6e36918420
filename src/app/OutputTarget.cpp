#include "app/OutputTarget.h"

#include "base/AppFolders.h"
#include "base/OutputFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// The path with every link resolved, also when the file itself does not exist yet: its folder
// resolved, its name kept.
QByteArray resolved(const SystemPath &path)
{
    QByteArray bytes = path.bytes();
    if (!bytes.startsWith('/'))
        bytes = QFile::encodeName(QDir::currentPath()) + '/' + bytes;
    bytes = OutputFile::resolvedLinks(bytes);
    auto canonical = [](const QByteArray &name) {
        char buffer[PATH_MAX];
        return ::realpath(name.constData(), buffer) ? QByteArray(buffer) : QByteArray();
    };
    const QByteArray whole = canonical(bytes);
    if (!whole.isEmpty())
        return whole;
    const qsizetype slash = bytes.lastIndexOf('/');
    const QByteArray folder = canonical(slash == 0 ? QByteArray("/") : bytes.left(slash));
    return folder.isEmpty() ? bytes : (folder == "/" ? QByteArray() : folder) + bytes.mid(slash);
}

QByteArray canonicalFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return QFile::encodeName(canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical);
}

bool inside(const QByteArray &path, const QByteArray &folder)
{
    return path.startsWith(folder + '/');
}

// A hard link to one of the program's files is that file under another name.
bool sameFile(const struct stat &target, const QString &other)
{
    struct stat info;
    return ::stat(QFile::encodeName(other).constData(), &info) == 0 && info.st_dev == target.st_dev &&
           info.st_ino == target.st_ino;
}

} // namespace

namespace OutputTarget {

QString refusal(const SystemPath &path, const AppFolders &folders)
{
    const QString shown = path.shown();
    const QByteArray target = resolved(path);
    // Every edition's working folder and the database folder sit in one shared folder; the
    // installation holds the program, its editions' names, the import tool, images and help.
    const QList<QByteArray> ownFolders = {
        canonicalFolder(QFileInfo(folders.workFolder()).path()),
        canonicalFolder(folders.databaseFolder()),
        canonicalFolder(folders.workFolder()),
        canonicalFolder(folders.programFolder()),
    };
    const QString ownProgram = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    bool own = !ownProgram.isEmpty() && target == QFile::encodeName(ownProgram);
    for (const QByteArray &folder : ownFolders)
        own = own || target == folder || inside(target, folder);

    struct stat info;
    const bool exists = ::stat(target.constData(), &info) == 0;
    // A file with more than one name may be one of them under another name.
    if (!own && exists && S_ISREG(info.st_mode) && info.st_nlink > 1) {
        for (const QByteArray &folder : ownFolders) {
            QDirIterator files(QFile::decodeName(folder), QDir::Files | QDir::Hidden | QDir::System,
                               QDirIterator::Subdirectories);
            while (!own && files.hasNext())
                own = sameFile(info, files.next());
        }
    }
    if (own)
        return u"出力先 %1 はこのプログラムのデータファイルまたはそのフォルダーです。別の場所を指定してください。"_s
            .arg(shown);

    if (exists && !S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode)
                   ? u"出力先 %1 はフォルダーです。ファイル名を指定してください。"_s.arg(shown)
                   : u"出力先 %1 は通常のファイルではありません(デバイスやFIFOには出力しません)。"_s.arg(
                         shown);
    return {};
}

} // namespace OutputTarget
