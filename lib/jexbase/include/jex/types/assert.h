#pragma once

// Invariant checks of the whole system. A failed check writes the assertion line
// "<file>:<line> - assert(<expr>) failed." (or "... failed [<explanation>].")
// through the fatal log and ends the process; it never returns.

namespace jex {
[[noreturn]] void assertion_failed(const char* file, int line, const char* expr,
                                   const char* explanation = nullptr) noexcept;
}

#define JEX_ASSERT(expr) \
    (static_cast<bool>(expr) ? static_cast<void>(0) : ::jex::assertion_failed(__FILE__, __LINE__, #expr))

#define JEX_ASSERT_X(expr, explanation) \
    (static_cast<bool>(expr) ? static_cast<void>(0) \
                             : ::jex::assertion_failed(__FILE__, __LINE__, #expr, explanation))
