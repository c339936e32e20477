#pragma once

// The script class "JEX::Common::Convert::Decryptor": a converter stream that deciphers bytes with a
// password, by Blowfish or Triple DES, a padding kind and ECB or CBC chosen by a text of
// bracketed tokens (see CipherStreamObject for what the formats protect).

#include <jex_core/class_glue.h>
#include <jex_core/objects/cipher_stream_object.h>

#include <memory>

namespace jex::objects::core {

class DecryptorObject : public CipherStreamObject {
public:
    DecryptorObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~DecryptorObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    bool flushBuffer() override;

    // Runs the cipher over the data, which becomes the result whatever the status.
    static crypto::DecryptStatus doConvert(binary_t& data, crypto::CryptType type, const string_t& password,
                                         crypto::CryptPaddingType padding, crypto::CryptMode mode);

private:
    static bool run(binary_t& data, crypto::CryptType type, const string_t& password,
                    crypto::CryptPaddingType padding, crypto::CryptMode mode);

    JEX_CORE_CLASS_GLUE(DecryptorObject)
};

} // namespace jex::objects::core
