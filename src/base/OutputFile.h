#pragma once

#include "base/SystemPath.h"

#include <QIODevice>

#include <memory>

class QSaveFile;

// A file that appears under its name only when it is complete, as with QSaveFile, but under
// exactly the bytes of its name (see SystemPath). The data goes into an unnamed file in the
// target's folder (or, where the file system has none, a hidden temporary name there), and
// commit() links it into place through the folder's descriptor. A link given as the name is
// followed (its target is what gets replaced), unless links are refused, as for the program's
// own files: then a link or anything but a regular file under the name is refused, and the new
// file takes the name itself. An existing target must be a writable regular file and keeps its
// permissions. Without commit() (a failure, the object destroyed, the
// process killed) nothing appears and an existing file stays as it was.
class OutputFile : public QIODevice
{
public:
    enum class Links { Follow, Refuse };

    explicit OutputFile(const SystemPath &path, QObject *parent = nullptr);
    OutputFile(const SystemPath &path, Links links);
    ~OutputFile() override;

    // A file of the program's own (settings, hand-over files) replaced by a new one holding data,
    // links refused. On failure error (when given) says why, in Japanese.
    static bool replaceOwnFile(const QString &path, const QByteArray &data, QString *error);

    // Before open(): the new file is readable and writable by its owner only (a file holding a
    // password), whatever the permissions of a file it replaces.
    void setOwnerOnly(bool ownerOnly) { m_ownerOnly = ownerOnly; }

    // WriteOnly only. On failure errorString() says why, in Japanese.
    bool open(OpenMode mode) override;
    // Writes what is buffered and waits for the disk, so a full disk shows before commit().
    bool sync();
    // Puts the finished file in place; false (and nothing in place) on any earlier write error.
    bool commit();
    // Throws the written data away; an existing file stays.
    void cancelWriting();
    // Closing without commit() is cancelling.
    void close() override;

    bool isSequential() const override { return false; }
    bool seek(qint64 pos) override;
    qint64 size() const override;
    bool failed() const { return m_failed; }
    // While open: the device and inode of the data ("dev:ino"), which the file keeps when it is
    // put in place, so a later look can tell whether this very file is there. Empty where unknown.
    QString identity() const;
    const SystemPath &path() const { return m_path; }

    // The name with every link resolved, also when the file itself does not exist yet.
    static QByteArray resolvedLinks(const QByteArray &path);
    // What an errno value of a file operation means, in Japanese ("ディスクの空きがありません" ...).
    static QString reason(int systemError);

protected:
    qint64 readData(char *data, qint64 maxLength) override;
    qint64 writeData(const char *data, qint64 length) override;

private:
    bool fail(int systemError);
    bool fail(const QString &why);
    bool flushBuffer();
    bool publish();
    void release();

    SystemPath m_path;
    Links m_links = Links::Follow;
    bool m_failed = false;
    bool m_ownerOnly = false;
    qint64 m_end = 0;
#ifdef Q_OS_UNIX
    int m_folder = -1;     // the target's folder
    int m_fd = -1;         // the data
    QByteArray m_name;     // the target's name in its folder
    QByteArray m_tempName; // set where the data has a temporary name
    bool m_exists = false; // a file was there when writing began
    bool m_synced = false; // nothing written since the last sync()
    QByteArray m_buffer;
#else
    std::unique_ptr<QSaveFile> m_file;
#endif
};
