#pragma once

// The script class "JEX::Compatible::V51::Security::Decryptor": a stream whose bytes, read
// from its target or written to it, are deciphered, read whole or line by line, and the
// one-call "DecryptString" that takes the Base64 text "EncryptString" gives.

#include <jex_compat/objects/cipher_object.h>

#include <jex/crypto/cipher.h>

namespace jex::objects::compatible {

class Q_DECL_EXPORT DecryptorObject : public CipherObject {
public:
    DecryptorObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~DecryptorObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Deciphers the data in place by a provider kind (1 to 4); "SEC" 2 for another number,
    // "SEC" 11 for bad data, "SEC" 13 with the hexadecimal code otherwise.
    static crypto::DecryptStatus doConvert(ActorContext& context, binary_t& data,
                                           constants::DecryptorAlgorithm algorithm, const std::string& password);

protected:
    virtual Variant fncReadLine(std::vector<Variant>&& args);

private:
    static Variant fncDecryptString(ActorContext& context, std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(DecryptorObject)
};

} // namespace jex::objects::compatible
