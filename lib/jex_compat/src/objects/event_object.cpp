#include <jex_compat/objects/event_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

using core::sym;

namespace {

EventObject& eventOf(IJEXObject* o) {
    return *static_cast<EventObject*>(o);
}

} // namespace

EventObject::EventObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::EventObject(context, cls, name) {
    static const qname_t dropped = qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension4::DroppedEvent"));
    if (cls.inheritsFrom(dropped))
        setEventName(sym(u"Dropped"));
}

EventObject::~EventObject() = default;

const ClassSpec& EventObject::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::System::Event")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase"))},
        core::Object::spec().features() & ~ClassFeature::KindMask, {}, {}, {}, {},
        {core::declareMethod(ApiInfo::hidden(5), u"<init>", MethodModifier::None,
                             core::signature(u"void (_prim first[, str eventName])"))},
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> EventObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<EventObject>::make(c, k, name));
        },
        {});
    cls->registerMemberMethod(
        sym(u"<init>"), 5, [](IJEXObject* o, std::vector<Variant>&& args) { return eventOf(o).constructorV(std::move(args)); },
        NodeType::Normal, -1);
    return cls;
}

Variant EventObject::constructorV(std::vector<Variant>&& args) {
    if (args.empty())
        return Variant();
    if (!args[0].isInteger()) {
        setEventName(symbol_t(args[0].toString()));
        return Variant();
    }
    const std::int64_t number = args[0].toInteger();
    if (args.size() > 1)
        setEventName(symbol_t(args[1].toString()));
    addSpecialEventProperty(sym(u"reason"), Variant(Primitive::Integer(number)), false);
    return Variant();
}

} // namespace jex::objects::compatible
