#pragma once

// The script class "JEX::Common::Core::Event": the event object of the whole system. The
// engine reads its name and sender when it dispatches it and records on it which object
// handled it last; issuers attach the event's arguments, which handlers read (and, when
// writable, assign) like ordinary properties. The arguments live in a table of the event's own,
// found before the object's other members.

#include <jex_core/class_glue.h>
#include <jex_core/objects/event_argument_table.h>
#include <jex_core/objects/object.h>

#include <jexrt/interfaces/event_interface.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace jex::objects::core {

class EventObject : public Object, public IJEXEventObject {
public:
    EventObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    // Forgets a lent sender, then releases the previous handler, then the sender, then the name
    // (the members' order).
    ~EventObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    const symbol_t& eventName() const override { return mEventName; }
    void initEventName(const symbol_t& name) override { mEventName = name; }
    Reference::Local<IJEXObject> eventFrom() override;
    // The first sender stays: an event posted again from another object keeps its origin.
    void updateEventFrom(const Reference::Local<IJEXObject>& source) override;
    void lendEventFrom(const Reference::Local<IJEXObject>& source) override;
    void keepEventFrom() override;
    // An argument of the same name is replaced, writability included.
    void addSpecialEventProperty(const symbol_t& name, Variant&& value, bool writable) override;
    // A kept event's arguments of the same names in the same places take their values there.
    void addSpecialEventProperties(EventArgumentList arguments) override;
    std::unordered_map<symbol_t, Variant> getAllSpecialEventProperty() override;
    // Empty until a handler handled the event, and again once it is readied for a new send.
    const Reference::Weak<IJEXObject>& eventPreviousHandled() const override;
    void updatePreviousEventHandled(const Reference::Local<IJEXObject>& handler) override;
    // An event that holds nothing but its name, sender and arguments forgets who handled it.
    bool rearm() override;
    // A kept event holds no sender and no argument values until its next send.
    bool park() override;
    bool hasArguments(const std::unordered_map<symbol_t, Variant>& arguments,
                      const std::unordered_map<symbol_t, Variant>* more) const override;
    bool hasArguments(EventArgumentList arguments) const override;
    bool setListedValues(EventArgumentList arguments) override;

    const EventArgumentTable& eventArguments() const noexcept { return mArguments; }
    // A handler's assignment of a writable argument.
    void assignEventArgument(std::size_t index, Variant&& value);

    // The clone gets the name, the sender and the arguments, but no previous
    // handler: its dispatch starts again at the sender.
    void onCloning(IJEXObject& target) const override;

protected:
    // For event classes of other libraries whose constructors take other arguments.
    void setEventName(const symbol_t& name) { mEventName = name; }

    const Property* ownedProperty(const symbol_t& name) const override;
    void addOwnedProperties(PropertyMap& into) override;

private:
    // The script constructor "<init>": the event's name.
    Variant constructor(std::vector<Variant>&& args);
    // For a new send (rearm, park): no object handled the event. The weak reference to the last
    // one stays while that object had a strong holder when it handled (a widget handling its
    // own inputs), so that the next send it handles makes none anew: a weak reference holds
    // nothing, and an object held strongly is no temporary one by it.
    void forgetPreviousHandled() noexcept;

    // First, so that the values go after the other members.
    EventArgumentTable mArguments;
    symbol_t mEventName;
    // Owned by this event, so the sender lives at least as long as the event; or, during a
    // send, lent (an uncounted reference, which the sender's caller holds) instead.
    Reference::Strong<IJEXObject> mFrom;
    Reference::Local<IJEXObject> mLentFrom;
    Reference::Weak<IJEXObject> mPreviousHandled;
    // mPreviousHandled is the object that handled this send; its target had a strong holder then.
    bool mHandled = false;
    bool mHandlerHeld = false;

    JEX_CORE_CLASS_GLUE(EventObject)
};

} // namespace jex::objects::core
