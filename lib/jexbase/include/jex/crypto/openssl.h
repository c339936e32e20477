#pragma once

// OpenSSL (libssl and the libcrypto it depends on), opened on the first call that needs it:
// most runs never encipher or ask a TLS server anything, and mapping and relocating the two
// libraries with the program took a third of the loader's symbol look-ups at start-up.
//
//   JEX_OPENSSL(EVP_CIPHER_CTX_new)()
//
// names a function that the OpenSSL headers (included by the caller) declare and yields a
// pointer of its own type, looked up once per place of use. Macros of the headers that stand
// for calls (OPENSSL_free, SSL_get_app_data, sk_..._num) are spelt out as the calls they make.

namespace jex::openssl {

// The address of the named function. A library that cannot be opened or lacks the function
// ends the process, as a library missing at start-up would have.
void* function(const char* name) noexcept;

} // namespace jex::openssl

#define JEX_OPENSSL(name)                                                                              \
    ([]() noexcept {                                                                                   \
        static const auto resolved = reinterpret_cast<decltype(&::name)>(::jex::openssl::function(#name)); \
        return resolved;                                                                               \
    }())
