#include "ui/PreviewWidget.h"

#include "layout/StyleSheet.h"

#include <QPainter>

PreviewWidget::PreviewWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setGeometryFor(m_metrics, 100);
}

void PreviewWidget::setGeometryFor(const DeviceMetrics &metrics, int zoomPercent)
{
    m_metrics = metrics;
    m_geometry = previewSize(metrics, zoomPercent);
    m_controls.zoomPercent = zoomPercent;
    // A small margin around the paper shows its edges and shadow.
    setFixedSize(m_geometry.paperSize + QSize(8, 8));
}

void PreviewWidget::setOffsets(int offsetXMm, int offsetYMm, bool offsetInPreview)
{
    m_controls.offsetXMm = offsetXMm;
    m_controls.offsetYMm = offsetYMm;
    m_offsetInPreview = offsetInPreview;
}

void PreviewWidget::setPreviewReady(bool ready)
{
    if (m_ready == ready)
        return;
    m_ready = ready;
    update();
}

RenderOptions PreviewWidget::renderOptions() const
{
    return RenderOptions::forPreview(m_metrics, m_geometry, m_controls, m_offsetInPreview, m_styleFolder);
}

void PreviewWidget::redraw()
{
    if (!m_ready || !m_sheet || m_sheet->isEmpty()) {
        update();
        return;
    }
    const QSize size = m_geometry.pageRect.size().expandedTo(QSize(1, 1));
    if (m_cache.size() != size)
        m_cache = QImage(size, QImage::Format_RGB32);
    m_cache.fill(Qt::white);
    QPainter painter(&m_cache);
    const std::optional<LayoutError> error = m_renderer.styleDraw(painter, *m_sheet, renderOptions());
    painter.end();
    ++m_renders;
    update();
    if (!error) {
        m_reportedError.reset();
    } else if (m_reportedError != error) {
        m_reportedError = error;
        emit renderFailed(*error);
    }
}

void PreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect paper(QPoint(2, 2), m_geometry.paperSize);
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(paper, Qt::white);
    painter.setPen(QColor(150, 150, 150));
    painter.drawRect(paper.adjusted(0, 0, -1, -1));
    if (!m_ready || !m_sheet || m_sheet->isEmpty() || m_cache.isNull())
        return;
    painter.drawImage(paper.topLeft() + m_geometry.pageRect.topLeft(), m_cache);
}
