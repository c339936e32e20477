// The event object's behaviour: its sender, the object that handled it last, its special
// event properties, and what a clone keeps of them.

#include <jex_core/objects/event_object.h>

#include <jex/types/assert.h>

#include <utility>

namespace jex::objects::core {

EventObject::EventObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : Object(context, cls, subType), IJEXEventObject() {}

EventObject::~EventObject() = default;

// The runtime has checked the argument count against the signature.
Variant EventObject::constructor(std::vector<Variant>&& args) {
    mEventName = symbol_t(std::move(args[0]).toString());
    return Variant();
}

Reference::Local<IJEXObject> EventObject::eventFrom() {
    return mFrom.toLocal();
}

void EventObject::updateEventFrom(const Reference::Local<IJEXObject>& source) {
    if (mFrom.empty())
        mFrom.assign(handleId(), source.handleId());
}

void EventObject::addSpecialEventProperty(const symbol_t& name, Variant&& value, bool writable) {
    removeSpecialProperty(name);
    addSpecialProperty(name, SpecialPropertyType::Event, std::move(value), writable);
}

std::unordered_map<symbol_t, Variant> EventObject::getAllSpecialEventProperty() {
    std::unordered_map<symbol_t, Variant> values;
    for (const auto& [name, accessor] : getSpecialProperties(SpecialPropertyType::Event))
        values.emplace(name, accessor.get());
    return values;
}

void EventObject::updatePreviousEventHandled(const Reference::Local<IJEXObject>& handler) {
    mPreviousHandled.assign(handler);
}

void EventObject::onCloning(IJEXObject& target) const {
    Object::onCloning(target);
    auto* clone = dynamic_cast<EventObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of an Event is an Event");
    clone->mEventName = mEventName;
    clone->mFrom.assign(clone->handleId(), mFrom.handleId());
}

} // namespace jex::objects::core
