#include "ui/WindowKeys.h"

#include "ui/LayoutAdjustPanel.h"
#include "ui/MainCommands.h"
#include "ui/MainWindowForm.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

namespace {
constexpr int kSettingsPage = 0;
constexpr int kRecipientPage = 2;
} // namespace

WindowKeys::WindowKeys(QWidget *window, MainWindowForm &form, MainCommands &commands,
                       std::function<void()> applyFixedItems)
    : QObject(window), m_window(window), m_form(form), m_commands(commands),
      m_fixedItemsApply(std::move(applyFixedItems))
{
}

bool WindowKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target || target->window() != m_window)
        return false;
    // Only the first delivery counts: a key a control ignores travels on to its parents, and
    // Enter that the history search box took must not also search the address book.
    QWidget *focus = QApplication::focusWidget();
    if (focus ? target != focus : target != m_window)
        return false;
    return handleKey(target, static_cast<QKeyEvent *>(event), type == QEvent::ShortcutOverride);
}

bool WindowKeys::handleKey(QWidget *target, QKeyEvent *key, bool override)
{
    const QKeyCombination combination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()));
    if (QAction *command = m_commands.shortcutAction(QKeySequence(combination))) {
        if (override) {
            key->accept(); // the key comes to us as a key press, not to a shortcut or the control
            return true;
        }
        // Ctrl+A checks every recipient only from the address lists; in a box it selects the
        // box's text, in any other list its rows, as everywhere else.
        if (command == m_commands.selectAll && target != m_form.recipientList && target != m_form.senderList)
            return false;
        if (command->isEnabled())
            command->trigger();
        return true;
    }
    if (override || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
        return false;
    const int page = m_form.leftPages->currentIndex();
    if (page == kRecipientPage) {
        // The history page beside the list has its own search box that takes Enter.
        if (m_form.rightPages->isAncestorOf(target))
            return false;
        if (qobject_cast<QTextEdit *>(target) || qobject_cast<QPlainTextEdit *>(target))
            return false;
        if (auto *button = qobject_cast<QPushButton *>(target)) {
            button->click();
            return true;
        }
        m_form.addressSearchButton->click();
        return true;
    }
    if (page == kSettingsPage) {
        auto *box = qobject_cast<QLineEdit *>(target);
        if (box && (m_form.fixItems.contains(box) || box == m_form.fixedAmountEdit)) {
            m_fixedItemsApply();
            return true;
        }
    }
    return false;
}
