#pragma once

// Lends the runtime's message boxes to a test while it lives: each box is handed to the answer
// at once, in place of the screen and the log, so no test waits for a box to show. The
// answerer it replaces comes back at its end.

#include <jexrt/widgets/message_box.h>

#include <utility>

namespace jex::test {

class MessageBoxHook {
public:
    explicit MessageBoxHook(MessageBoxAnswer answer) : mPrevious(setMessageBoxAnswer(std::move(answer))) {}
    ~MessageBoxHook() { setMessageBoxAnswer(std::move(mPrevious)); }
    MessageBoxHook(const MessageBoxHook&) = delete;
    MessageBoxHook& operator=(const MessageBoxHook&) = delete;

private:
    MessageBoxAnswer mPrevious;
};

} // namespace jex::test
