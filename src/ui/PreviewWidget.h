#pragma once

#include "layout/LayoutError.h"
#include "layout/render/DeviceMetrics.h"
#include "layout/render/RenderOptions.h"
#include "layout/render/StyleRenderer.h"

#include <QImage>
#include <QWidget>

#include <optional>

class StyleSheet;

// The preview: a sheet of paper with the printer's printable area on it. The page is rendered
// once per change into a cached image (redraw()); paint events only show that cache, so
// scrolling, resizing, minimising and restoring never render twice. Nothing is drawn while the
// preview is not ready (PreviewReady) or the layout is empty.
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

signals:
    // A fault of the layout file, once per change: the same error again is not repeated until
    // a render succeeds or forgetReportedError() is called.
    void renderFailed(const LayoutError &error);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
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
};
