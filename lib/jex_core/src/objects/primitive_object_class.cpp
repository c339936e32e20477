// The declaration of "JEX::Common::Core::Primitive" and its runtime class: abstract, with the
// conversion members every boxed value inherits.

#include <jex_core/objects/primitive_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>

#include <cstddef>
#include <utility>

namespace jex::objects::core {

namespace {

// Binds a member to a handler of the object, which the runtime only ever calls on
// instances of subclasses.
template <typename Handler>
Method::Invoker primitiveHandler(Handler handler) {
    return [handler](IJEXObject* object, std::vector<Variant>&& args) {
        return (static_cast<PrimitiveObject*>(object)->*handler)(std::move(args));
    };
}

} // namespace

const ClassSpec& PrimitiveObject::spec() {
    using MM = MethodModifier;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::Primitive")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {},
        ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::NotifyDefaultOnInvoke |
            ClassFeature::Abstract | ClassFeature::NoNeedInitIfArgsIsEmpty,
        {}, {}, {}, {},
        {
            declareMethodSince(1, u"toBoolean", MM::Constant, u"bool()"),
            declareMethodSince(1, u"toInteger", MM::Constant, u"int ()"),
            declareMethodSince(1, u"toNumber", MM::Constant, u"num ()"),
            declareMethodSince(1, u"toFixed", MM::Constant, u"fx  ()"),
            declareMethodSince(1, u"toDate", MM::Constant, u"dt  ()"),
            declareMethodSince(1, u"toString", MM::Constant, u"str ()"),
            declareMethodSince(4, u"toNativeString", MM::Constant, u"native_str ()"),
            declareMethodSince(1, u"toByteArray", MM::Constant, u"bin ()"),
            declareMethodSince(1, u"valueOf", MM::Constant, u"_prim()"),
            declareMethodSince(1, u"clear", MM::None, u"void ()"),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> PrimitiveObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberMethod(sym(u"toBoolean"), 1, primitiveHandler(&PrimitiveObject::fncToBoolean), N);
    cls->registerMemberMethod(sym(u"toInteger"), 1, primitiveHandler(&PrimitiveObject::fncToInteger), N);
    cls->registerMemberMethod(sym(u"toNumber"), 1, primitiveHandler(&PrimitiveObject::fncToNumber), N);
    cls->registerMemberMethod(sym(u"toFixed"), 1, primitiveHandler(&PrimitiveObject::fncToFixed), N);
    cls->registerMemberMethod(sym(u"toDate"), 1, primitiveHandler(&PrimitiveObject::fncToDate), N);
    cls->registerMemberMethod(sym(u"toString"), 1, primitiveHandler(&PrimitiveObject::fncToString), N);
    cls->registerMemberMethod(sym(u"toNativeString"), 4, primitiveHandler(&PrimitiveObject::fncToNativeString), N);
    cls->registerMemberMethod(sym(u"toByteArray"), 1, primitiveHandler(&PrimitiveObject::fncToByteArray), N);
    cls->registerMemberMethod(sym(u"valueOf"), 1, primitiveHandler(&PrimitiveObject::fncValueOf), N);
    cls->registerMemberMethod(sym(u"clear"), 1, primitiveHandler(&PrimitiveObject::fncClear), N);
    return cls;
}

} // namespace jex::objects::core
