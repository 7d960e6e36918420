/*
 * Runs a command and turns a DatabaseError into an error box and false; other exceptions pass on
 * to the caller.
 */
#include "ui/common/CommandGuard.h"

#include "store/DatabaseError.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

bool CommandGuard::run(QWidget *owner, const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const DatabaseError &e) {
        QMessageBox::critical(owner, QGuiApplication::applicationDisplayName(), e.message());
    }
    return false;
}
