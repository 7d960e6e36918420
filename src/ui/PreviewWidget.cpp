/*
 * Renders the slip page into a cached image, paints it on a drawn sheet of paper, and turns mouse
 * and arrow keys into selection and move signals. Most setters just store state, so a caller
 * follows them with redraw(), which fills m_cache and the item boxes together; hit tests and the
 * selection frame read those boxes and so match the last rendering. A drag goes from Pressed to
 * Moving and ends in endDrag(). While it lasts, redraw() takes a shorter path that draws the moved
 * item over a page image prepared without it.
 */
#include "ui/PreviewWidget.h"

#include "base/TextSplit.h"
#include "layout/LayoutFields.h"
#include "layout/StyleSheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The paper's top-left corner in the widget; the margin around it shows its edges and shadow.
const QPoint PaperOrigin(2, 2);
// The frame stands a little off the glyphs so it never hides them.
constexpr int FrameGap = 2;
// A press this close to an item (in pixels) still chooses it: thin strokes are hard to hit.
constexpr int PressSlack = 2;
const QColor FrameColour(0, 120, 215);
} // namespace

// Strong focus lets a click or Tab bring the arrow keys here, and mouse tracking delivers moves
// with no button down, which the hover cursor needs. The paint leaves part of the margin
// untouched, so the widget must not be marked opaque.
PreviewWidget::PreviewWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setGeometryFor(m_metrics, 100);
}

// Of the 8 extra pixels, 2 lie before the paper and the shadow takes 3 after it, which leaves 3
// free. The cached image keeps its old size until redraw().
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

void PreviewWidget::setItemEditing(bool editing)
{
    if (m_editing == editing)
        return;
    // A running drag is finished, not cancelled, while the editing flag is still on, so the
    // listener keeps what was moved.
    if (!editing && m_drag == Drag::Moving)
        endDrag(false);
    m_editing = editing;
    m_drag = Drag::None;
    unsetCursor();
}

void PreviewWidget::setSelectedItem(qsizetype line, const QString &sampleText)
{
    m_selectedLine = line;
    m_sampleText = sampleText;
}

RenderOptions PreviewWidget::renderOptions() const
{
    RenderOptions options =
        RenderOptions::forPreview(m_metrics, m_geometry, m_controls, m_offsetInPreview, m_styleFolder);
    // Lines count from 1 here; zero or less means nothing is selected. Outside editing the sample
    // text stays out of the rendering.
    if (m_editing && m_selectedLine > 0) {
        options.sampleLine = m_selectedLine;
        options.sampleText = m_sampleText;
    }
    return options;
}

// Applies the print offset under the same flag that renderOptions() passes on, so that frames and
// hit tests shift together with the drawn items.
PreviewMapping PreviewWidget::mapping() const
{
    return m_offsetInPreview ? PreviewMapping(m_geometry, m_controls.offsetXMm, m_controls.offsetYMm)
                             : PreviewMapping(m_geometry, 0, 0);
}

// Top-left of the page image in widget coordinates. With a page rectangle starting at (10, 5) this
// is (12, 7); mouse positions subtract it and painting adds it.
QPoint PreviewWidget::pageOrigin() const
{
    return PaperOrigin + m_geometry.pageRect.topLeft();
}

// Returns an empty rectangle when there is nothing to frame, which callers test for. A box of 40 x
// 12 pixels gives a frame of 44 x 16.
QRect PreviewWidget::selectionFrame() const
{
    if (!m_editing || m_selectedLine <= 0)
        return QRect();
    const std::optional<ItemBox> box = m_boxes.forLine(m_selectedLine);
    if (!box)
        return QRect();
    return mapping()
        .toPixels(*box)
        .translated(pageOrigin())
        .adjusted(-FrameGap, -FrameGap, FrameGap, FrameGap);
}

