#include <jex/crypto/openssl.h>

#include <jex/types/assert.h>

#include <dlfcn.h>

namespace jex::openssl {

namespace {

void* library() noexcept {
    // libssl brings the libcrypto it was built with, so one handle finds the functions of both.
    static void* const handle = ::dlopen(JEX_LIBSSL_SONAME, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

} // namespace

void* function(const char* name) noexcept {
    void* const handle = library();
    JEX_ASSERT_X(handle != nullptr, JEX_LIBSSL_SONAME " cannot be opened");
    void* const address = ::dlsym(handle, name);
    JEX_ASSERT_X(address != nullptr, name);
    return address;
}

} // namespace jex::openssl
