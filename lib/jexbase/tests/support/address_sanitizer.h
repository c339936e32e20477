#pragma once

// Whether the test program is built with the address sanitizer. Under it freed blocks stay
// resident in the sanitizer's quarantine, so a bound on the process's resident memory measures
// the quarantine rather than the program: such bounds hold only without it.

// GCC names the address sanitizer with a macro, clang 14 only as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define JEX_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JEX_TEST_ADDRESS_SANITIZER 1
#endif
#endif

namespace jex::test {

#ifdef JEX_TEST_ADDRESS_SANITIZER
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

} // namespace jex::test
