// The declaration of "JEX::Common::Core::Object" and its runtime class: the members every
// object of the class libraries answers. Members whose behaviour is not built yet raise the
// runtime's not-implemented error when called.

#include <jex_core/objects/object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <cstddef>

namespace jex::objects::core {

namespace {

ConstantSpec objectConstant(const symbol_t& name, std::int64_t value) {
    return ConstantSpec(ApiInfo(1), name, Primitive::Integer(value));
}

using MM = MethodModifier;
using PM = PropertyModifier;

Object& objectOf(IJEXObject* object) { return *static_cast<Object*>(object); }

} // namespace

const ClassSpec& Object::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::Object")),
        qname_t::fromString(string_t(u"__builtin::__Object")), {}, ClassFeature::Cloneable | ClassFeature::Marshallable,
        {EnumSpec(ApiInfo(1), sym(u"FindAlgorithm"), EnumType::Enum,
                  {objectConstant(sym(u"FIND_CHILD"), 0), objectConstant(sym(u"FIND_ANCESTOR"), 1),
                   objectConstant(sym(u"FIND_SCOPEPATH"), 2), objectConstant(sym(u"FIND_EVENTPATH"), 3)})},
        {}, {},
        {
            declareProperty(u"name", PM::Readable, u"str"),
            declareProperty(u"isArray", PM::Readable, u"bool"),
            declareProperty(u"className", PM::Readable, u"str"),
            declareProperty(u"useChange", PM::Readable | PM::Writable, u"bool"),
            declareProperty(u"subType", PM::Readable, u"str"),
            declareProperty(u"length", PM::Readable | PM::EnableIfArrayPrototype, u"int"),
            declareProperty(u"index", PM::Readable | PM::EnableIfArrayElement, u"int"),
        },
        {
            declareMethod(ApiInfo(1), u"<init>", MM::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"append", MM::None, signature(u"void (_ref child [, str name])")),
            declareMethod(ApiInfo(1), u"insert", MM::None, signature(u"void (_ref child [, str name])")),
            declareMethod(ApiInfo(1), u"delete", MM::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"deleteChild", MM::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"eval", MM::None, signature(u"?    (str src)")),
            MethodSpec(ApiInfo(1), sym(u"findObject"), MM::Constant | MM::DisablePropagation,
                       std::vector<SignatureText>{signature(u"_ref?(str  name [, int rule])"),
                                                  signature(u"_ref?(_cls cls  [, int rule])")},
                       MethodSpec::ParamCandidates{{sym(u"rule"), {CandidateInfo::Enum(sym(u"FindAlgorithm"))}}}),
            declareMethod(ApiInfo(1), u"getChildObjects", MM::Constant | MM::DisablePropagation, signature(u"Map  ()")),
            declareMethod(ApiInfo(1), u"postEvent", MM::DisablePropagation, signature(u"?    ([Event ev [, bool immediate]])")),
            declareMethod(ApiInfo(1), u"get", MM::DisablePropagation, signature(u"void (str url , ... args)")),
            declareMethod(ApiInfo(1), u"<<", MM::Operator | MM::DisablePropagation, signature(u"? (? ref)")),
            declareMethod(ApiInfo(1), u">>", MM::Operator | MM::DisablePropagation | MM::Constant, signature(u"? (? ref)")),
            declareMethod(ApiInfo::hidden(1), u"__getProperty", MM::Constant, signature(u"_any (str name)")),
            declareMethod(ApiInfo::hidden(1), u"__setProperty", MM::None, signature(u"void (str name, _any value)")),
            declareMethod(ApiInfo::hidden(1), u"__invokeMethod", MM::None, signature(u"_any (... args)")),
            declareMethod(ApiInfo::hidden(2), u"__notifyChange", MM::None, signature(u"void (str propName)")),
            declareMethod(ApiInfo::hidden(2), u"__enumPropagateTarget", MM::None, signature(u"Array ()")),
            declareMethod(ApiInfo::hidden(4), u"__getPropertyInternalVariable", MM::Constant,
                   signature(u"_any (str clsName, str propName, str varName[, _any defaultValue])")),
            declareMethod(ApiInfo::hidden(4), u"__setPropertyInternalVariable", MM::None,
                   signature(u"void (str clsName, str propName, str varName, _any value)")),
            declareMethod(ApiInfo::hidden(8), u"__makeRequestParams", MM::Constant, signature(u"Map (... args)")),
            declareMethod(ApiInfo(1), u"insert", MM::EnableIfArrayPrototype, signature(u"void ([int count])")),
            declareMethod(ApiInfo(1), u"truncate", MM::EnableIfArrayPrototype, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"[]",
                   MM::Operator | MM::DisablePropagation | MM::EnableIfArrayPrototype | MM::Constant,
                   signature(u"?    (? idx)")),
            declareMethod(ApiInfo::hidden(1), u"<iterator>", MM::EnableIfArrayPrototype | MM::Constant, signature(u"iter ()")),
            declareMethod(ApiInfo(1), u"insert", MM::EnableIfArrayElement, signature(u"void ([int elements])")),
        },
        {EventSpec(ApiInfo(1), sym(u"Change"), EventModel::Send), EventSpec(ApiInfo(1), sym(u"Event"), EventModel::Send)},
        symbol_t(), {});
    return spec;
}

void Object::bindStreamOperators(Class& cls) {
    constexpr NodeType N = NodeType::Normal;
    cls.registerMemberMethod(
        sym(u"<<"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).fncInputOperator(std::move(args)); }, N, -1);
    cls.registerMemberMethod(
        sym(u">>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<const Object&>(objectOf(o)).fncOutputOperator(std::move(args));
        },
        N, -1);
}

