#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

// Decoded images of image items, kept by path and modification time: a pass re-reads no file
// that has not changed. The last scaled copy of each is kept too, since the preview draws the
// same size again and again.
class ImageCache
{
public:
    enum class Status { Loaded, Missing, Unreadable };

    // The decoded image of an existing file; Missing when there is no file, Unreadable when the
    // file is not an image Qt can read.
    Status load(const QString &path, QImage *image);
    // The image scaled smoothly to size (the file must have been loaded).
    QImage scaled(const QString &path, const QSize &size);
    // How many times a file was decoded (for tests).
    int decodeCount() const { return m_decodes; }
    void clear() { m_entries.clear(); }

private:
    struct Entry
    {
        QDateTime modified;
        qint64 size = -1;
        QImage image;
        QImage scaledImage;
    };
    QHash<QString, Entry> m_entries;
    int m_decodes = 0;
};
