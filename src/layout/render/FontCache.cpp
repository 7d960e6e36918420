/*
 * Hands out fonts for text items, building each combination of face, size, style and device
 * resolution once. A numeric key selects a short list, which is then searched by face; a miss
 * builds the font through makeFont and stores it. Fonts are returned by value, so emptying the
 * cache leaves those already handed out intact.
 */
#include "layout/render/FontCache.h"

#include <QPaintDevice>

namespace {

// A layout may name any number of faces and sizes; past this many the cache starts over.
constexpr int kMaxFonts = 512;

// Gives 0 to 3; an unknown style name counts as regular.
int styleBits(QStringView styleName)
{
    const bool bold = styleName == u"太字" || styleName == u"太字斜体";
    const bool italic = styleName == u"斜体" || styleName == u"太字斜体";
    return (bold ? 1 : 0) | (italic ? 2 : 0);
}

} // namespace

QFont FontCache::makeFont(QStringView face, int pixels, QStringView styleName)
{
    QFont font(face.toString());
    font.setPixelSize(pixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    const int style = styleBits(styleName);
    font.setBold(style & 1);
    font.setItalic(style & 2);
    return font;
}

QFont FontCache::font(QStringView face, int pixels, QStringView styleName, const QPaintDevice *device)
{
    const int dpi = device ? device->logicalDpiY() : 0;
    // The resolution fills the upper 32 bits; times 4 leaves the two lowest bits for the style, so
    // 20 pixels bold is 81.
    const qint64 key = (qint64(dpi) << 32) | (qint64(pixels) * 4 + styleBits(styleName));
    QList<QPair<QString, QFont>> &fonts = m_fonts[key];
    for (const auto &entry : std::as_const(fonts)) {
        if (entry.first == face)
            return entry.second;
    }
    if (m_count >= kMaxFonts) {
        m_fonts.clear();
        m_count = 0;
        // clear() has invalidated the fonts reference, so the lookup starts again; with the count
        // at 0 it cannot recurse twice.
        return font(face, pixels, styleName, device);
    }
    const QFont made =
        device ? QFont(makeFont(face, pixels, styleName), device) : makeFont(face, pixels, styleName);
    m_fonts[key].append({face.toString(), made});
    ++m_count;
    return made;
}
