#pragma once

// What the declarations and runtime classes of the converter streams share: the three
// constructor signatures over a ByteArray, a readable and a writable target, the constant
// static convert, and a class that makes instances and binds "<init>" and convert.

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>

#include <memory>
#include <utility>
#include <vector>

namespace jex::objects::core {

// A converter stream's declaration: base "JEX::Common::Convert::Stream", its "<init>" with the
// given signatures, its static convert, and any enumerations and properties of its own. The
// candidates apply to both "<init>" and convert.
inline ClassSpec converterSpec(const char16_t* name, std::vector<SignatureText> inits,
                               SignatureText convert, const MethodSpec::ParamCandidates& candidates = {},
                               std::vector<EnumSpec> enums = {}, std::vector<PropertySpec> properties = {}) {
    return ClassSpec(ApiInfo(1), qname_t::fromString(string_t(name)),
                     qname_t::fromString(string_t(u"JEX::Common::Convert::Stream")), {}, ClassFeature::None,
                     std::move(enums), {},
                     {MethodSpec(ApiInfo(1), sym(u"convert"), MethodModifier::Constant, convert, candidates)},
                     std::move(properties),
                     {MethodSpec(ApiInfo(1), sym(u"<init>"), MethodModifier::None, std::move(inits), candidates)}, {},
                     symbol_t(), {});
}

// One enumeration parameter's candidates.
template <std::size_t P, std::size_t E>
MethodSpec::ParamCandidates parameterCandidates(const char16_t (&parameter)[P], const char16_t (&candidates)[E]) {
    return MethodSpec::ParamCandidates{{sym(parameter), CandidateInfo::fromStringLiteral(candidates, E - 1)}};
}

// The runtime class of converter stream T: instances of T, "<init>" bound to the given member
// and the static convert to the given function.
template <typename T>
std::unique_ptr<Class> makeConverterClass(ActorContext& context, Variant (T::*constructor)(std::vector<Variant>&&),
                                          Class::StaticInvoker convert) {
    std::unique_ptr<Class> cls = Class::make(
        context, T::spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<T>::make(c, k, name));
        },
        {});
    cls->registerStaticMethod(sym(u"convert"), 1, std::move(convert), -1);
    cls->registerMemberMethod(
        sym(u"<init>"), 1,
        [constructor](IJEXObject* o, std::vector<Variant>&& args) {
            return (static_cast<T*>(o)->*constructor)(std::move(args));
        },
        NodeType::Normal);
    return cls;
}

} // namespace jex::objects::core
