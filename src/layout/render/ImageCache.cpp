/*
 * Serves images by path, decoding a file again only when its time or size has changed. load must
 * come first: scaled never touches the disk and works on what load stored.
 */
#include "layout/render/ImageCache.h"

#include <QFileInfo>
#include <QImageReader>

ImageCache::Status ImageCache::load(const QString &path, QImage *image)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        // Forgetting the entry makes scaled return a null image for a deleted file too.
        m_entries.remove(path);
        return Status::Missing;
    }
    auto it = m_entries.find(path);
    if (it != m_entries.end() && it->modified == info.lastModified() && it->size == info.size()) {
        *image = it->image;
        // Failed decodes are cached as null images, so an unreadable file is not retried until it
        // changes.
        return image->isNull() ? Status::Unreadable : Status::Loaded;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    Entry entry;
    entry.modified = info.lastModified();
    entry.size = info.size();
    entry.image = reader.read();
    ++m_decodes;
    *image = entry.image;
    // Replaces the whole entry, which also drops the scaled copy of the old content.
    m_entries.insert(path, entry);
    return image->isNull() ? Status::Unreadable : Status::Loaded;
}

QImage ImageCache::scaled(const QString &path, const QSize &size)
{
    auto it = m_entries.find(path);
    if (it == m_entries.end() || it->image.isNull() || size.isEmpty())
        return QImage();
    if (it->image.size() == size)
        return it->image;
    // Only one scaled size is kept per path; alternating between two sizes rescales each time.
    if (it->scaledImage.size() != size)
        it->scaledImage = it->image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return it->scaledImage;
}
