#include <jex/crypto/cipher.h>

namespace jex::crypto {

namespace {
// Fixed for good: data enciphered in CBC mode by any deliverable is read back with it.
constexpr char16_t kCipherIvText[] = u"Giui8MLIFV646VO4m5WdSr5mcvHkRaojCQc105dazyvd66Nf2l5SJjjsiDLr7q.j";
static_assert(sizeof kCipherIvText / sizeof kCipherIvText[0] == 65, "the vector text has 64 characters");
} // namespace

const binary_t CIPHER_IV = binary_t::fromString(string_t(kCipherIvText), nullptr);

} // namespace jex::crypto
