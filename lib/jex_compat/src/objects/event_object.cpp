#include <jex_compat/objects/event_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/types/assert.h>

namespace jex::objects::compatible {

using core::sym;

namespace {

constexpr PropertyModifier kEventReadWrite = PropertyModifier::Readable | PropertyModifier::Writable;

EventObject& eventOf(IJEXObject* o) {
    return *static_cast<EventObject*>(o);
}

} // namespace

EventObject::EventObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::EventObject(context, cls, name) {}

EventObject::EventObject(ActorContext& context, const Class& cls, const symbol_t& name, const symbol_t& eventName,
                         std::int64_t reason)
    : core::EventObject(context, cls, name), mReason(reason) {
    setEventName(eventName);
}

EventObject::~EventObject() = default;

const ClassSpec& EventObject::spec() {
    const ApiInfo api = ApiInfo::hidden(5);
    static const ClassSpec spec(
        api, qname_t::fromString(string_t(u"JEX::Compatible::V51::System::Event")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase"))}, ClassFeature::Cloneable, {},
        {}, {},
        {core::declareProperty(api, u"eventName", kEventReadWrite, u"str"),
         // Nullable: an event that was never issued has no source.
         core::declareProperty(api, u"from", PropertyModifier::Readable, u"Object?"),
         core::declareProperty(api, u"reason", kEventReadWrite, u"int")},
        {core::declareMethod(api, u"<init>", MethodModifier::None,
                             {core::signature(u"void (str eventName)"),
                              core::signature(u"void ([int reason[, str eventName]])")}),
         core::declareMethod(api, u"_addProperty", MethodModifier::None,
                             core::signature(u"void (str name, _any value[, bool writable])"))},
        {}, sym(u"reason"), {});
    return spec;
}

std::unique_ptr<Class> EventObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = makeKindClass<EventObject>(context);
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"eventName"), 5, [](IJEXObject* o) { return Variant(Primitive::String(eventOf(o).eventName().str())); },
        [](IJEXObject* o, Variant&& value) { eventOf(o).setEventName(symbol_t(std::move(value).toString())); },
        TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"from"), 5,
        [](IJEXObject* o) {
            Reference::Local<IJEXObject> from = eventOf(o).eventFrom();
            return from ? Variant(std::move(from)) : Variant(Primitive::Null());
        },
        {}, TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"reason"), 5, [](IJEXObject* o) { return Variant(Primitive::Integer(eventOf(o).mReason)); },
        [](IJEXObject* o, Variant&& value) { eventOf(o).mReason = value.toInteger(); }, TypeInfo::Integer(false), N);
    cls->registerMemberMethod(
        sym(u"<init>"), 5, [](IJEXObject* o, std::vector<Variant>&& args) { return eventOf(o).constructorV(std::move(args)); },
        N);
    cls->registerMemberMethod(
        sym(u"_addProperty"), 5,
        [](IJEXObject* o, std::vector<Variant>&& args) { return eventOf(o).fnc_addProperty(std::move(args)); }, N);
    return cls;
}

Variant EventObject::constructorV(std::vector<Variant>&& args) {
    if (args.size() == 1) {
        Primitive first = std::move(args[0]).toPrimitive();
        if (first.isString() || first.isNativeString())
            setEventName(symbol_t(first.toString()));
        else
            mReason = first.toInteger();
    } else if (args.size() == 2) {
        mReason = args[0].toInteger();
        setEventName(symbol_t(std::move(args[1]).toString()));
    }
    return Variant();
}

// The runtime has checked that a name and a value are given.
Variant EventObject::fnc_addProperty(std::vector<Variant>&& args) {
    const bool writable = args.size() >= 3 && args[2].toBoolean();
    addSpecialEventProperty(symbol_t(args[0].toString()), std::move(args[1]), writable);
    return Variant();
}

void EventObject::onCloning(IJEXObject& target) const {
    core::EventObject::onCloning(target);
    auto* clone = dynamic_cast<EventObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of a compatibility event is one");
    clone->mReason = mReason;
}

} // namespace jex::objects::compatible
