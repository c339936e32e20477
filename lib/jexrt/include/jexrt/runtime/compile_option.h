#pragma once

#include <cstdint>

namespace jex {

// The bits of one compilation request (Engine::compile).
enum class CompileOption : std::uint32_t {
    None = 0,
    FixedEncoding = 1, // the text's encoding is settled: "@encoding" directives are ignored
    Evaluation = 2,    // expression statements store their value as the section's result
    BreakPoints = 4,   // breakable points for the debugger are compiled in
    Encrypted = 8,     // the source came encrypted; the mark is copied into the unit
    CompatMode = 16,   // the previous generation's rules, as an actor in that mode compiles
};

constexpr CompileOption operator|(CompileOption a, CompileOption b) noexcept {
    return CompileOption(std::uint32_t(a) | std::uint32_t(b));
}
constexpr CompileOption operator&(CompileOption a, CompileOption b) noexcept {
    return CompileOption(std::uint32_t(a) & std::uint32_t(b));
}
constexpr CompileOption& operator|=(CompileOption& a, CompileOption b) noexcept { return a = a | b; }
constexpr bool any(CompileOption options, CompileOption bits) noexcept {
    return (std::uint32_t(options) & std::uint32_t(bits)) != 0;
}

} // namespace jex
