// The script class "__builtin::__FunctionObject": its declaration and its runtime class,
// whose "<invoke>" runs the function and whose two hidden flags tell a method accessor bound
// to a function that it is never static and constant exactly when the body is.

#include <jexrt/objects/builtin_function_object.h>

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
#include <jexrt/vm/stack_frame.h>

#include <jex/types/primitive.h>

namespace jex::objects::builtin {

const ClassSpec& FunctionObject::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(1), qname_t::fromString(string_t(u"__builtin::__FunctionObject")), qname_t(), {},
        ClassFeature::Cloneable | ClassFeature::Indirect, {}, {}, {},
        {invocable::declareFlag(invocable::isStaticInvoker()),
         invocable::declareFlag(invocable::isConstInvoker())},
        {MethodSpec(ApiInfo(1), invocable::invoke(), MethodModifier::Constant,
                    SignatureText{u"_any (... args)", 15}, MethodSpec::ParamCandidates())},
        {}, symbol_t(), {});
    return spec;
}

// No factory and no initialiser: only the virtual machine and clone make functions.
std::unique_ptr<Class> FunctionObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerMemberProperty(
        invocable::isStaticInvoker(), 1, [](IJEXObject*) { return Variant(Primitive::Boolean(false)); }, {},
        TypeInfo::Boolean(), NodeType::Normal, -1);
    cls->registerMemberProperty(
        invocable::isConstInvoker(), 1,
        [](IJEXObject* object) {
            return Variant(Primitive::Boolean(static_cast<const FunctionObject*>(object)->section().pure));
        },
        {}, TypeInfo::Boolean(), NodeType::Normal, -1);
    cls->registerMemberMethod(
        invocable::invoke(), 1,
        [](IJEXObject* object, std::vector<Variant>&& arguments) {
            return static_cast<FunctionObject*>(object)->run(arguments, true);
        },
        NodeType::Normal, -1);
    return cls;
}

} // namespace jex::objects::builtin
