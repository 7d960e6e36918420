#include "ui/common/Messages.h"

#include <QGuiApplication>
#include <QMessageBox>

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
    default:
        return QMessageBox::NoIcon;
    }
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
    box.setStandardButtons(shown ? shown : QMessageBox::StandardButtons(QMessageBox::Ok));
    box.exec();

    QAbstractButton *clicked = box.clickedButton();
    for (const Choice &choice : choices) {
        if (clicked && box.standardButton(clicked) == choice.button)
            return choice.result;
    }
    return ResultOk;
}

int InfoMessage(QWidget *owner, const QString &instruction, const QString &content)
{
    return TaskMessage(owner, QGuiApplication::applicationDisplayName(), instruction, NoMessageIcon, OkButton,
                       content);
}
