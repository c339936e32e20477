#pragma once

// The script class "JEX::Common::Convert::Decryptor": a converter stream that deciphers bytes with a
// password, by Blowfish or Triple DES, a padding kind and ECB or CBC chosen by a text of
// bracketed tokens. The formats serve existing data: the key is the password's UTF-8 bytes
// without derivation, CBC starts from a fixed vector and ECB is the default, so it protects
// nothing against a determined reader.

#include <jex_core/class_glue.h>
#include <jex_core/objects/stream_object.h>

#include <jex/crypto/cipher.h>

#include <memory>
#include <vector>

namespace jex::objects::core {

class DecryptorObject : public StreamObject {
public:
    DecryptorObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~DecryptorObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    bool readBuffer() override;
    bool flushBuffer() override;

    // Runs the cipher over the data, which becomes the result whatever the status.
    static crypto::DecryptStatus doConvert(binary_t& data, crypto::CryptType type, const string_t& password,
                                         crypto::CryptPaddingType padding, crypto::CryptMode mode);

private:
    Variant constructor(std::vector<Variant>&& args);
    static Variant fncConvert(ActorContext& context, std::vector<Variant>&& args);
    crypto::DecryptStatus convertBuffer();

    crypto::CryptType mType = crypto::CryptType::Blowfish;
    string_t mPassword;
    crypto::CryptPaddingType mPadding = crypto::CryptPaddingType::PKCS5;
    crypto::CryptMode mMode = crypto::CryptMode::ECB;
    string_t mAlgorithm; // the settings text as the script gave it

    JEX_CORE_CLASS_GLUE(DecryptorObject)
};

} // namespace jex::objects::core
