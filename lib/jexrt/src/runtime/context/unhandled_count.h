#pragma once

// How many exceptions the application context has reported that no script handler caught,
// since the process started: the self-check suite tells by it whether a check script ran through.

namespace jex::context_detail {

int unhandledExceptionCount() noexcept;

} // namespace jex::context_detail
