/*
 * Carries preview gestures into the panel and the panel's selection back out to the preview. A
 * press reaches selectByButton first, so the panel has its selection by the time the drag signals
 * of the same press arrive. A changed selection comes back as a framed line and caption, followed
 * by a redraw. The window, panel, preview and redraw callback are used without a null check, so
 * they must be set; compose may be left empty.
 */
#include "ui/PreviewAdjustment.h"

#include "layout/StyleSheet.h"
#include "layout/render/ItemBoxes.h"
#include "ui/LayoutAdjustPanel.h"
#include "ui/PreviewWidget.h"
#include "ui/common/CommandGuard.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

using namespace Qt::StringLiterals;

PreviewAdjustment::PreviewAdjustment(const Context &context) : QObject(context.window), m_context(context)
{
    LayoutAdjustPanel *panel = m_context.panel;
    PreviewWidget *preview = m_context.preview;
    // Only the first record of a data number is what its button selects and rewrites.
    preview->setSelectable([this](const ItemBox &box) {
        return m_context.panel->buttonFor(box.dataNumber) &&
               m_context.sheet->findItem(box.dataNumber) == box.line;
    });
    connect(preview, &PreviewWidget::itemChosen, panel, [panel](const ItemBox &box) {
        if (panel->selectedLine() != box.line || panel->selectedNumber() != box.dataNumber)
            panel->selectByButton(box.dataNumber);
    });
    connect(preview, &PreviewWidget::dragStarted, panel, &LayoutAdjustPanel::beginDrag);
    connect(preview, &PreviewWidget::dragMoved, panel, &LayoutAdjustPanel::dragBy);
    connect(preview, &PreviewWidget::dragFinished, panel, &LayoutAdjustPanel::finishDrag);
    connect(preview, &PreviewWidget::dragCancelled, panel, &LayoutAdjustPanel::cancelDrag);
    connect(preview, &PreviewWidget::arrowPressed, this, &PreviewAdjustment::moveByKey);
    connect(panel, &LayoutAdjustPanel::selectionChanged, this, &PreviewAdjustment::selectionChanged);
    connect(panel, &LayoutAdjustPanel::itemAppended, this, [this] {
        // Compose runs before the redraw, otherwise the page would be drawn without the new item's
        // value.
        if (m_context.compose)
            CommandGuard::run(m_context.window, m_context.compose);
        m_context.redraw();
    });

    m_undo = new QAction(u"元に戻す"_s, m_context.window);
    m_undo->setObjectName(u"layoutUndo"_s);
    m_undo->setShortcut(QKeySequence::Undo);
    // A text box that has its own undo keeps Ctrl+Z for its typing.
    m_undo->setShortcutContext(Qt::WindowShortcut);
    // A window shortcut works only once its action belongs to a widget; being in no menu does not
    // matter.
    m_context.window->addAction(m_undo);
    connect(m_undo, &QAction::triggered, panel, &LayoutAdjustPanel::undo);
}

void PreviewAdjustment::setActive(bool active)
{
    m_active = active;
    m_context.preview->setItemEditing(active);
    // Comes after setItemEditing because the render options used by this redraw depend on the
    // editing flag.
    selectionChanged();
}

void PreviewAdjustment::selectionChanged()
{
    const LayoutAdjustPanel *panel = m_context.panel;
    m_context.preview->setSelectedItem(panel->selectedLine(), panel->selectedCaption());
    m_context.redraw();
}

void PreviewAdjustment::moveByKey(int key, Qt::KeyboardModifiers modifiers)
{
    using Direction = LayoutAdjustPanel::Direction;
    // The preview emits arrowPressed for the four arrow keys alone, so what remains here is Down.
    const Direction direction = key == Qt::Key_Left    ? Direction::Left
                                : key == Qt::Key_Right ? Direction::Right
                                : key == Qt::Key_Up    ? Direction::Up
                                                       : Direction::Down;
    m_context.panel->move(direction, modifiers);
}
