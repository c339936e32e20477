#pragma once

#include <functional>
#include <utility>

namespace jex {

// Runs its function once when it goes out of scope: the way to attach work to the end of a
// block whatever path leaves it. An empty function runs nothing; a moved-from guard neither.
class _finally_action {
public:
    _finally_action() noexcept = default;
    explicit _finally_action(std::function<void()> action) noexcept : mAction(std::move(action)) {}
    _finally_action(_finally_action&& other) noexcept : mAction(std::exchange(other.mAction, nullptr)) {}
    _finally_action(const _finally_action&) = delete;
    _finally_action& operator=(const _finally_action&) = delete;
    _finally_action& operator=(_finally_action&&) = delete;
    ~_finally_action() {
        if (mAction)
            mAction();
    }

private:
    std::function<void()> mAction;
};

} // namespace jex
