#include "app/OutputTarget.h"

#include "base/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The path with every link resolved, also when the file itself does not exist yet: its folder
// resolved, its name kept.
QString resolved(const QString &path)
{
    QFileInfo info(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    for (int hops = 0; hops < 40 && info.isSymLink(); ++hops)
        info = QFileInfo(QDir(info.absolutePath()).absoluteFilePath(info.symLinkTarget()));
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + u'/' + info.fileName();
}

QString canonicalFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

bool inside(const QString &path, const QString &folder)
{
    return path.startsWith(folder + u'/');
}

#ifdef Q_OS_UNIX
// A hard link to one of the program's files is that file under another name.
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa;
    struct stat sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}
#endif

} // namespace

namespace OutputTarget {

QString refusal(const QString &path, const AppFolders &folders)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QString target = resolved(path);
    const QStringList ownFolders = {
        canonicalFolder(folders.databaseFolder()),
        canonicalFolder(folders.styleFolder()),
        canonicalFolder(folders.confFolder()),
        canonicalFolder(folders.iniFolder()),
        canonicalFolder(folders.programFolder() + u"/style"_s),
        canonicalFolder(folders.programFolder() + u"/conf"_s),
        canonicalFolder(folders.programFolder() + u"/databaseXe2"_s),
    };
    const QString ownProgram = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    bool own = !ownProgram.isEmpty() && target == ownProgram;
    for (const QString &folder : ownFolders)
        own = own || target == folder || inside(target, folder);
#ifdef Q_OS_UNIX
    if (!own && QFileInfo(target).isFile()) {
        for (const QString &folder : ownFolders) {
            QDirIterator files(folder, QDir::Files | QDir::Hidden);
            while (!own && files.hasNext())
                own = sameFile(target, files.next());
        }
    }
#endif
    if (own)
        return u"出力先 %1 はこのプログラムのデータファイルまたはそのフォルダーです。別の場所を指定してください。"_s
            .arg(shown);

    const QFileInfo info(target);
    if (info.exists() && !info.isFile())
        return info.isDir()
                   ? u"出力先 %1 はフォルダーです。ファイル名を指定してください。"_s.arg(shown)
                   : u"出力先 %1 は通常のファイルではありません(デバイスやFIFOには出力しません)。"_s.arg(
                         shown);
    return {};
}

} // namespace OutputTarget
