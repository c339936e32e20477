// The declaration of "JEX::Common::Core::Map" and its runtime class: the members and the
// handlers they are bound to.

#include <jex_core/objects/map_object.h>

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

MapObject& mapObjectOf(IJEXObject* object) { return *static_cast<MapObject*>(object); }

} // namespace

const ClassSpec& MapObject::spec() {
    using MM = MethodModifier;
    constexpr MM kOperator = MM::Operator | MM::DisablePropagation;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::Map")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Cloneable, {}, {}, {},
        {PropertySpec(ApiInfo(1), sym(u"length"), PropertyModifier::Readable, TypeInfo::fromStringLiteral(u"int", 3),
                      Validator(), std::vector<CandidateInfo>())},
        {
            MethodSpec(ApiInfo(1), sym(u"erase"), MM::None,
                       std::vector<SignatureText>{signature(u"void ()"), signature(u"void (str key)")},
                       MethodSpec::ParamCandidates()),
            declareMethod(ApiInfo(1), u"[]", MM::Constant | kOperator, signature(u"?     (str key)")),
            declareMethod(ApiInfo(2), u"<<", kOperator, signature(u"_any (_any rhs)")),
            declareMethod(ApiInfo(2), u">>", MM::Constant | kOperator, signature(u"_any (_any rhs)")),
            declareMethod(ApiInfo::hidden(1), u"[]=", kOperator, signature(u"void (str key, ? val)")),
            declareMethod(ApiInfo::hidden(1), u"<freeze>", MM::None, signature(u"void ()")),
            declareMethod(ApiInfo::hidden(1), u"<iterator>", MM::Constant, signature(u"iter ()")),
            declareMethod(ApiInfo::hidden(1), u"_toString", MM::Constant, signature(u"str  ()")),
            declareMethod(ApiInfo::hidden(1), u"_freeze", MM::None, signature(u"void ()")),
        },
        {}, sym(u"length"), {});
    return spec;
}

std::unique_ptr<Class> MapObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<MapObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"length"), 1,
        [](IJEXObject* o) {
            return Variant(Primitive::Integer(static_cast<long long>(mapObjectOf(o).mHashMapElements.size())));
        },
        {}, TypeInfo::Integer(false), N);
    cls->registerMemberMethod(
        sym(u"erase"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return mapObjectOf(o).fncErase(std::move(args)); },
        N);
    cls->registerMemberMethod(sym(u"[]"), 1, &directConstMember<MapObject, &MapObject::fncSubscGet>, N);
    cls->registerMemberMethod(
        sym(u"<<"), 2,
        [](IJEXObject* o, std::vector<Variant>&& args) { return mapObjectOf(o).fncInputOperatorMap(std::move(args)); }, N);
    cls->registerMemberMethod(
        sym(u">>"), 2,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<const MapObject&>(mapObjectOf(o)).fncOutputOperatorMap(std::move(args));
        },
        N);
    cls->registerMemberMethod(sym(u"[]="), 1, &directMember<MapObject, &MapObject::fncSubscSet>, N);
    const Method::Invoker freeze = [](IJEXObject* o, std::vector<Variant>&& args) {
        return mapObjectOf(o).fncFreeze(std::move(args));
    };
    cls->registerMemberMethod(sym(u"<freeze>"), 1, freeze, N);
    cls->registerMemberMethod(sym(u"_freeze"), 1, freeze, N);
    cls->registerMemberMethod(
        sym(u"_toString"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return mapObjectOf(o).fncToString(std::move(args)); }, N);
    cls->registerMemberMethod(
        sym(u"<iterator>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return mapObjectOf(o).fncCreateIterator(std::move(args)); }, N);
    return cls;
}

} // namespace jex::objects::core
