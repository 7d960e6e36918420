#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

class QPaintDevice;

// The fonts of text items by face, pixel size and style name ("太字", "斜体", "太字斜体"). A
// QFont used again keeps the font engine it found, where a new one looks it up again; a
// continuous run draws the same few fonts thousands of times.
class FontCache
{
public:
    // The font of a text item (unhinted, so the advances on the screen are those of the printer),
    // resolved for the device it is drawn on: metrics and drawing then share its engine.
    QFont font(QStringView face, int pixels, QStringView styleName, const QPaintDevice *device);
    // The same without the cache, for one-off fonts.
    static QFont makeFont(QStringView face, int pixels, QStringView styleName);

private:
    // Few faces per size: a short list compared without copying the face.
    QHash<qint64, QList<QPair<QString, QFont>>> m_fonts;
    int m_count = 0;
};
