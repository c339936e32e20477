#pragma once

// What every class and member declaration carries, and the bit operations of their flag sets.

#include <jexrt/runtime/api_info.h>

#include <jexc/jex5/annotation.h>

#include <type_traits>
#include <vector>

namespace jex {

// True when any bit of the (already masked) flag set is set.
template <class Flags, class = std::enable_if_t<std::is_enum_v<Flags>>>
constexpr bool flagged(Flags flags) noexcept {
    return static_cast<std::underlying_type_t<Flags>>(flags) != 0;
}

// Bitwise operators for a scoped flag-set enumeration.
#define JEX_FLAG_SET_OPERATORS(Flags)                                                             \
    constexpr Flags operator|(Flags a, Flags b) noexcept {                                       \
        using U = std::underlying_type_t<Flags>;                                                 \
        return static_cast<Flags>(static_cast<U>(a) | static_cast<U>(b));                        \
    }                                                                                             \
    constexpr Flags operator&(Flags a, Flags b) noexcept {                                       \
        using U = std::underlying_type_t<Flags>;                                                 \
        return static_cast<Flags>(static_cast<U>(a) & static_cast<U>(b));                        \
    }                                                                                             \
    constexpr Flags operator~(Flags a) noexcept {                                                \
        using U = std::underlying_type_t<Flags>;                                                 \
        return static_cast<Flags>(~static_cast<U>(a));                                           \
    }

// API information and the annotations a script declaration was written with (none for
// class-library declarations).
class SpecBase {
public:
    using Annotations = std::vector<compiler::jex5::Annotation>;

    SpecBase() = default;
    explicit SpecBase(const ApiInfo& apiInfo) : mApiInfo(apiInfo) {}
    SpecBase(const SpecBase&) = default;
    SpecBase(SpecBase&&) noexcept = default;
    SpecBase& operator=(const SpecBase&) = default;
    SpecBase& operator=(SpecBase&&) noexcept = default;
    virtual ~SpecBase() = default;

    const ApiInfo& apiInfo() const noexcept { return mApiInfo; }
    const Annotations& annotations() const noexcept { return mAnnotations; }
    Annotations& annotations() noexcept { return mAnnotations; }

    bool operator==(const SpecBase& other) const {
        return mApiInfo == other.mApiInfo && mAnnotations == other.mAnnotations;
    }
    bool operator!=(const SpecBase& other) const { return !(*this == other); }

private:
    ApiInfo mApiInfo;
    Annotations mAnnotations;
};

} // namespace jex
