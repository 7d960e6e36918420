#pragma once

#include <functional>
#include <utility>

class QWidget;

// Where a user command meets the event loop. A database error (a damaged, locked or vanished
// file) ends the command it happened in and is shown as an error box with its Japanese
// message; the program goes on. No exception is left to cross a slot or an event handler:
// every connection and event handler that can reach a database runs its work through here.
class CommandGuard
{
public:
    // Runs command. False when a database error ended it (the message has been shown).
    static bool run(QWidget *owner, const std::function<void()> &command);

    // The slot form for connect(): a functor that runs command through run.
    template <typename F> static auto slot(QWidget *owner, F command)
    {
        return [owner, command = std::move(command)] { run(owner, command); };
    }
};
