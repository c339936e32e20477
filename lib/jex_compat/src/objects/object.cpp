#include <jex_compat/objects/object.h>
#include <jex_compat/objects/event_object.h>
#include <jex_compat/name_tables.h>

#include <jex_core/declaration_text.h>
#include <jex_core/objects/object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/event_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_method_reference.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/types/assert.h>

#include <cmath>
#include <limits>

namespace jex::objects::compatible {

using core::sym;
using LocalReference = Reference::Local<IJEXObject>;
using Mode = IJEXObject::EnumChildrenMode;

namespace {

const qname_t& eventClassName() {
    static const qname_t name = qname_t::fromString(string_t(u"JEX::Compatible::V51::System::Event"));
    return name;
}

Object& mixinOf(IJEXObject* host) {
    return static_cast<Object&>(Class::getMixinObjectFromSpec(*host, Object::spec()));
}

LocalReference asObject(ActorContext& context, const Variant& value) {
    return value.toReference(context, TypeInfo::Any());
}

// The empty value of a primitive kind; void for the kinds without one.
Variant emptyOf(Primitive::Type type) {
    switch (type) {
    case Primitive::Type::Boolean:
        return Variant(Primitive::False());
    case Primitive::Type::Integer:
        return Variant(Primitive::Integer(0));
    case Primitive::Type::Number:
        return Variant(Primitive::Number(0.0));
    case Primitive::Type::Fixed:
        return Variant(Primitive::Fixed(fixed_t()));
    case Primitive::Type::Date:
        return Variant(Primitive::Date(date_t()));
    case Primitive::Type::String:
        return Variant(Primitive::String(string_t()));
    case Primitive::Type::NativeString:
        return Variant(Primitive::NativeString(std::string()));
    case Primitive::Type::Binary:
        return Variant(Primitive::Binary(binary_t()));
    default:
        return Variant();
    }
}

} // namespace

Object::Object(IJEXObject& host, const Class& mixinClass) : MixinObject(host, mixinClass) {}

Object::~Object() = default;

const ClassSpec& Object::spec() {
    using core::declareMethod;
    using core::signature;
    const ApiInfo api = ApiInfo::hidden(5);
    constexpr MethodModifier kDisable = MethodModifier::DisablePropagation;
    static const ClassSpec spec(
        api, qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase")), qname_t(), {},
        ClassFeature::Mixin, {}, {},
        {declareMethod(api, u"hasProperty", MethodModifier::None, signature(u"bool (_ref object, str property)")),
         declareMethod(api, u"hasMethod", MethodModifier::None, signature(u"bool (_ref object, str method)")),
         declareMethod(api, u"isObject", MethodModifier::None, signature(u"bool (_any value)"))},
        {core::declareProperty(api, u"className", PropertyModifier::Readable, u"native_str")},
        {declareMethod(api, u"clear", kDisable, signature(u"void ()")),
         declareMethod(api, u"clearChild", kDisable, signature(u"void ()")),
         declareMethod(api, u"deleteChild", kDisable, signature(u"void ()")),
         declareMethod(api, u"findChild", kDisable, signature(u"_ref? (str name)")),
         declareMethod(api, u"getChildObjects", kDisable, signature(u"JEX::Compatible::V51::System::Array ()")),
         declareMethod(api, u"postEvent", kDisable,
                       {signature(u"void ([JEX::Compatible::V51::System::Event ev])"),
                        signature(u"void ([int no[, str eventName]])")}),
         declareMethod(api, u"findObject", kDisable | MethodModifier::Constant,
                       {signature(u"_ref?(str  name [, int rule])"), signature(u"_ref?(_cls cls  [, int rule])")}),
         declareMethod(api, u"_sendEvent", kDisable, signature(u"Record (JEX::Compatible::V51::System::Event ev)")),
         declareMethod(ApiInfo::hidden(8), u"_setTimer", MethodModifier::NoEffectInDesignMode,
                       signature(u"void (num sec)")),
         declareMethod(api, u"onEvent", MethodModifier::None, signature(u"bool (_ref event)")),
         declareMethod(api, u"<<", kDisable | MethodModifier::Operator, signature(u"? (? ref)"))},
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> Object::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::makeMixin(
        context, spec(),
        [](IJEXObject& host) -> std::unique_ptr<IJEXMixinObject> {
            return std::make_unique<Object>(host, Class::getClassFromSpec(host, spec()));
        },
        {});
    cls->registerMemberProperty(
        sym(u"className"), 5, [](IJEXObject* o) { return mixinOf(o).className(); }, {}, TypeInfo::NativeString(false),
        NodeType::Normal, -1);
    cls->registerStaticMethod(sym(u"hasProperty"), 5, &Object::fncHasProperty);
    cls->registerStaticMethod(sym(u"hasMethod"), 5, &Object::fncHasMethod);
    cls->registerStaticMethod(sym(u"isObject"), 5, &Object::fncIsObject);
    using Member = Variant (Object::*)(std::vector<Variant>&&);
    const std::pair<symbol_t, Member> members[] = {
        {sym(u"clear"), &Object::fncClear},
        {sym(u"clearChild"), &Object::fncClearChild},
        {sym(u"deleteChild"), &Object::fncDeleteChild},
        {sym(u"findChild"), &Object::fncFindChild},
        {sym(u"getChildObjects"), &Object::fncGetChildObjects},
        {sym(u"postEvent"), &Object::fncPostEvent},
        {sym(u"findObject"), &Object::fncFindObject},
        {sym(u"_sendEvent"), &Object::fnc_sendEvent},
        {sym(u"_setTimer"), &Object::fnc_setTimer},
        {sym(u"onEvent"), &Object::fncOnEvent},
        {sym(u"<<"), &Object::fncInputOperator},
    };
    for (const auto& [name, member] : members) {
        const ApiVersion since = member == &Object::fnc_setTimer ? 8 : 5;
        cls->registerMemberMethod(
            name, since,
            [member = member](IJEXObject* o, std::vector<Variant>&& args) {
                return (mixinOf(o).*member)(std::move(args));
            },
            NodeType::Normal, -1);
    }
    return cls;
}

void Object::onCloning(IJEXMixinObject* clone) const {
    MixinObject::onCloning(clone);
    // Nothing carries over: the clone's timer is idle.
    JEX_ASSERT(dynamic_cast<Object*>(clone) != nullptr);
}

Variant Object::fncHasProperty(ActorContext& context, std::vector<Variant>&& args) {
    const LocalReference object = args.empty() ? LocalReference() : asObject(context, args[0]);
    if (!object || args.size() < 2)
        return Variant(Primitive::False());
    return Variant(Primitive::Boolean(bool(object->property(symbol_t(args[1].toString()), -1))));
}

Variant Object::fncHasMethod(ActorContext& context, std::vector<Variant>&& args) {
    const LocalReference object = args.empty() ? LocalReference() : asObject(context, args[0]);
    if (!object || args.size() < 2)
        return Variant(Primitive::False());
    return Variant(Primitive::Boolean(bool(object->method(symbol_t(args[1].toString()), -1))));
}

Variant Object::fncIsObject(ActorContext&, std::vector<Variant>&& args) {
    return Variant(Primitive::Boolean(!args.empty() && !args[0].isPrimitive()));
}

Variant Object::className() {
    const qname_t name = qname_t::fromString(getSuperPropertyValue(sym(u"className")).toString());
    return Variant(Primitive::NativeString(name.name().str().toStdString()));
}

Variant Object::fncClear(std::vector<Variant>&&) {
    if (superMethod(sym(u"clear"))) {
        invokeSuper(sym(u"clear"), {}, true);
        return Variant();
    }
    IJEXObject& me = host();
    const Property::Accessor value = cls().findMemberProperty(&me, sym(u"<default>"), -1);
    if (!value || !value.spec().isWritable())
        return Variant();
    const TypeInfo& type = value.spec().type();
    Primitive::Type kind = Primitive::Type::NativeString;
    if (type.isPrimitive()) {
        kind = type.primitiveType();
    } else {
        switch (me.subType()) {
        case Primitive::Type::Number:
        case Primitive::Type::Fixed:
        case Primitive::Type::Date:
        case Primitive::Type::String:
            kind = me.subType();
            break;
        default:
            break;
        }
    }
    value.set(emptyOf(kind), false);
    return Variant();
}

Variant Object::fncClearChild(std::vector<Variant>&&) {
    for (const LocalReference& child : host().getChildren(Mode::SkipHiddenNames)) {
        for (const char16_t* name : {u"clear", u"clearChild"}) {
            if (const Method::Accessor method = child->method(symbol_t(string_t(name)), -1))
                method.invoke({}, false);
        }
    }
    return Variant();
}

Variant Object::fncDeleteChild(std::vector<Variant>&&) {
    const std::vector<LocalReference> children = host().getChildren(Mode::SkipHiddenNames | Mode::WithArrayElements);
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (*child && (*child)->isDeleteChildrenMethodTarget())
            host().removeChild(child->handleId());
    }
    return Variant();
}

Variant Object::fncFindChild(std::vector<Variant>&& args) {
    std::vector<Variant> forwarded;
    forwarded.push_back(args.empty() ? Variant() : std::move(args[0]));
    forwarded.emplace_back(Primitive::Integer(0));
    return invokeSuper(sym(u"findObject"), std::move(forwarded), false);
}

Variant Object::fncFindObject(std::vector<Variant>&& args) {
    const symbol_t name(args.empty() ? string_t() : args[0].toString());
    const std::int64_t rule = args.size() >= 2 ? args[1].toInteger() : 0;
    Variant found = invokeSuper(sym(u"findObject"), std::vector<Variant>(args), false);
    if (!found.isNullReference())
        return found;
    const auto offered = [&](const LocalReference& object) -> Variant {
        const Method::Accessor method = object->method(name, -1);
        if (!method)
            return Variant();
        return Variant(builtin::MethodReference::create(context(), object, method));
    };
    const LocalReference me(host().handleId());
    if (rule == 0 || rule == 2) {
        Variant reference = offered(me);
        return reference.isReference() ? reference : Variant(LocalReference());
    }
    if (rule == 3) {
        for (LocalReference object = me; object; object = object->getParent()) {
            Variant reference = offered(object);
            if (reference.isReference())
                return reference;
        }
    }
    return Variant(LocalReference());
}

Variant Object::fncGetChildObjects(std::vector<Variant>&&) {
    static const qname_t arrayName = qname_t::fromString(string_t(u"JEX::Compatible::V51::System::Array"));
    const Class* arrayClass = context().classManager().find(arrayName);
    if (!arrayClass)
        return Variant();
    const LocalReference array = arrayClass->instantiation({}, symbol_t(), symbol_t(), false);
    const Method::Accessor put = array->method(sym(u"[]="), -1);
    for (const LocalReference& child : host().getChildren(Mode::SkipHiddenNames)) {
        if (!child->cls().inheritsFrom(core::Object::spec()) || child->name().empty())
            continue;
        std::vector<Variant> entry;
        entry.emplace_back(Primitive::String(child->name().str()));
        entry.emplace_back(child);
        put.invoke(std::move(entry), false);
    }
    return Variant(array);
}

Reference::Local<IJEXObject> Object::makeEvent(std::vector<Variant>&& args) {
    LocalReference event =
        context().classManager().get(eventClassName()).instantiation(std::move(args), symbol_t(), symbol_t(), false);
    JEX_ASSERT(dynamic_cast<EventObject*>(event.get()) != nullptr);
    return event;
}

Variant Object::fncPostEvent(std::vector<Variant>&& args) {
    // Declared void: the host's answer stays with the host.
    postToHost(std::move(args));
    return Variant();
}

void Object::postToHost(std::vector<Variant>&& args) {
    if (args.empty()) {
        invokeSuper(sym(u"postEvent"), {}, true);
        return;
    }
    if (args[0].isInteger()) {
        const std::int64_t number = args[0].toInteger();
        const symbol_t name = args.size() == 1 ? eventNameOfNumber(number) : symbol_t(args[1].toString());
        if (name.empty()) {
            invokeSuper(sym(u"postEvent"), {}, true);
            return;
        }
        std::vector<Variant> made;
        made.emplace_back(Primitive::Integer(number));
        made.emplace_back(Primitive::String(name.str()));
        std::vector<Variant> posted;
        posted.emplace_back(makeEvent(std::move(made)));
        invokeSuper(sym(u"postEvent"), std::move(posted), true);
        return;
    }
    if (auto* event = dynamic_cast<EventObject*>(args[0].object())) {
        // The previous generation attached an event's data as its children.
        static const qname_t primitive = qname_t::fromString(string_t(u"JEX::Common::Core::Primitive"));
        for (const LocalReference& child : event->getChildren(Mode::None)) {
            if (!child->isArrayHolder() && child->cls().inheritsFrom(primitive))
                event->addSpecialEventProperty(child->name(), child->property(sym(u"value"), -1).get(), false);
            else
                event->addSpecialEventProperty(child->name(), Variant(child), false);
            event->removeChild(child.handleId());
        }
    }
    invokeSuper(sym(u"postEvent"), std::move(args), true);
}

Variant Object::fnc_sendEvent(std::vector<Variant>&& args) {
    const LocalReference record = context().makeRecordObject();
    const LocalReference event = args.empty() ? LocalReference() : asObject(context(), args[0]);
    auto* compat = dynamic_cast<EventObject*>(event.get());
    if (!compat)
        throw exceptions::SYS::MethodAccess_InvalidArgs(cls().name(), sym(u"_sendEvent"));
    compat->updateEventFrom(LocalReference(host().handleId()));
    const IJEXObject::EventResult result = IJEXObject::issueEvent(event, EventModel::Send);
    record->appendChild(context().makeNumberObject(result.first ? 1 : 0), sym(u"handled"), Handle::Id());
    record->appendChild(context().makeNumberObject(result.second.toBoolean() ? 1 : 0), sym(u"value"), Handle::Id());
    return Variant(record);
}

Variant Object::fncOnEvent(std::vector<Variant>&& args) {
    static const qname_t coreEvent = qname_t::fromString(string_t(u"JEX::Common::Core::Event"));
    static const qname_t droppedEvent = qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension4::DroppedEvent"));
    const LocalReference object = args.empty() ? LocalReference() : asObject(context(), args[0]);
    auto* event = object ? dynamic_cast<IJEXEventObject*>(object.get()) : nullptr;
    if (!event || !object->cls().inheritsFrom(coreEvent))
        return Variant(Primitive::False());
    if (event->eventName() == sym(u"Dropped")) {
        const LocalReference dropped =
            context().classManager().get(droppedEvent).instantiation({}, symbol_t(), symbol_t(), false);
        auto* compat = dynamic_cast<EventObject*>(dropped.get());
        if (!compat)
            return Variant(Primitive::False());
        for (auto& [name, value] : event->getAllSpecialEventProperty())
            compat->addSpecialEventProperty(name, std::move(value), false);
        std::vector<Variant> posted;
        posted.emplace_back(dropped);
        invokeSuper(sym(u"postEvent"), std::move(posted), true);
        return Variant(Primitive::True());
    }
    const symbol_t reason = sym(u"reason");
    if (!event->getAllSpecialEventProperty().count(reason)) {
        if (const std::optional<std::int64_t> number = eventNumberOfName(event->eventName()))
            event->addSpecialEventProperty(reason, Variant(Primitive::Integer(*number)), false);
    }
    return Variant(Primitive::False());
}

Variant Object::fnc_setTimer(std::vector<Variant>&& args) {
    const double ms = (args.empty() ? 0.0 : args[0].toNumber()) * 1000.0;
    const double bounded = std::trunc(std::fmax(std::fmin(ms, double(std::numeric_limits<int>::max())), -1.0));
    if (!mTimer) {
        mTimer = std::make_unique<QTimer>();
        mTimer->setSingleShot(true);
        QObject::connect(mTimer.get(), &QTimer::timeout, mTimer.get(), [this] { performOnTimeout(); },
                         Qt::DirectConnection);
    }
    mTimer->stop();
    if (bounded >= 0)
        mTimer->start(static_cast<int>(bounded));
    return Variant();
}

void Object::performOnTimeout() {
    std::vector<Variant> made;
    made.emplace_back(Primitive::String(u"ObjectTimer"));
    std::vector<Variant> posted;
    posted.emplace_back(makeEvent(std::move(made)));
    invokeSuper(sym(u"postEvent"), std::move(posted), false);
}

Variant Object::fncInputOperator(std::vector<Variant>&& args) {
    static const qname_t csv = qname_t::fromString(string_t(u"JEX::Common::Core::CsvDocument"));
    const LocalReference operand = args.empty() ? LocalReference() : asObject(context(), args[0]);
    const bool isCsv = operand && operand->cls().inheritsFrom(csv);
    Variant result;
    if (superMethod(sym(u"<<")))
        result = invokeSuper(sym(u"<<"), std::move(args), false);
    if (isCsv) {
        std::vector<Variant> loadBreak;
        loadBreak.emplace_back(Primitive::Integer(18));
        postToHost(std::move(loadBreak));
    }
    return result;
}

} // namespace jex::objects::compatible