void PreviewWidget::redraw()
{
    if (!m_ready || !m_sheet || m_sheet->isEmpty()) {
        // Without boxes, a press or hover can't hit items that are no longer shown.
        m_boxes.clear();
        update();
        return;
    }
    if (m_dragLine > 0 && !m_under.isNull() && m_cache.size() == m_under.size()) {
        redrawDraggedItem();
        return;
    }
    // At least one pixel each way, since a painter can't open on an empty image.
    const QSize size = m_geometry.pageRect.size().expandedTo(QSize(1, 1));
    if (m_cache.size() != size)
        m_cache = QImage(size, QImage::Format_RGB32);
    m_cache.fill(Qt::white);
    QPainter painter(&m_cache);
    const std::optional<LayoutError> error =
        m_renderer.styleDraw(painter, *m_sheet, renderOptions(), &m_boxes);
    painter.end();
    ++m_renders;
    if (m_renderer.unfittedItems() != m_unfitted) {
        m_unfitted = m_renderer.unfittedItems();
        emit fitChanged(m_unfitted);
    }
    update();
    if (!error) {
        // A failure is signalled once, not on each redraw; a good rendering clears it, so the same
        // error is reported again if it returns.
        m_reportedError.reset();
    } else if (m_reportedError != error) {
        m_reportedError = error;
        emit renderFailed(*error);
    }
}

// Draws the page without the selected item, for redrawDraggedItem() to restore from. If it returns
// early, m_dragLine stays 0 and the drag goes on with full renderings.
void PreviewWidget::startDragRendering()
{
    if (m_selectedLine <= 0 || !m_ready || !m_sheet || m_sheet->isEmpty() || m_cache.isNull())
        return;
    m_under = QImage(m_cache.size(), QImage::Format_RGB32);
    m_under.fill(Qt::white);
    RenderOptions options = renderOptions();
    options.skipLine = m_selectedLine;
    QPainter painter(&m_under);
    m_renderer.styleDraw(painter, *m_sheet, options, &m_underBoxes);
    m_dragLine = m_selectedLine;
}

void PreviewWidget::redrawDraggedItem()
{
    // Where the item was: the page under it comes back there (a margin for antialiased edges).
    const QRect was = selectionFrame();
    const QRect page(QPoint(0, 0), m_cache.size());
    QPainter painter(&m_cache);
    if (!was.isEmpty()) {
        // The frame is turned into image coordinates, widened and clipped to the page. A box
        // spanning x 100 to 139 has a frame from 98 to 141, so 95 to 144 is restored.
        const QRect spot = was.translated(-pageOrigin()).adjusted(-3, -3, 3, 3) & page;
        painter.drawImage(spot.topLeft(), m_under, spot);
    }
    RenderOptions options = renderOptions();
    options.onlyLine = m_dragLine;
    ItemBoxes item;
    m_renderer.styleDraw(painter, *m_sheet, options, &item);
    painter.end();
    // From here selectionFrame() gives the new place, which is why the old one was read first.
    // Starting from the boxes of the page underneath keeps earlier positions of the item from
    // piling up.
    m_boxes = m_underBoxes;
    for (const ItemBox &box : item.boxes())
        m_boxes.add(box);
    ++m_renders;
    const QRect is = selectionFrame();
    update(was.united(is).adjusted(-4, -4, 4, 4));
}

void PreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect paper(PaperOrigin, m_geometry.paperSize);
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(paper, Qt::white);
    painter.setPen(QColor(150, 150, 150));
    // A one-pixel pen draws a rectangle one pixel wider and taller than its size, hence the -1 to
    // stay on the paper.
    painter.drawRect(paper.adjusted(0, 0, -1, -1));
    if (!m_ready || !m_sheet || m_sheet->isEmpty() || m_cache.isNull())
        return;
    painter.drawImage(pageOrigin(), m_cache);
    if (!m_editing)
        return;
    if (hasFocus()) {
        painter.setPen(QPen(FrameColour, 1, Qt::DotLine));
        painter.drawRect(paper.adjusted(0, 0, -1, -1));
    }
    if (m_selectedLine <= 0)
        return;
    painter.setPen(QPen(FrameColour, 1));
    painter.setBrush(Qt::NoBrush);
    const QRect frame = selectionFrame();
    if (!frame.isEmpty()) {
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        return;
    }
    // An item that draws nothing (no text, or hidden at x = 0) is marked where it stands.
    const QString line = m_sheet->line(m_selectedLine);
    const auto x = FixedMm::parse(SplitField(line, LayoutField::TextX));
    const auto y = FixedMm::parse(SplitField(line, LayoutField::TextY));
    if (!x || !y)
        return;
    // The cross reaches 6 pixels each way from the item's position, using the same offset as the
    // drawn items.
    const QPoint at = mapping().toPixel(*x, *y) + pageOrigin();
    painter.drawLine(at - QPoint(6, 0), at + QPoint(6, 0));
    painter.drawLine(at - QPoint(0, 6), at + QPoint(0, 6));
}

