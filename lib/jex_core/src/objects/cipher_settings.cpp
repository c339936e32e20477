// The settings text, password rule and declaration of the cipher streams.

#include "objects/cipher_settings.h"

#include <jex_core/exceptions/core_errors.h>

#include "objects/converter_class.h"

#include <jexrt/exceptions/sys_errors.h>

#include <QString>

namespace jex::objects::core {

std::vector<string_t> parseCryptType(const string_t& text) {
    std::vector<string_t> tokens;
    const QString& units = text.q_str();
    int start = -1;
    for (int i = 0; i < units.size(); ++i) {
        if (start < 0) {
            if (units[i] == QLatin1Char('['))
                start = i + 1;
        } else if (units[i] == QLatin1Char(']')) {
            tokens.emplace_back(units.mid(start, i - start));
            start = -1;
        }
    }
    return tokens;
}

CipherSettings cipherSettings(const string_t& text) {
    using crypto::CryptMode;
    using crypto::CryptPaddingType;
    using crypto::CryptType;
    CipherSettings settings;
    for (const string_t& token : parseCryptType(text)) {
        const QString& t = token.q_str();
        if (t == QLatin1String("CALG_BLOWFISH"))
            settings.type = CryptType::Blowfish;
        else if (t == QLatin1String("CALG_3DES_EDE"))
            settings.type = CryptType::TripleDES2;
        else if (t == QLatin1String("CALG_3DES_EEE"))
            settings.type = CryptType::TripleDES3;
        else if (t == QLatin1String("CPAD_TAMBER_COMPAT"))
            settings.padding = CryptPaddingType::DataHeader;
        else if (t == QLatin1String("CPAD_RAW"))
            settings.padding = CryptPaddingType::Raw;
        else if (t == QLatin1String("CPAD_PKCS5"))
            settings.padding = CryptPaddingType::PKCS5;
        else if (t == QLatin1String("CMODE_ECB"))
            settings.mode = CryptMode::ECB;
        else if (t == QLatin1String("CMODE_CBC"))
            settings.mode = CryptMode::CBC;
        else
            throw exceptions::SYS::MethodAccess_InvalidArgs();
    }
    // The header format exists for Blowfish only.
    if (settings.type != CryptType::Blowfish && settings.padding == CryptPaddingType::DataHeader)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return settings;
}

string_t checkedPassword(const Variant& argument) {
    string_t password = argument.toString();
    if (password.q_str().size() < 4)
        throw exceptions::Convert::Security::General_InvalidPassword();
    return password;
}

namespace {

ConstantSpec token(const char16_t* name, const char16_t* text) {
    return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), string_t(text));
}

} // namespace

ClassSpec cipherStreamSpec(const char16_t* name) {
    static const char16_t kCandidates[] = u"enum:CryptoAlgorithm, enum:CryptpPadding, enum:CryptpMode";
    return converterSpec(
        name,
        {signature(u"void (ByteArray b_arr, str password, int calg)"),
         signature(u"void (readable r_obj,  str password, int calg)"),
         signature(u"void (writable w_obj,  str password, int calg)")},
        signature(u"bin (bin data, str password, int calg)"), parameterCandidates(u"calg", kCandidates),
        {EnumSpec(ApiInfo(1), sym(u"CryptoAlgorithm"), EnumType::Enum,
                  {token(u"CALG_BLOWFISH", u"[CALG_BLOWFISH]"), token(u"CALG_3DES_EEE", u"[CALG_3DES_EEE]"),
                   token(u"CALG_3DES_EDE", u"[CALG_3DES_EDE]")}),
         EnumSpec(ApiInfo(1), sym(u"CryptpPadding"), EnumType::Enum,
                  {token(u"CPAD_TAMBER_COMPAT", u"[CPAD_TAMBER_COMPAT]"), token(u"CPAD_RAW", u"[CPAD_RAW]"),
                   token(u"CPAD_PKCS5", u"[CPAD_PKCS5]")}),
         EnumSpec(ApiInfo(1), sym(u"CryptpMode"), EnumType::Enum,
                  {token(u"CMODE_ECB", u"[CMODE_ECB]"), token(u"CMODE_CBC", u"[CMODE_CBC]")})},
        {PropertySpec(ApiInfo(1), sym(u"algorithm"), PropertyModifier::Readable, TypeInfo::String(), Validator(),
                      std::vector<CandidateInfo>())});
}

} // namespace jex::objects::core
