#pragma once

// Test programs that draw on an X display: under the address sanitizer they unwind the stacks
// of allocations the slow way. The xcb platform keeps no frame pointers, so the leaks of its own
// that scripts/lsan.supp suppresses would otherwise show a broken stack that names no module.
// Weak, as every source of a program that includes it defines it.

#include "support/address_sanitizer.h"

#ifdef JEX_TEST_ADDRESS_SANITIZER
extern "C" __attribute__((weak, used, visibility("default"))) const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
#endif
