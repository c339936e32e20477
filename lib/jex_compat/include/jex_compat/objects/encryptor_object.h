#pragma once

// The script class "JEX::Compatible::V51::Security::Encryptor": a stream whose bytes, read
// from its target or written to it, are enciphered, and the one-call "EncryptString" that gives
// the cipher bytes of a text as one line of Base64.

#include <jex_compat/objects/cipher_object.h>

#include <jex/crypto/cipher.h>

namespace jex::objects::compatible {

class Q_DECL_EXPORT EncryptorObject : public CipherObject {
public:
    EncryptorObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~EncryptorObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Enciphers the data in place by a provider kind (1 to 4); "SEC" 2 for another number,
    // "SEC" 10 for data the provider refuses, "SEC" 13 with the signed decimal code otherwise.
    static crypto::EncryptStatus doConvert(ActorContext& context, binary_t& data,
                                           constants::EncryptorAlgorithm algorithm, const std::string& password);

protected:
    virtual Variant fncWriteString(std::vector<Variant>&& args);

private:
    static Variant fncEncryptString(ActorContext& context, std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(EncryptorObject)
};

} // namespace jex::objects::compatible
