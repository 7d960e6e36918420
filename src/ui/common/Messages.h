#pragma once

#include <QString>

class QWidget;

// Icon numbers of TaskMessage (the system icon identifiers the callers pass).
enum MessageIcon : int {
    NoMessageIcon = 0,
    ErrorIcon = 32513,
    QuestionIcon = 32514,
    WarningIcon = 32515,
    InformationIcon = 32516
};

// Button bits of TaskMessage.
enum MessageButton : int {
    OkButton = 1,
    YesButton = 2,
    NoButton = 4,
    CancelButton = 8,
    RetryButton = 16,
    CloseButton = 32
};

// Results of TaskMessage: which button closed the box.
enum MessageResult : int {
    MessageNotShown = 0,
    ResultOk = 1,
    ResultCancel = 2,
    ResultClose = 3,
    ResultRetry = 4,
    ResultYes = 6,
    ResultNo = 7
};

// A modal message box: title as window title, the instruction as its main text and content as
// its informative text, each cut to 2049 characters. Returns the MessageResult of the button
// that closed it.
int TaskMessage(QWidget *owner, const QString &title, const QString &instruction, int icon, int buttons,
                const QString &content);
// TaskMessage with the application title, no icon and an OK button.
int InfoMessage(QWidget *owner, const QString &instruction, const QString &content);
