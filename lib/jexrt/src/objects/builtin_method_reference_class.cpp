// The script class "__builtin::__MethodReference": its declaration and its runtime class,
// whose "<invoke>" runs the bound method and whose two hidden flags let a method accessor
// bound to a method reference report itself static and constant as the referenced method is.

#include <jexrt/objects/builtin_method_reference.h>

#include "objects/invocable_class_members.h"

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/primitive.h>

namespace jex::objects::builtin {

namespace {

const Method::Accessor& bindingOf(IJEXObject* object) {
    return static_cast<const MethodReference*>(object)->accessor();
}

} // namespace

const ClassSpec& MethodReference::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(1), qname_t::fromString(string_t(u"__builtin::__MethodReference")), qname_t(), {},
        ClassFeature::Indirect, {}, {}, {},
        {invocable::declareFlag(invocable::isStaticInvoker()), invocable::declareFlag(invocable::isConstInvoker())},
        {MethodSpec(ApiInfo(1), invocable::invoke(), MethodModifier::Constant,
                    SignatureText{u"_any (... args)", 15}, MethodSpec::ParamCandidates())},
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> MethodReference::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerMemberProperty(
        invocable::isStaticInvoker(), 1,
        [](IJEXObject* object) { return Variant(Primitive::Boolean(!bindingOf(object).hasTarget())); }, {},
        TypeInfo::Boolean(), NodeType::Normal, -1);
    // A reference without a method (the copy of one whose target was gone) is not constant:
    // calling it only logs.
    cls->registerMemberProperty(
        invocable::isConstInvoker(), 1,
        [](IJEXObject* object) {
            const Method::Accessor& binding = bindingOf(object);
            return Variant(Primitive::Boolean(binding.valid() && binding.spec().isConstant()));
        },
        {}, TypeInfo::Boolean(), NodeType::Normal, -1);
    cls->registerMemberMethod(
        invocable::invoke(), 1,
        [](IJEXObject* object, std::vector<Variant>&& arguments) {
            return static_cast<MethodReference*>(object)->fncInvoke(std::move(arguments));
        },
        NodeType::Normal, -1);
    return cls;
}

} // namespace jex::objects::builtin
