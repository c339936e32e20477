#pragma once

#include <jexrt/runtime/api_info.h>

#include <jex/types/string.h>

#include <QUuid>

#include <cstdint>
#include <vector>

namespace jex {

// The product's identity for the whole process. The launcher fills it once, before the
// application object exists; everything else only reads it. Reading before that is a broken
// invariant.
struct AppInfo {
    struct NameSet {
        string_t shortName; // display name
        string_t longName;  // display name with the edition
        string_t shortId;   // display name without blanks or slashes
        string_t longId;    // display name with the edition, without blanks or slashes
    };

    AppInfo() = delete;

    // Arguments are decoded as UTF-8, the encoding of command lines on this platform.
    static void initialize(int argc, const char* const* argv, bool productReleaseBuild, const QUuid& uuid,
                           const NameSet& names, const string_t& versionPrefix, const string_t& versionSuffix,
                           std::uint32_t versionU32, std::uint32_t privateBuild, const NameSet& companyNames,
                           const string_t& domain, ApiSet defaultApiSet, ApiVersion minApiVersion,
                           ApiVersion maxApiVersion, std::uint64_t defaultStackSizeLimit);

    static bool isInitialized() noexcept;
    static bool isProductReleaseBuild() noexcept;
    static constexpr bool isDebugBuild() noexcept {
#ifdef NDEBUG
        return false;
#else
        return true;
#endif
    }

    static const std::vector<string_t>& args();
    static const string_t& appExecutablePath();
    static const string_t& appExecutableDir();
    static const QUuid& appUuid();
    static const NameSet& appName();
    static const NameSet& appCompanyName();
    static const string_t& appDomain();
    static const string_t& appVersion();
    static const string_t& appVersionPrefix();
    static const string_t& appVersionSuffix();
    static std::uint32_t appVersionU32();
    static std::uint32_t privateBuild();
    static ApiSet defaultApiSet();
    static ApiVersion minApiVersion();
    static ApiVersion maxApiVersion();
    static std::uint64_t defaultStackSizeLimit();
};

// The operating system the process runs on. Each value is worked out once, on first use.
struct PlatformInfo {
    PlatformInfo() = delete;

    // The runtime reports itself as the platform its scripts were written for.
    static Platform platform() noexcept { return Platform::Windows; }
    static const string_t& os();
    static const string_t& os_for_UA();
    static const string_t& os_version();
    // A 32-bit build on a 64-bit system.
    static bool isWow64Process();
};

} // namespace jex
