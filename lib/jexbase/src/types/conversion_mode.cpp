#include <jex/types/conversion_mode.h>

namespace jex {

namespace {
// Plain thread state: constant-initialised, so no lock and no first-use guard.
thread_local ConversionMode t_conversionMode = ConversionMode::Current;
} // namespace

ConversionMode getThreadLocalConvertionMode() noexcept {
    return t_conversionMode;
}

void setThreadLocalConvertionMode(ConversionMode mode) noexcept {
    t_conversionMode = mode;
}

} // namespace jex
