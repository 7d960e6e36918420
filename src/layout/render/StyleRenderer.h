#pragma once

#include "layout/LayoutError.h"
#include "layout/StyleSheet.h"
#include "layout/render/FontCache.h"
#include "layout/render/ImageCache.h"
#include "layout/render/RenderOptions.h"

#include <QRect>

#include <optional>

class QPainter;
class ItemBoxes;
class ItemFields;
struct RenderPass;

// The render pass: draws every record of a StyleSheet onto a canvas (a QImage, the preview's
// cache, a printer page) at the canvas's resolution. One pass for every canvas: only the
// resolution, the whole-form offset rule and the preview-only items differ.
class StyleRenderer
{
public:
    // Draws the sheet until its end or its first empty line. A field that must be a number
    // and is not, or an image file that cannot be decoded, ends the pass at that item (the
    // items before it stay drawn) and is returned. With boxes given, every text item that
    // draws records the rectangle it covers there.
    std::optional<LayoutError> styleDraw(QPainter &canvas, const StyleSheet &sheet,
                                         const RenderOptions &options, ItemBoxes *boxes = nullptr);

    // The same pass without a canvas: finds out, without drawing anything, whether the sheet
    // can be drawn completely on a canvas of these options. Cheap enough to run before a
    // printer page is started, so a slip that would come out half-drawn never reaches the paper.
    std::optional<LayoutError> styleCheck(const StyleSheet &sheet, const RenderOptions &options);

    ImageCache &imageCache() { return m_images; }
    // The data numbers of the text items whose values stayed wider than their fit width in the
    // last pass (drawn at the floor, never cut off).
    const QStringList &unfittedItems() const { return m_unfitted; }

private:
    std::optional<LayoutError> runPass(QPainter *canvas, const StyleSheet &sheet,
                                       const RenderOptions &options, ItemBoxes *boxes);
    void lineDraw(RenderPass &pass, const ItemFields &item);
    void rectDraw(RenderPass &pass, const ItemFields &rect);
    void rrectDraw(RenderPass &pass, const ItemFields &item);
    void ellipseDraw(RenderPass &pass, const ItemFields &item);
    void arcDraw(RenderPass &pass, const ItemFields &item, bool chord);
    void fillrectDraw(RenderPass &pass, const ItemFields &item, int frameFlag);
    // Returns false when the image file cannot be decoded.
    bool imageDraw(RenderPass &pass, const ItemFields &item, QString *unreadablePath);
    // Draws the image scaled to target, scaling no more of it than the canvas shows.
    void drawScaledImage(RenderPass &pass, const QString &path, const QImage &image, const QRect &target);
    void penReset(RenderPass &pass);

    ImageCache m_images;
    FontCache m_fonts;
    QStringList m_unfitted;
};
