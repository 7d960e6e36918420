#pragma once

#include <QObject>

#include <functional>

class LayoutAdjustPanel;
class PreviewWidget;
class QAction;
class QWidget;
class StyleSheet;

// Joins the preview to the layout adjustment panel while the adjustment page is shown: the
// selected item is framed (and shows its button's caption while it has no text), a press on an
// item selects it as its button would, a drag or an arrow key on the preview moves it through
// the panel's own record rewrite, and Ctrl+Z takes moves back.
class PreviewAdjustment : public QObject
{
    Q_OBJECT

public:
    struct Context
    {
        QWidget *window = nullptr;
        const StyleSheet *sheet = nullptr;
        LayoutAdjustPanel *panel = nullptr;
        PreviewWidget *preview = nullptr;
        // Renders the preview anew.
        std::function<void()> redraw;
        // Composes the slip the preview shows, so an appended item gets its value at once.
        std::function<void()> compose;
    };

    explicit PreviewAdjustment(const Context &context);

    // The adjustment page was shown (true) or left (false).
    void setActive(bool active);
    bool active() const { return m_active; }
    // Ctrl+Z: undo of the panel's last record rewrite.
    QAction *undoAction() const { return m_undo; }

private:
    void selectionChanged();
    void moveByKey(int key, Qt::KeyboardModifiers modifiers);

    Context m_context;
    QAction *m_undo = nullptr;
    bool m_active = false;
};
