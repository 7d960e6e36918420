#include "app/FactoryFiles.h"

#include "base/FileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

QByteArray checksum(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

QMap<QString, QByteArray> readRecord(const QString &path)
{
    QMap<QString, QByteArray> sums;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return sums;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const qsizetype space = line.indexOf(' ');
        if (space == 64) // a damaged line is as good as none: that file is left alone
            sums.insert(QString::fromUtf8(line.mid(space + 1)), line.left(space));
    }
    return sums;
}

bool writeRecord(const QString &path, const QMap<QString, QByteArray> &sums)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        file.write(it.value() + ' ' + it.key().toUtf8() + '\n');
    return file.commit();
}

} // namespace

namespace FactoryFiles {

QString recordName()
{
    return u".factory"_s;
}

QStringList refresh(const QString &factoryFolder, const QString &targetFolder)
{
    QStringList changed;
    const QDir factory(factoryFolder);
    const QDir target(targetFolder);
    if (!factory.exists() || !target.exists())
        return changed;
    const QString recordPath = target.filePath(recordName());
    const QMap<QString, QByteArray> recorded = readRecord(recordPath);
    QMap<QString, QByteArray> record;
    for (const QString &name : factory.entryList(QDir::Files)) {
        const QByteArray newSum = checksum(factory.filePath(name));
        if (newSum.isEmpty())
            continue;
        const QString userPath = target.filePath(name);
        const bool wasRecorded = recorded.contains(name);
        if (!QFileInfo::exists(userPath)) {
            // Removed by the user: stays removed. Never there: a new factory file.
            if (wasRecorded) {
                record.insert(name, recorded.value(name));
                continue;
            }
            if (CopyFolderContents(factory.filePath(name), targetFolder)) {
                changed.append(name);
                record.insert(name, newSum);
            }
            continue;
        }
        const QByteArray userSum = checksum(userPath);
        if (userSum == newSum) {
            record.insert(name, newSum); // the factory's own (also after a restore)
        } else if (wasRecorded && userSum == recorded.value(name)) {
            // The user never changed it: the newer factory file takes its place.
            if (CopyFolderContents(factory.filePath(name), targetFolder)) {
                changed.append(name);
                record.insert(name, newSum);
            } else {
                record.insert(name, recorded.value(name));
            }
        } else if (wasRecorded) {
            record.insert(name, recorded.value(name)); // the user's: kept, and remembered as changed
        }
        // Unrecorded and different (a folder seeded before records were kept): nobody can tell
        // whether the user changed it, so it stays the user's.
    }
    if (record != recorded)
        writeRecord(recordPath, record);
    return changed;
}

} // namespace FactoryFiles
