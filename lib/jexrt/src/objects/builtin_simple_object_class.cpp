// The script class "__builtin::__Object": the hidden base of the class libraries' script
// classes, its declaration, its runtime class and the factory of plain generic objects.

#include <jexrt/objects/builtin_simple_object.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/types/primitive.h>

namespace jex::objects::builtin {

namespace {

const symbol_t& kObjectPath() {
    return symbol_t::fromStringLiteral(u"_objectPath", 11);
}
const symbol_t& kIsBeforeFirstSync() {
    return symbol_t::fromStringLiteral(u"<isBeforeFirstSync>", 19);
}
const symbol_t& kRegSync() {
    return symbol_t::fromStringLiteral(u"<regSync>", 9);
}
const symbol_t& kSync() {
    return symbol_t::fromStringLiteral(u"<sync>", 6);
}

// Readable, and never saved with the object.
constexpr PropertyModifier kReadOnlyNoSave = PropertyModifier::Readable | PropertyModifier::NoSave;

PropertySpec declareProperty(ApiVersion since, const symbol_t& name, const char16_t* type, std::size_t typeLength) {
    return PropertySpec(ApiInfo::hidden(since), name, kReadOnlyNoSave, TypeInfo::fromStringLiteral(type, typeLength),
                        Validator(), std::vector<CandidateInfo>());
}

MethodSpec declareMethod(ApiVersion since, const symbol_t& name, const char16_t* signature, std::size_t length) {
    return MethodSpec(ApiInfo::hidden(since), name, MethodModifier::None,
                      SignatureText{signature, length}, MethodSpec::ParamCandidates());
}

SimpleObject& simpleObjectOf(IJEXObject* object) {
    return *static_cast<SimpleObject*>(object);
}

} // namespace

const ClassSpec& SimpleObject::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(1), qname_t::fromString(string_t(u"__builtin::__Object")), qname_t(), {},
        ClassFeature::Cloneable | ClassFeature::Marshallable, {}, {}, {},
        {declareProperty(1, kObjectPath(), u"str", 3), declareProperty(5, kIsBeforeFirstSync(), u"bool", 4)},
        {declareMethod(5, kRegSync(), u"void()", 6), declareMethod(7, kSync(), u"void([bool force])", 18)}, {},
        symbol_t(), {});
    return spec;
}

Reference::Local<IJEXObject> SimpleObject::factory(ActorContext& context, const Class& cls, const symbol_t& subType) {
    return Reference::Local<SimpleObject>::make(context, cls, subType);
}

std::unique_ptr<Class> SimpleObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), &SimpleObject::factory, {});
    cls->registerMemberProperty(
        kObjectPath(), 1,
        [](IJEXObject* object) { return Variant(Primitive::String(simpleObjectOf(object).makePathName(false))); }, {},
        TypeInfo::String(), NodeType::Normal, -1);
    cls->registerMemberProperty(
        kIsBeforeFirstSync(), 5,
        [](IJEXObject* object) { return Variant(Primitive::Boolean(simpleObjectOf(object).isBeforeFirstSync())); }, {},
        TypeInfo::Boolean(), NodeType::Normal, -1);
    cls->registerMemberMethod(
        kRegSync(), 5,
        [](IJEXObject* object, std::vector<Variant>&&) {
            simpleObjectOf(object).regSync();
            return Variant();
        },
        NodeType::Normal, -1);
    cls->registerMemberMethod(
        kSync(), 7,
        [](IJEXObject* object, std::vector<Variant>&& arguments) {
            simpleObjectOf(object).sync(!arguments.empty() && arguments.front().toBoolean());
            return Variant();
        },
        NodeType::Normal, -1);
    return cls;
}

} // namespace jex::objects::builtin
