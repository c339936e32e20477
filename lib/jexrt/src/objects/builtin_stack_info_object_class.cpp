// The script class "__builtin::__StackInfo": its declaration, its runtime class and the
// getters of its properties.

#include <jexrt/objects/builtin_stack_info_object.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_feature.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/types/primitive.h>

namespace jex::objects::builtin {

namespace {

constexpr ApiVersion kSince = 2;

const symbol_t& kSourceUrl() {
    return symbol_t::fromStringLiteral(u"sourceUrl", 9);
}
const symbol_t& kSourceLine() {
    return symbol_t::fromStringLiteral(u"sourceLine", 10);
}
const symbol_t& kSourceCol() {
    return symbol_t::fromStringLiteral(u"sourceCol", 9);
}
const symbol_t& kTop() {
    return symbol_t::fromStringLiteral(u"top", 3);
}
const symbol_t& kCaller() {
    return symbol_t::fromStringLiteral(u"caller", 6);
}

PropertySpec declareProperty(const symbol_t& name, const char16_t* type, std::size_t typeLength) {
    return PropertySpec(ApiInfo(kSince), name, PropertyModifier::Readable, TypeInfo::fromStringLiteral(type, typeLength),
                        Validator(), std::vector<CandidateInfo>());
}

const vm::StackDigest& digestOf(IJEXObject* object) {
    return static_cast<StackInfoObject*>(object)->digest();
}

} // namespace

const ClassSpec& StackInfoObject::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(kSince), qname_t::fromString(string_t(u"__builtin::__StackInfo")),
        qname_t::fromString(string_t(u"__builtin::__Object")), {},
        ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::Indirect, {},
        {declareProperty(kTop(), u"__builtin::__StackInfo", 22)}, {},
        {declareProperty(kSourceUrl(), u"str", 3), declareProperty(kSourceLine(), u"int", 3),
         declareProperty(kSourceCol(), u"int", 3), declareProperty(kCaller(), u"__builtin::__StackInfo?", 23)},
        {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> StackInfoObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerStaticProperty(
        kTop(), kSince,
        [](ActorContext& c) {
            return Variant(Reference::Local<IJEXObject>(make(c, c.engine().getStackTop(vm::StackDigestOption::Simple))));
        },
        {}, -1);
    cls->registerMemberProperty(
        kSourceUrl(), kSince,
        [](IJEXObject* object) { return Variant(Primitive::String(string_t(digestOf(object).url().toString()))); },
        {}, TypeInfo::String(), NodeType::Normal, -1);
    cls->registerMemberProperty(
        kSourceLine(), kSince,
        [](IJEXObject* object) { return Variant(Primitive::Integer(digestOf(object).position.line())); }, {},
        TypeInfo::Integer(), NodeType::Normal, -1);
    cls->registerMemberProperty(
        kSourceCol(), kSince,
        [](IJEXObject* object) { return Variant(Primitive::Integer(digestOf(object).position.col())); }, {},
        TypeInfo::Integer(), NodeType::Normal, -1);
    cls->registerMemberProperty(
        kCaller(), kSince,
        [](IJEXObject* object) {
            ActorContext& c = object->context();
            const std::vector<vm::StackDigest> trace = c.engine().getStackTrace(vm::StackDigestOption::Simple);
            const vm::StackDigest* caller = callerOf(trace, digestOf(object).frameId);
            return caller ? Variant(Reference::Local<IJEXObject>(make(c, vm::StackDigest(*caller)))) : Variant();
        },
        {}, TypeInfo(), NodeType::Normal, -1);
    return cls;
}

} // namespace jex::objects::builtin
