// The event object's behaviour: its sender, the object that handled it last, its arguments,
// what a clone keeps of them, and when it may be sent again.

#include <jex_core/objects/event_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/vm/name_cache.h>

#include <jex/types/assert.h>

#include <utility>

namespace jex::objects::core {

EventObject::EventObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : Object(context, cls, subType), IJEXEventObject() {}

EventObject::~EventObject() { mLentFrom.forget(); }

// The runtime has checked the argument count against the signature.
Variant EventObject::constructor(std::vector<Variant>&& args) {
    mEventName = symbol_t(std::move(args[0]).toString());
    return Variant();
}

Reference::Local<IJEXObject> EventObject::eventFrom() {
    return mLentFrom.empty() ? mFrom.toLocal() : mLentFrom;
}

void EventObject::updateEventFrom(const Reference::Local<IJEXObject>& source) {
    if (mFrom.empty() && mLentFrom.empty())
        mFrom.assign(handleId(), source.handleId());
}

void EventObject::lendEventFrom(const Reference::Local<IJEXObject>& source) {
    if (mFrom.empty() && mLentFrom.empty() && source.entry() != nullptr)
        mLentFrom = Reference::Local<IJEXObject>::uncounted(source);
    else
        updateEventFrom(source);
}

void EventObject::keepEventFrom() {
    if (mLentFrom.empty())
        return;
    const Handle::Id source = mLentFrom.handleId();
    mLentFrom.forget();
    mFrom.assign(handleId(), source);
}

void EventObject::addSpecialEventProperty(const symbol_t& name, Variant&& value, bool writable) {
    // An argument hides the class's member of the same name, on this event alone.
    if (mArguments.set(cls(), handleId(), name, std::move(value), writable))
        context().nameCache().nameChanged(handleId(), name);
}

void EventObject::addSpecialEventProperties(EventArgumentList arguments) {
    const Handle::Id owner = handleId();
    std::size_t index = 0;
    for (const EventArgument& argument : arguments) {
        if (!mArguments.setInPlace(index, owner, argument.first, argument.second))
            addSpecialEventProperty(argument.first, Variant(argument.second), false);
        ++index;
    }
}

std::unordered_map<symbol_t, Variant> EventObject::getAllSpecialEventProperty() {
    std::unordered_map<symbol_t, Variant> values;
    for (std::size_t i = 0; i < mArguments.size(); ++i)
        values.emplace(mArguments.name(i), mArguments.value(i));
    return values;
}

void EventObject::assignEventArgument(std::size_t index, Variant&& value) {
    mArguments.assign(index, handleId(), std::move(value));
}

const Property* EventObject::ownedProperty(const symbol_t& name) const {
    const std::size_t index = mArguments.find(name);
    return index < mArguments.size() ? &mArguments.property(index) : nullptr;
}

void EventObject::addOwnedProperties(PropertyMap& into) {
    for (std::size_t i = 0; i < mArguments.size(); ++i)
        into.insert_or_assign(mArguments.name(i), Property::Accessor::fromMember(this, &mArguments.property(i)));
}

bool EventObject::rearm() {
    if (!holdsNothingOfItsOwn())
        return false;
    forgetPreviousHandled();
    return true;
}

bool EventObject::park() {
    if (!rearm())
        return false;
    mFrom.reset();
    mLentFrom.forget();
    mArguments.clearValues();
    return true;
}

bool EventObject::hasArguments(const std::unordered_map<symbol_t, Variant>& arguments,
                               const std::unordered_map<symbol_t, Variant>* more) const {
    if (mArguments.size() != arguments.size() + (more ? more->size() : 0))
        return false;
    std::size_t index = 0;
    for (const auto& argument : arguments)
        if (!(mArguments.name(index++) == argument.first))
            return false;
    if (more)
        for (const auto& argument : *more)
            if (!(mArguments.name(index++) == argument.first))
                return false;
    return true;
}

bool EventObject::hasArguments(EventArgumentList arguments) const {
    if (mArguments.size() != arguments.size())
        return false;
    std::size_t index = 0;
    for (const EventArgument& argument : arguments)
        if (!(mArguments.name(index++) == argument.first))
            return false;
    return true;
}

bool EventObject::setListedValues(EventArgumentList arguments) {
    return mArguments.setAllInPlace(handleId(), arguments);
}

const Reference::Weak<IJEXObject>& EventObject::eventPreviousHandled() const {
    static const Reference::Weak<IJEXObject> none;
    return mHandled ? mPreviousHandled : none;
}

void EventObject::updatePreviousEventHandled(const Reference::Local<IJEXObject>& handler) {
    // The same target keeps its weak reference.
    mPreviousHandled.assign(handler);
    const _ref_info* entry = handler.entry();
    mHandled = true;
    mHandlerHeld = entry != nullptr && entry->strongCount() != 0;
}

void EventObject::forgetPreviousHandled() noexcept {
    mHandled = false;
    if (!mHandlerHeld)
        mPreviousHandled.reset();
}

void EventObject::onCloning(IJEXObject& target) const {
    Object::onCloning(target);
    auto* clone = dynamic_cast<EventObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of an Event is an Event");
    clone->mEventName = mEventName;
    clone->mFrom.assign(clone->handleId(), mLentFrom.empty() ? mFrom.handleId() : mLentFrom.handleId());
    clone->mArguments.copyFrom(mArguments, clone->handleId());
    // The clone's constructor may have looked its names up before its arguments came.
    clone->context().nameCache().namesChanged();
}

} // namespace jex::objects::core
