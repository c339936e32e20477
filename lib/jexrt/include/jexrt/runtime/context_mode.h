#pragma once

#include <cstdint>

namespace jex {

// What kind of application an actor context runs.
enum class ContextMode : std::int32_t {
    Console = 1, // no window
    Window = 2,  // a tab of the main window
};

// Switches of an actor context, a bit set. New actors take the application context's
// default options.
enum class ContextOptions : std::uint32_t {
    None = 0,
    DebuggingEnabled = 0x100,
    IdeMode = 0x200,
    CompatMode = 0x400, // the previous product generation's rules (Norvane V)
};

constexpr ContextOptions operator|(ContextOptions a, ContextOptions b) noexcept {
    return ContextOptions(std::uint32_t(a) | std::uint32_t(b));
}
constexpr ContextOptions operator&(ContextOptions a, ContextOptions b) noexcept {
    return ContextOptions(std::uint32_t(a) & std::uint32_t(b));
}
constexpr ContextOptions operator~(ContextOptions a) noexcept { return ContextOptions(~std::uint32_t(a)); }
constexpr ContextOptions& operator|=(ContextOptions& a, ContextOptions b) noexcept { return a = a | b; }
constexpr ContextOptions& operator&=(ContextOptions& a, ContextOptions b) noexcept { return a = a & b; }
// Whether any bit of `bits` is set in `options`.
constexpr bool any(ContextOptions options, ContextOptions bits) noexcept {
    return (std::uint32_t(options) & std::uint32_t(bits)) != 0;
}

} // namespace jex
