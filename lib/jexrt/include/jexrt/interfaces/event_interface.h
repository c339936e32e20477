#pragma once

#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <initializer_list>
#include <unordered_map>
#include <utility>

namespace jex {

class IJEXObject;

// The arguments of an event raised by native code as names and values, in the order the event
// keeps them: the form that needs no argument map (sendListedEvent, EventSeries).
using EventArgument = std::pair<const symbol_t&, Variant>;
using EventArgumentList = std::initializer_list<EventArgument>;

// Implemented beside IJEXObject by event objects, so that the runtime fills and reads them
// without knowing their class; found with a dynamic cast.
class IJEXEventObject {
public:
    IJEXEventObject() = default;
    IJEXEventObject(const IJEXEventObject&) = default;
    IJEXEventObject& operator=(const IJEXEventObject&) = default;
    virtual ~IJEXEventObject() = default;

    virtual const symbol_t& eventName() const = 0;
    // Names an event just made, as its class's script constructor does: the runtime's own
    // events are named through it, without a constructor call and its argument list.
    virtual void initEventName(const symbol_t& name) = 0;
    // The object that raised the event; empty when there is none.
    virtual Reference::Local<IJEXObject> eventFrom() = 0;
    // Replaces the object that raised the event.
    virtual void updateEventFrom(const Reference::Local<IJEXObject>& source) = 0;
    // The same for a send whose caller holds the source until the send ends: an event that
    // can borrows it meanwhile, without a reference of its own (which a strong one would be,
    // a change of the object graph for each send), and takes that reference with
    // keepEventFrom if it outlives the send.
    virtual void lendEventFrom(const Reference::Local<IJEXObject>& source) { updateEventFrom(source); }
    virtual void keepEventFrom() {}
    // A named argument of the event, as a property of the event object; handlers may change
    // a writable one.
    virtual void addSpecialEventProperty(const symbol_t& name, Variant&& value, bool writable) = 0;
    // Read-only arguments, as addSpecialEventProperty for each in turn would add them.
    virtual void addSpecialEventProperties(EventArgumentList arguments) {
        for (const EventArgument& argument : arguments)
            addSpecialEventProperty(argument.first, Variant(argument.second), false);
    }
    // Every named argument with its current value.
    virtual std::unordered_map<symbol_t, Variant> getAllSpecialEventProperty() = 0;
    // The object whose handler handled the event last: an event issued again goes on from
    // its parent.
    virtual const Reference::Weak<IJEXObject>& eventPreviousHandled() const = 0;
    virtual void updatePreviousEventHandled(const Reference::Local<IJEXObject>& handler) = 0;
    // Readies an event that has been sent, and that nothing but its sender holds any longer, to
    // be sent again as a new one of the same name and argument names, whose values are then set
    // anew: false when it holds anything a new event would not (a handler changed it), and it
    // is not sent again.
    virtual bool rearm() { return false; }
    // Readies such an event, as rearm does, to be kept for a later send (ActorContext's spare
    // event): it lets go of its sender and of its arguments' values, whose names and places
    // stay. False when it can't, and it is not kept.
    virtual bool park() { return false; }
    // Whether the event's arguments are named as the keys of `arguments` and then of `more`
    // (may be null), in their order: a kept event's are those of the send it was made for.
    virtual bool hasArguments(const std::unordered_map<symbol_t, Variant>& /*arguments*/,
                              const std::unordered_map<symbol_t, Variant>* /*more*/) const {
        return false;
    }
    // The same for arguments named as the names of `arguments`, in their order.
    virtual bool hasArguments(EventArgumentList /*arguments*/) const { return false; }
    // A kept event whose arguments are the read-only ones of the very name records of
    // `arguments`, in their order (a source that names its arguments once sends them so each
    // time), takes their values in place, and true: its arguments are then as
    // addSpecialEventProperties would leave them. False, with nothing changed, otherwise.
    virtual bool setListedValues(EventArgumentList /*arguments*/) { return false; }
};

} // namespace jex
