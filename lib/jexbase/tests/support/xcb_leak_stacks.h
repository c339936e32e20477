#pragma once

// Test programs that draw on an X display: under the address sanitizer they unwind the stacks
// of allocations the slow way. The xcb platform keeps no frame pointers, so the leaks of its own
// that scripts/lsan.supp suppresses would otherwise show a broken stack that names no module.
// Weak, as every source of a program that includes it defines it.

// GCC names the address sanitizer with a macro, clang 14 only as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define JEX_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JEX_TEST_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef JEX_TEST_ADDRESS_SANITIZER
extern "C" __attribute__((weak, used, visibility("default"))) const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
#endif
