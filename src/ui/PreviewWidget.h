#pragma once

#include "layout/LayoutError.h"
#include "layout/render/DeviceMetrics.h"
#include "layout/render/ItemBoxes.h"
#include "layout/render/PreviewMapping.h"
#include "layout/render/RenderOptions.h"
#include "layout/render/StyleRenderer.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class StyleSheet;

// The preview: a sheet of paper with the printer's printable area on it. The page is rendered
// once per change into a cached image (redraw()); paint events only show that cache, so
// scrolling, resizing, minimising and restoring never render twice. Nothing is drawn while the
// preview is not ready (PreviewReady) or the layout is empty.
//
// While items are being adjusted, the selected text item is framed on the screen only (the
// frame is painted over the cache, never by the render pass), a press on an item chooses it, a
// drag reports its movement on the 0.1 mm grid, Esc during a drag cancels it, and the arrow
// keys are reported. The widget only maps the mouse; the panel decides what a move does.
class PreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewWidget(QWidget *parent = nullptr);

    // The layout shown; it must outlive the widget or be replaced before it goes.
    void setStyleSheetSource(const StyleSheet *sheet) { m_sheet = sheet; }
    // The printer's geometry and the zoom (previewSize): the widget takes the paper's size.
    void setGeometryFor(const DeviceMetrics &metrics, int zoomPercent);
    // The whole-form offset boxes and "全体位置も反映させる".
    void setOffsets(int offsetXMm, int offsetYMm, bool offsetInPreview);
    // The style folder that image items fall back to.
    void setStyleFolder(const QString &folder) { m_styleFolder = folder; }
    void setPreviewReady(bool ready);
    bool previewReady() const { return m_ready; }

    // Renders the page anew and shows it: what every change of the layout, its values, the zoom
    // or the offsets calls.
    void redraw();
    // After a new layout is loaded: its errors are reported again.
    void forgetReportedError() { m_reportedError.reset(); }

    const PreviewGeometry &geometry() const { return m_geometry; }
    const DeviceMetrics &metrics() const { return m_metrics; }
    int renderCount() const { return m_renders; }
    // The rendered printable area (for tests and the screenshot tool).
    const QImage &pageImage() const { return m_cache; }
    // The options of the pass the preview draws with.
    RenderOptions renderOptions() const;

    // Items are adjusted on the preview (the adjustment page is shown).
    void setItemEditing(bool editing);
    bool itemEditing() const { return m_editing; }
    // The selected item's line (0: none) and the text it shows while its own text is empty.
    void setSelectedItem(qsizetype line, const QString &sampleText);
    qsizetype selectedLine() const { return m_selectedLine; }
    // Which items a press may choose.
    void setSelectable(std::function<bool(const ItemBox &)> selectable)
    {
        m_selectable = std::move(selectable);
    }
    // Where the text items landed in the last render.
    const ItemBoxes &itemBoxes() const { return m_boxes; }
    // Pixels of the printable area and layout millimetres as the preview draws them now.
    PreviewMapping mapping() const;
    // The widget position of the printable area's pixel (0, 0).
    QPoint pageOrigin() const;
    // The frame of the selected item in widget pixels; empty when it draws nothing.
    QRect selectionFrame() const;
    bool dragging() const { return m_drag == Drag::Moving; }

signals:
    // A fault of the layout file, once per change: the same error again is not repeated until
    // a render succeeds or forgetReportedError() is called.
    void renderFailed(const LayoutError &error);
    // A press on an item that may be chosen.
    void itemChosen(const ItemBox &box);
    // A drag of the chosen item: started, moved by so many millimetres from where it started
    // (on the 0.1 mm grid), let go, or cancelled with Esc.
    void dragStarted();
    void dragMoved(FixedMm dx, FixedMm dy);
    void dragFinished();
    void dragCancelled();
    // An arrow key (Qt::Key_Left ...) on the focused preview while items are adjusted.
    void arrowPressed(int key, Qt::KeyboardModifiers modifiers);
    // The values that do not fit their boxes changed: the data numbers of those items (empty:
    // everything fits). Sent once per change, not on every redraw.
    void fitChanged(const QStringList &unfittedItems);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    enum class Drag { None, Pressed, Moving };
    void endDrag(bool cancelled);
    // While an item is dragged the page under it is drawn once and each step draws only the
    // item again, repainting only where it was and where it is.
    void startDragRendering();
    void redrawDraggedItem();

    const StyleSheet *m_sheet = nullptr;
    DeviceMetrics m_metrics;
    PreviewGeometry m_geometry;
    LayoutControls m_controls;
    bool m_offsetInPreview = false;
    QString m_styleFolder;
    bool m_ready = false;
    QImage m_cache;
    StyleRenderer m_renderer;
    std::optional<LayoutError> m_reportedError;
    int m_renders = 0;

    ItemBoxes m_boxes;
    bool m_editing = false;
    qsizetype m_selectedLine = 0;
    QString m_sampleText;
    std::function<bool(const ItemBox &)> m_selectable;
    Drag m_drag = Drag::None;
    QPoint m_pressAt;
    FixedMm m_lastDx;
    FixedMm m_lastDy;
    qsizetype m_dragLine = 0;
    QImage m_under;
    ItemBoxes m_underBoxes;
    QStringList m_unfitted;
};
