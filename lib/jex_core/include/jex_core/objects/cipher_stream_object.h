#pragma once

// What the encryptor and decryptor streams share: the password, the settings chosen by a text
// of bracketed tokens and kept as the script gave it ("algorithm"), and one cipher run over the
// whole buffer. The derived class gives the direction and the failure it raises. The formats
// serve existing data: the key is the password's UTF-8 bytes without derivation, CBC starts
// from a fixed vector and ECB is the default, so they hide data from a casual reader only.

#include <jex_core/class_glue.h>
#include <jex_core/objects/stream_object.h>

#include <jex/crypto/cipher.h>
#include <jex/types/exception.h>

#include <memory>
#include <vector>

namespace jex::objects::core {

class CipherStreamObject : public StreamObject {
public:
    ~CipherStreamObject() override;

protected:
    // One direction of the cipher: true on success; the data becomes the output either way.
    using Run = bool (*)(binary_t& data, crypto::CryptType type, const string_t& password,
                         crypto::CryptPaddingType padding, crypto::CryptMode mode);
    using Failure = jex_exception (*)();

    CipherStreamObject(ActorContext& context, const Class& cls, const symbol_t& name, Run run, Failure failure);

    // The declaration of "JEX::Common::Convert::Encryptor" or "...::Decryptor"; the members
    // "<init>", convert and "algorithm" of its class.
    static ClassSpec declaration(const char16_t* name);
    static void registerMembers(Class& cls, Run run, Failure failure);

    bool readBuffer() override;
    // Runs the cipher over the buffer; false when it failed (the buffer holds its output).
    bool convertBuffer();
    void raiseFailure() const { throw mFailure(); }

private:
    Variant constructor(std::vector<Variant>&& args);
    static Variant convertOnce(std::vector<Variant>&& args, Run run, Failure failure);

    Run mRun;
    Failure mFailure;
    crypto::CryptType mType = crypto::CryptType::Blowfish;
    string_t mPassword;
    crypto::CryptPaddingType mPadding = crypto::CryptPaddingType::PKCS5;
    crypto::CryptMode mMode = crypto::CryptMode::ECB;
    string_t mAlgorithm;

    JEX_CORE_CLASS_GLUE(CipherStreamObject)
};

} // namespace jex::objects::core
