// The script class "__builtin::__Class", the class of class objects: its declaration and
// its runtime class.

#include <jexrt/objects/builtin_class_object.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/primitive.h>

namespace jex::objects::builtin {

namespace {

const symbol_t& kName() {
    return symbol_t::fromStringLiteral(u"name", 4);
}
const symbol_t& kFullName() {
    return symbol_t::fromStringLiteral(u"fullName", 8);
}

PropertySpec declareText(const symbol_t& name) {
    return PropertySpec(ApiInfo(1), name, PropertyModifier::Readable, TypeInfo::fromStringLiteral(u"str", 3),
                        Validator(), std::vector<CandidateInfo>());
}

const Class& targetOf(IJEXObject* object) {
    return static_cast<ClassObject*>(object)->targetClass();
}

} // namespace

const ClassSpec& ClassObject::spec() {
    static const ClassSpec spec(ApiInfo::hidden(1), qname_t::fromString(string_t(u"__builtin::__Class")), qname_t(),
                                {}, ClassFeature::Indirect, {}, {}, {}, {declareText(kName()), declareText(kFullName())},
                                {}, {}, kFullName(), {});
    return spec;
}

std::unique_ptr<Class> ClassObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerMemberProperty(
        kName(), 1, [](IJEXObject* object) { return Variant(Primitive::String(targetOf(object).name().name().str())); },
        {}, TypeInfo::String(), NodeType::Normal, -1);
    cls->registerMemberProperty(
        kFullName(), 1, [](IJEXObject* object) { return Variant(Primitive::String(targetOf(object).name().str())); },
        {}, TypeInfo::String(), NodeType::Normal, -1);
    return cls;
}

} // namespace jex::objects::builtin