void PreviewWidget::mousePressEvent(QMouseEvent *event)
{
    m_drag = Drag::None;
    if (!m_editing || event->button() != Qt::LeftButton || !m_ready) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const PreviewMapping map = mapping();
    const QPoint pixel = event->position().toPoint() - pageOrigin();
    // The slack is converted from pixels to millimetres, so it stays 2 pixels on screen at any
    // zoom.
    const QList<ItemBox> hits =
        m_boxes.at(map.toMmX(pixel.x()), map.toMmY(pixel.y()), map.pixelsAsMm(PressSlack));
    for (const ItemBox &box : hits) {
        // An item that can't be selected is passed over, so it doesn't block a selectable one at
        // the same spot.
        if (m_selectable && !m_selectable(box))
            continue;
        m_drag = Drag::Pressed;
        m_pressAt = event->position().toPoint();
        emit itemChosen(box);
        break;
    }
    event->accept();
}

void PreviewWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Small jitters during a click don't start a drag. With a start distance of 10, moving 6 right
    // and 4 down is just enough.
    if (m_drag == Drag::Pressed && (event->buttons() & Qt::LeftButton) &&
        (at - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_drag = Drag::Moving;
        m_lastDx = m_lastDy = FixedMm();
        setCursor(Qt::ClosedHandCursor);
        // Prepared before dragStarted, so redraws caused by the listeners can already use the
        // short path.
        startDragRendering();
        emit dragStarted();
    }
    if (m_drag == Drag::Moving) {
        const PreviewMapping map = mapping();
        // Measured from the press point, not from the last event, so dragMoved carries the total
        // shift and rounding doesn't add up.
        const FixedMm dx = map.moveX(at.x() - m_pressAt.x());
        const FixedMm dy = map.moveY(at.y() - m_pressAt.y());
        // Pixel steps that map to the same millimetre values send nothing; going back to the start
        // does send a zero shift.
        if (dx != m_lastDx || dy != m_lastDy) {
            m_lastDx = dx;
            m_lastDy = dy;
            emit dragMoved(dx, dy);
        }
        event->accept();
        return;
    }
    if (m_editing && m_drag == Drag::None && event->buttons() == Qt::NoButton) {
        // The hand over an item says it can be taken and moved.
        const PreviewMapping map = mapping();
        const QPoint pixel = at - pageOrigin();
        bool over = false;
        for (const ItemBox &box : m_boxes.at(map.toMmX(pixel.x()), map.toMmY(pixel.y()))) {
            if (!m_selectable || m_selectable(box)) {
                over = true;
                break;
            }
        }
        if (over)
            setCursor(Qt::OpenHandCursor);
        else
            unsetCursor();
    }
    QWidget::mouseMoveEvent(event);
}

void PreviewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_drag != Drag::None) {
        // A press that never became a move was just a selection and sends no drag signal.
        if (m_drag == Drag::Moving)
            endDrag(false);
        m_drag = Drag::None;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PreviewWidget::endDrag(bool cancelled)
{
    // The drag state is cleared before the signal, so a redraw or focus change set off by a
    // listener sees no drag and can't end it twice. The closing redraw() comes after it to show
    // the listener's final or restored position.
    m_drag = Drag::None;
    m_dragLine = 0;
    m_under = QImage();
    m_underBoxes.clear();
    unsetCursor();
    if (cancelled)
        emit dragCancelled();
    else
        emit dragFinished();
    // The item takes its place in the drawing order again.
    redraw();
}

void PreviewWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_drag == Drag::Moving) {
        // The later button release then finds no drag and can't finish the one just cancelled.
        endDrag(true);
        event->accept();
        return;
    }
    const int key = event->key();
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (m_editing && arrow && m_drag != Drag::Moving) {
        // Arrow keys can arrive with the keypad modifier set; it is removed so it doesn't count as
        // a held modifier key.
        emit arrowPressed(key, event->modifiers() & ~Qt::KeypadModifier);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PreviewWidget::focusOutEvent(QFocusEvent *event)
{
    // A drag whose release never comes (the window lost the mouse) keeps what it moved.
    if (m_drag == Drag::Moving)
        endDrag(false);
    m_drag = Drag::None;
    // Repaints to take away the dotted focus outline.
    update();
    QWidget::focusOutEvent(event);
}
