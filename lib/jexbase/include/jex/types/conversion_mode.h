#pragma once

#include <cstdint>

namespace jex {

// Which generation's text and byte forms the conversions of script values give on the
// calling thread. The runtime sets it from the actor's compatibility flag whenever it
// runs an actor's code and restores the previous mode afterwards. jex::Primitive
// re-exports the type and both accessors as its own members.
enum class ConversionMode : std::int32_t {
    Current = 0,  // the forms of this product generation (every thread starts here)
    CompatV = 1,  // the forms of the previous generation (Norvane V)
};

// The calling thread's mode; Current on a thread that never set one.
ConversionMode getThreadLocalConvertionMode() noexcept;

// Sets the calling thread's mode; other threads are not affected.
void setThreadLocalConvertionMode(ConversionMode mode) noexcept;

// Sets the calling thread's mode for a scope, then gives the thread its mode back.
class ConversionModeScope {
public:
    explicit ConversionModeScope(ConversionMode mode) noexcept : mPrevious(getThreadLocalConvertionMode()) {
        setThreadLocalConvertionMode(mode);
    }
    ~ConversionModeScope() { setThreadLocalConvertionMode(mPrevious); }
    ConversionModeScope(const ConversionModeScope&) = delete;
    ConversionModeScope& operator=(const ConversionModeScope&) = delete;

private:
    const ConversionMode mPrevious;
};

} // namespace jex
