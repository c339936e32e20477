// The declaration of "JEX::Common::Convert::Hash", its runtime class and its one static
// method, a digest through the base library's hasher.

#include <jex_core/objects/hash_object.h>

#include <jex_core/exceptions/core_errors.h>

#include <jex_core/declaration_text.h>
#include "objects/converter_class.h"

#include <jex/crypto/hasher.h>
#include <jex/types/assert.h>

#include <utility>

namespace jex::objects::core {

namespace {

ConstantSpec algorithm(const char16_t* name, constants::HashAlg value) {
    return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(static_cast<std::int64_t>(value)));
}

} // namespace

HashObject::HashObject(ActorContext& context, const Class& cls, const symbol_t& name) : Object(context, cls, name) {}

HashObject::~HashObject() = default;

const ClassSpec& HashObject::spec() {
    using constants::HashAlg;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Convert::Hash")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Indirect,
        {EnumSpec(ApiInfo(1), sym(u"HashAlgorithm"), EnumType::Enum,
                  {algorithm(u"HALG_SHA1", HashAlg::HALG_SHA1), algorithm(u"HALG_MD4", HashAlg::HALG_MD4),
                   algorithm(u"HALG_MD5", HashAlg::HALG_MD5), algorithm(u"HALG_SHA2_256", HashAlg::HALG_SHA2_256)})},
        {},
        {MethodSpec(ApiInfo(1), sym(u"convert"), MethodModifier::Constant, signature(u"bin (bin data, int halg)"),
                    parameterCandidates(u"halg", u"enum:HashAlgorithm"))},
        {}, {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> HashObject::makeClass(ActorContext& context) {
    // Only the static member: the class makes no instances.
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerStaticMethod(sym(u"convert"), 1, &HashObject::fncConvert, -1);
    return cls;
}

binary_t HashObject::doConvert(const binary_t& data, constants::HashAlg selection) {
    switch (selection) {
    case constants::HashAlg::HALG_SHA1:
    case constants::HashAlg::HALG_MD4:
    case constants::HashAlg::HALG_MD5:
    case constants::HashAlg::HALG_SHA2_256:
        break;
    default:
        throw exceptions::Convert::Hash::General_InvalidAlgorithm();
    }
    binary_t ret = crypto::Hasher::hashData(static_cast<crypto::HashType>(selection), data);
    JEX_ASSERT_X(!ret.empty(), "ハッシュプロバイダエラー");
    return ret;
}

Variant HashObject::fncConvert(ActorContext&, std::vector<Variant>&& args) {
    const binary_t data = args[0].toBinary();
    const auto selection = static_cast<constants::HashAlg>(args[1].toPrimitive().toInteger());
    return Variant(Primitive::Binary(doConvert(data, selection)));
}

} // namespace jex::objects::core
