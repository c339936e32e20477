// The declaration of "JEX::Common::Core::Array" and its runtime class: the members and the
// handlers they are bound to.

#include <jex_core/objects/array_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/direct_member.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <cstddef>
#include <utility>

namespace jex::objects::core {

namespace {

// Binds a member to a handler of the array; the runtime calls it only on arrays.
template <typename Handler>
Method::Invoker arrayHandler(Handler handler) {
    return [handler](IJEXObject* object, std::vector<Variant>&& args) {
        return (static_cast<ArrayObject*>(object)->*handler)(std::move(args));
    };
}

} // namespace

const ClassSpec& ArrayObject::spec() {
    using MM = MethodModifier;
    constexpr MM kOperator = MM::Operator | MM::DisablePropagation;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::Array")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {},
        ClassFeature::Cloneable | ClassFeature::NoNeedInitIfArgsIsEmpty, {}, {}, {},
        {readOnly(u"value", u"str"), readOnly(u"length", u"int")},
        {
            declareMethod(ApiInfo(1), u"<init>", MM::None, {signature(u"void (int len)"), signature(u"void (... items)")}),
            declareMethod(ApiInfo(1), u"toString", MM::Constant, signature(u"str ()")),
            declareMethod(ApiInfo(1), u"join", MM::Constant, signature(u"str ([str separator])")),
            declareMethod(ApiInfo(1), u"reverse", MM::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"sort", MM::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"erase", MM::None, {signature(u"void ()"), signature(u"void (int index)")}),
            declareMethod(ApiInfo(4), u"push", MM::None, signature(u"int (_any item1, ... itemN)")),
            declareMethod(ApiInfo(4), u"pop", MM::None, signature(u"_any ()")),
            declareMethod(ApiInfo(1), u"[]", MM::Constant | kOperator, signature(u"?    (int index)")),
            declareMethod(ApiInfo(2), u"<<", kOperator, signature(u"_any (_any rhs)")),
            declareMethod(ApiInfo(2), u">>", MM::Constant | kOperator, signature(u"_any (_any rhs)")),
            declareMethod(ApiInfo::hidden(1), u"[]=", kOperator, signature(u"void (int index, ? val)")),
            declareMethod(ApiInfo::hidden(1), u"<freeze>", MM::None, signature(u"void ()")),
            declareMethod(ApiInfo::hidden(1), u"<iterator>", MM::Constant, signature(u"iter ()")),
            declareMethod(ApiInfo::hidden(1), u"_freeze", MM::None, signature(u"void ()")),
        },
        {}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> ArrayObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ArrayObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"value"), 1,
        [](IJEXObject* o) { return Variant(Primitive::String(static_cast<ArrayObject*>(o)->join(string_t(u",")))); },
        {}, TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"length"), 1,
        [](IJEXObject* o) {
            return Variant(Primitive::Integer(static_cast<long long>(static_cast<ArrayObject*>(o)->mArrayElements.size())));
        },
        {}, TypeInfo::Integer(false), N);

    cls->registerMemberMethod(sym(u"<init>"), 1, arrayHandler(&ArrayObject::constructor), N);
    cls->registerMemberMethod(sym(u"toString"), 1, arrayHandler(&ArrayObject::fncToString), N);
    cls->registerMemberMethod(sym(u"join"), 1, arrayHandler(&ArrayObject::fncJoin), N);
    cls->registerMemberMethod(sym(u"reverse"), 1, arrayHandler(&ArrayObject::fncReverse), N);
    cls->registerMemberMethod(sym(u"sort"), 1, arrayHandler(&ArrayObject::fncSort), N);
    cls->registerMemberMethod(sym(u"erase"), 1, arrayHandler(&ArrayObject::fncErase), N);
    cls->registerMemberMethod(sym(u"push"), 4, &directMember<ArrayObject, &ArrayObject::fncPush>, N);
    cls->registerMemberMethod(sym(u"pop"), 4, arrayHandler(&ArrayObject::fncPop), N);
    cls->registerMemberMethod(sym(u"[]"), 1, &directConstMember<ArrayObject, &ArrayObject::fncSubscGet>, N);
    cls->registerMemberMethod(sym(u"<<"), 2, arrayHandler(&ArrayObject::fncInputOperatorArray), N);
    cls->registerMemberMethod(sym(u">>"), 2, arrayHandler(&ArrayObject::fncOutputOperatorArray), N);
    cls->registerMemberMethod(sym(u"[]="), 1, &directMember<ArrayObject, &ArrayObject::fncSubscSet>, N);
    cls->registerMemberMethod(sym(u"<freeze>"), 1, arrayHandler(&ArrayObject::fncFreeze), N);
    cls->registerMemberMethod(sym(u"_freeze"), 1, arrayHandler(&ArrayObject::fncFreeze), N);
    cls->registerMemberMethod(sym(u"<iterator>"), 1, arrayHandler(&ArrayObject::fncCreateIterator), N);
    return cls;
}

} // namespace jex::objects::core
