#pragma once

// What the encryptor and decryptor streams share: their declaration, the settings text of
// bracketed tokens ("[CALG_3DES_EEE][CMODE_CBC]"), the password rule and the one cipher call.
// The formats serve existing data: the key is the password's UTF-8 bytes without derivation,
// CBC starts from the base library's fixed vector, and ECB is the default.

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/variant.h>

#include <jex/crypto/cipher.h>
#include <jex/types/binary.h>
#include <jex/types/string.h>

#include <vector>

namespace jex::objects::core {

struct CipherSettings {
    crypto::CryptType type = crypto::CryptType::Blowfish;
    crypto::CryptPaddingType padding = crypto::CryptPaddingType::PKCS5;
    crypto::CryptMode mode = crypto::CryptMode::ECB;
};

// The tokens between "[" and "]", in order; text outside brackets and a token left open at
// the end are dropped.
std::vector<string_t> parseCryptType(const string_t& text);

// The settings the tokens select, later ones overriding earlier ones of their group. An
// unknown token, or Triple DES with the header padding, raises MethodAccess_InvalidArgs.
CipherSettings cipherSettings(const string_t& text);

// The password argument's text; fewer than 4 UTF-16 units raise Security General_InvalidPassword.
// The password itself never enters an error text.
string_t checkedPassword(const Variant& argument);

// The declaration of "JEX::Common::Convert::Encryptor" or "...::Decryptor".
ClassSpec cipherStreamSpec(const char16_t* name);

} // namespace jex::objects::core