std::unique_ptr<Class> Object::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<Object>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    constexpr NodeType AP = NodeType::ArrayPrototype;
    constexpr NodeType AE = NodeType::ArrayElement;

    cls->registerMemberProperty(
        sym(u"name"), 1, [](IJEXObject* o) { return Variant(Primitive::String(o->name().str())); }, {},
        TypeInfo::String(false), N, -1);
    cls->registerMemberProperty(
        sym(u"isArray"), 1, [](IJEXObject* o) { return Variant(Primitive::Boolean(o->isArrayPrototype())); }, {},
        TypeInfo::Boolean(false), N, -1);
    cls->registerMemberProperty(
        sym(u"className"), 1, [](IJEXObject* o) { return Variant(Primitive::String(o->cls().name().str())); }, {},
        TypeInfo::String(false), N, -1);
    cls->registerMemberProperty(
        sym(u"useChange"), 1, [](IJEXObject* o) { return Variant(Primitive::Boolean(objectOf(o).useChange())); },
        [](IJEXObject* o, Variant&& value) { objectOf(o).setUseChange(value.toBoolean()); }, TypeInfo::Boolean(false),
        N, -1);
    cls->registerMemberProperty(
        sym(u"subType"), 1, [](IJEXObject* o) { return Variant(Primitive::String(o->rawSubType().str())); }, {},
        TypeInfo::String(false), N, -1);

    cls->registerMemberMethod(
        sym(u"<init>"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).constructor(std::move(args)); },
        N, -1);
    cls->registerMemberMethod(
        sym(u"append"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).fncAppend(std::move(args)); },
        N, -1);
    cls->registerMemberMethod(
        sym(u"insert"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).fncInsertN(std::move(args)); },
        N, -1);
    cls->registerMemberMethod(
        sym(u"delete"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).fncDelete(std::move(args)); },
        N, -1);
    cls->registerMemberMethod(
        sym(u"deleteChild"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).fncDeleteChild(std::move(args)); }, N, -1);
    cls->registerMemberMethod(
        sym(u"findObject"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<const Object&>(objectOf(o)).fncFindObject(std::move(args));
        },
        N, -1);
    cls->registerMemberMethod(
        sym(u"getChildObjects"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<const Object&>(objectOf(o)).fncGetChildObjects(std::move(args));
        },
        N, -1);
    cls->registerMemberMethod(
        sym(u"postEvent"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).fncPostEvent(std::move(args)); }, N, -1);
    cls->registerMemberMethod(
        sym(u"eval"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).fncEval(std::move(args)); },
        N, -1);
    cls->registerMemberMethod(
        sym(u"get"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).fncGet(std::move(args)); }, N,
        -1);
    bindStreamOperators(*cls);
    cls->registerMemberMethod(
        sym(u"__getProperty"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<const Object&>(objectOf(o)).fncGetProperty(std::move(args));
        },
        N, -1);
    cls->registerMemberMethod(
        sym(u"__setProperty"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).fncSetProperty(std::move(args)); }, N, -1);
    cls->registerMemberMethod(
        sym(u"__invokeMethod"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).fncInvokeMethod(std::move(args)); }, N, -1);
    cls->registerMemberMethod(
        sym(u"__notifyChange"), 2,
        [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).fncNotifyChange(std::move(args)); }, N, -1);
    cls->registerMemberMethod(
        sym(u"__enumPropagateTarget"), 2,
        [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).fncEnumPropagateTarget(std::move(args)); },
        N, -1);
    cls->registerMemberMethod(
        sym(u"__getPropertyInternalVariable"), 4,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<const Object&>(objectOf(o)).fncGetPropertyInternalVariable(std::move(args));
        },
        N, -1);
    cls->registerMemberMethod(
        sym(u"__setPropertyInternalVariable"), 4,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return objectOf(o).fncSetPropertyInternalVariable(std::move(args));
        },
        N, -1);
    cls->registerMemberMethod(
        sym(u"__makeRequestParams"), 8,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<const Object&>(objectOf(o)).fncMakeRequestParams(std::move(args));
        },
        N, -1);

    // The number of elements of the prototype's array.
    cls->registerMemberProperty(
        sym(u"length"), 1,
        [](IJEXObject* o) {
            return Variant(Primitive::Integer(static_cast<std::int64_t>(o->getArrayHolder()->getArraySize())));
        },
        {}, TypeInfo::Integer(false), AP, -1);
    cls->registerMemberMethod(
        sym(u"insert"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).fncInsertAP(std::move(args)); },
        AP, -1);
    cls->registerMemberMethod(
        sym(u"truncate"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).fncTruncateAP(std::move(args)); }, AP, -1);
    cls->registerMemberMethod(
        sym(u"<iterator>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<const Object&>(objectOf(o)).fncCreateIteratorAP(std::move(args));
        },
        AP, -1);
    cls->registerMemberMethod(
        sym(u"[]"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<const Object&>(objectOf(o)).fncSubscGetAP(std::move(args));
        },
        AP, -1);

    // The element's position in its array.
    cls->registerMemberProperty(
        sym(u"index"), 1, [](IJEXObject* o) { return Variant(Primitive::Integer(o->getArrayElementIndex())); }, {},
        TypeInfo::Integer(false), AE, -1);
    cls->registerMemberMethod(
        sym(u"insert"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return objectOf(o).fncInsertAE(std::move(args)); },
        AE, -1);
    return cls;
}

} // namespace jex::objects::core
