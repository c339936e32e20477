#pragma once

// What the compatibility cipher streams "JEX::Compatible::V51::Security::Encryptor" and
// "...::Decryptor" share. The Blowfish kinds (0, 5, 6) hand every operation to an inner core
// cipher stream; the provider kinds (1 to 4: DES, two Triple DES kinds, RC2) convert the whole
// content in one call of the provider cipher (jex/crypto/provider_cipher.h). The provider kinds
// and the old Blowfish formats are weak: they serve data that old applications enciphered.

#include <jex_core/class_glue.h>
#include <jex_core/objects/stream_object.h>

#include <jex/types/exception.h>

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jex::objects::compatible {

namespace constants {
enum CipherAlgorithm : std::int64_t {
    CALG_BLOWFISH = 0,
    CALG_DES = 1,
    CALG_3DES_EEE = 2,
    CALG_3DES_EDE = 3,
    CALG_RC2 = 4,
    CALG_BLOWFISH2 = 5,
    CALG_BLOWFISH3 = 6,
};
using EncryptorAlgorithm = CipherAlgorithm;
using DecryptorAlgorithm = CipherAlgorithm;
} // namespace constants

class Q_DECL_EXPORT CipherObject : public core::StreamObject {
public:
    ~CipherObject() override;

    // The algorithm number of a script argument; "SEC" 2 outside 0 to 6.
    static constants::CipherAlgorithm checkedAlgorithm(const ActorContext& context, const Variant& argument);
    static bool isBlowfish(constants::CipherAlgorithm algorithm);
    // The settings text of the inner core cipher stream of a Blowfish kind.
    static const char16_t* blowfishSettings(constants::CipherAlgorithm algorithm);
    // The password of a provider kind as native bytes; "SEC" 3 below 4 bytes.
    static std::string checkedPassword(const ActorContext& context, const Variant& argument);
    // The static "convert" of the core cipher class, its errors in the previous generation's terms.
    static Variant coreConvert(ActorContext& context, const char16_t* coreClass, std::vector<Variant>&& args);

protected:
    // Runs a provider kind (1 to 4) over the data in place: "SEC" 2 for another number, the
    // bad-data error given for data the provider refuses, "SEC" 13 with the code, written by
    // `code`, otherwise.
    static void providerConvert(const ActorContext& context, binary_t& data, constants::CipherAlgorithm algorithm,
                                const std::string& password, bool encrypt, std::int64_t badData,
                                QString (*code)(std::uint32_t));

    // One direction of the provider cipher over the data in place; raises on failure.
    using Convert = void (*)(ActorContext& context, binary_t& data, constants::CipherAlgorithm algorithm,
                             const std::string& password);

    CipherObject(ActorContext& context, const Class& cls, const symbol_t& name, const char16_t* coreClass,
                 Convert convert);

    using Member = Variant (*)(CipherObject& object, std::vector<Variant>&& args);
    using StaticMember = Variant (*)(ActorContext& context, std::vector<Variant>&& args);
    using Factory = Reference::Local<IJEXObject> (*)(ActorContext& context, const Class& cls, const symbol_t& name);

    // The declaration of "...::Encryptor" or "...::Decryptor": its static string function, the
    // members after "<init>", "Close" and "Read", in order.
    static ClassSpec declaration(const char16_t* name, MethodSpec&& stringFunction, std::vector<MethodSpec>&& members);
    // The class with the string function, the properties, "<init>", "Close", "Read" and then
    // the members given.
    static std::unique_ptr<Class> makeCipherClass(ActorContext& context, const ClassSpec& spec, Factory factory,
                                                  const char16_t* stringFunction, StaticMember function,
                                                  const std::vector<std::pair<const char16_t*, Member>>& members);

    bool readBuffer() override;
    bool flushBuffer() override;
    Variant fncClose(std::vector<Variant>&& args) override;
    Variant fncRead(std::vector<Variant>&& args) override;
    Variant fncWrite(std::vector<Variant>&& args) override;

    // The bytes of the underlying read (the inner stream's or this stream's), void at the end.
    Variant readRaw(std::vector<Variant>&& args);

private:
    Variant constructor(std::vector<Variant>&& args);
    // The inner stream's member of that name called with the arguments; "SEC" 7 once closed.
    Variant callInner(const char16_t* member, std::vector<Variant>&& args);

    const char16_t* mCoreClass;
    Convert mConvert;
    constants::CipherAlgorithm mAlgorithm = constants::CALG_BLOWFISH;
    bool mUseCoreCipher = false;
    Reference::Strong<IJEXObject> mCoreCipher;
    std::string mPassword;
    std::string mFileName;
    std::string mPathName;

    JEX_CORE_CLASS_GLUE(CipherObject)
};

} // namespace jex::objects::compatible
