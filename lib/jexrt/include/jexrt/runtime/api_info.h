#pragma once

#include <cstdint>

namespace jex {

// A script API version number. 0 is "undefined", 255 is "never"; versions are only ever
// compared, so the type offers no arithmetic.
class ApiVersion {
public:
    static constexpr std::uint8_t undefined = 0;
    static constexpr std::uint8_t never = 255;

    constexpr ApiVersion() noexcept = default;
    constexpr ApiVersion(std::uint8_t value) noexcept : mValue(value) {}

    // Comparisons go through the number, so versions compare with plain numbers as well.
    constexpr operator std::uint8_t() const noexcept { return mValue; }

private:
    std::uint8_t mValue = undefined;
};

// The API sets a declaration applies to, as a bit mask; 0xFF means every set.
enum class ApiSet : std::uint32_t {
    None = 0,
    Desktop = 0x2,
    All = 0xFF,
};

// The platforms a declaration applies to, as a bit mask; 0xFF means every platform.
enum class Platform : std::uint32_t {
    None = 0,
    Windows = 0x1,
    OSX = 0x2,
    Linux = 0x4,
    Android = 0x10,
    All = 0xFF,
};

// When a declaration exists, is published and is deprecated, and where it applies.
// Plain value; the versions always satisfy avail <= pub <= dep <= unavail.
class ApiInfo {
public:
    ApiSet apiSet = ApiSet::None;
    Platform platform = Platform::None;
    ApiVersion avail = ApiVersion::undefined;
    ApiVersion pub = ApiVersion::undefined;
    ApiVersion dep = ApiVersion::never;
    ApiVersion unavail = ApiVersion::never;

    ApiInfo() noexcept = default;
    // Exists and is published from the version on, for every set and platform.
    explicit ApiInfo(ApiVersion version) noexcept;
    // Exists and is published from version on, deprecated and gone from until on.
    ApiInfo(ApiVersion version, ApiVersion until) noexcept;
    ApiInfo(ApiVersion avail, ApiVersion pub, ApiVersion dep, ApiVersion unavail) noexcept;
    ApiInfo(ApiSet set, Platform plat, ApiVersion version) noexcept;
    ApiInfo(ApiSet set, Platform plat, ApiVersion version, ApiVersion until) noexcept;
    ApiInfo(ApiSet set, Platform plat, ApiVersion avail, ApiVersion pub, ApiVersion dep, ApiVersion unavail) noexcept;

    // Exists from the version on but is never published.
    static ApiInfo hidden(ApiVersion version) noexcept;

    // The element exists for that set, version and platform.
    bool isReady(ApiSet set, ApiVersion version, Platform plat) const noexcept;
    // It exists and is listed, not deprecated, at that version.
    bool isPublishing(ApiSet set, ApiVersion version, Platform plat) const noexcept;
    // It is announced for a later version than the given one.
    bool isFeaturePublishing(ApiSet set, ApiVersion version, Platform plat) const noexcept;
    bool isHidden() const noexcept { return pub == ApiVersion::never; }

    friend bool operator==(const ApiInfo& a, const ApiInfo& b) noexcept;
    friend bool operator!=(const ApiInfo& a, const ApiInfo& b) noexcept { return !(a == b); }
    // Orders same-named declarations: set and platform as signed numbers, then the versions.
    friend bool operator<(const ApiInfo& a, const ApiInfo& b) noexcept;

private:
    bool matches(ApiSet set, Platform plat) const noexcept;
};

} // namespace jex
