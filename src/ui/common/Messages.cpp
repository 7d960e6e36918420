/*
 * Shows modal message boxes and translates between the program's own icon, button and result
 * numbers and those of QMessageBox. TaskMessage fills the box, widens it for its title, waits for
 * the user and looks the clicked button up in the same table that chose the buttons. InfoMessage
 * is a short form of it.
 */
#include "ui/common/Messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>

namespace {

constexpr qsizetype kMaxMessageLength = 2049;

QMessageBox::Icon iconFor(int icon)
{
    switch (icon) {
    case ErrorIcon:
        return QMessageBox::Critical;
    case QuestionIcon:
        return QMessageBox::Question;
    case WarningIcon:
        return QMessageBox::Warning;
    case InformationIcon:
        return QMessageBox::Information;
    // Zero and unknown numbers give a box without an icon.
    default:
        return QMessageBox::NoIcon;
    }
}

// Room beside the title in a title bar: the window menu and the close button.
constexpr int kTitleBarExtra = 120;

// A message box is as narrow as its text; a longer title would be cut in the title bar. The box
// is widened (up to most of the screen) so the whole title shows.
void widenForTitle(QMessageBox &box)
{
    // The title bar's font can differ from the box's own, so the title is measured in that font. A
    // title 500 pixels wide asks for 620; on a screen with 640 available the limit is 640 * 9 / 10
    // = 576.
    const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    int wanted = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarExtra;
    if (const QScreen *screen = box.screen())
        wanted = std::min(wanted, screen->availableGeometry().width() * 9 / 10);
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    // An empty spacer in a new last row, across all columns, sets the minimum width without adding
    // height. The grid takes ownership of it.
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                  1, grid->columnCount());
}

} // namespace

int TaskMessage(QWidget *owner, const QString &title, const QString &instruction, int icon, int buttons,
                const QString &content)
{
    QMessageBox box(owner);
    box.setWindowTitle(title.left(kMaxMessageLength));
    box.setText(instruction.left(kMaxMessageLength));
    box.setInformativeText(content.left(kMaxMessageLength));
    box.setIcon(iconFor(icon));

    struct Choice
    {
        int bit;
        QMessageBox::StandardButton button;
        int result;
    };
    // One row ties the bit a caller passes to the Qt button and the number returned. Buttons 6 (2
    // + 4) show Yes and No, and a click on No returns 7. A new button needs its row here, or its
    // bit is ignored.
    static const Choice choices[] = {
        {OkButton, QMessageBox::Ok, ResultOk},          {YesButton, QMessageBox::Yes, ResultYes},
        {NoButton, QMessageBox::No, ResultNo},          {CancelButton, QMessageBox::Cancel, ResultCancel},
        {RetryButton, QMessageBox::Retry, ResultRetry}, {CloseButton, QMessageBox::Close, ResultClose},
    };
    QMessageBox::StandardButtons shown;
    for (const Choice &choice : choices) {
        if (buttons & choice.bit)
            shown |= choice.button;
    }
    // A value with no known bit still gets an OK button, so the box can be closed.
    box.setStandardButtons(shown ? shown : QMessageBox::StandardButtons(QMessageBox::Ok));
    widenForTitle(box);
    box.exec();

    QAbstractButton *clicked = box.clickedButton();
    for (const Choice &choice : choices) {
        if (clicked && box.standardButton(clicked) == choice.button)
            return choice.result;
    }
    // Reached when no button of the table was clicked.
    return ResultOk;
}

int InfoMessage(QWidget *owner, const QString &instruction, const QString &content)
{
    return TaskMessage(owner, QApplication::applicationDisplayName(), instruction, NoMessageIcon, OkButton,
                       content);
}
