#pragma once

// One event raised by native code from one object many times in a row, such as a
// recalculation's "Change" for each changed cell: whether anything would see it is asked once
// for the series, and each event takes its arguments without an argument map. Each send is
// the one IJEXObject::sendEvent makes (queued in compatibility mode), except that a handled
// send asks the actor for its collection step once, when the series ends, and that the
// handlers found on the way up are remembered while nothing changes them.

#include <jexrt/interfaces/event_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/engine.h>

#include <cstdint>

namespace jex {

class EventSeries {
public:
    EventSeries(const IJEXObject::LocalReference& from, const symbol_t& eventName);
    ~EventSeries();
    EventSeries(const EventSeries&) = delete;
    EventSeries& operator=(const EventSeries&) = delete;

    // False when no send would reach a handler, hook or log: nothing runs between sends that
    // nothing hears, so none of the series would; its events are then not made.
    bool heard() const { return mHeard; }
    // The sender is asked again once the object tree has changed since it was last found
    // valid: a handler of an earlier event may have unlinked it. An event that nothing but the
    // series holds after its handlers, and that they left as it was made, is sent again as the
    // next one with the new values; one that a handler kept (in a variable, an array, a
    // closure) stays as it was, and the next event is a new object.
    IJEXObject::EventResult send(EventArgumentList arguments);

private:
    bool senderIsValid();
    // Whether the last event can be sent again with arguments of these names (Named), and has
    // taken their values already (Filled, IJEXEventObject::setListedValues); when it can't,
    // the series lets it go.
    enum class Fit { No, Named, Filled };
    Fit lastEventFits(EventArgumentList arguments);

    IJEXObject::LocalReference mFrom;
    symbol_t mEventName;
    EventModel mModel;
    bool mHeard;
    // A generic object's answer follows its chain of parents, so it is kept while the link
    // generation (SimpleObject::linkGeneration) stays where it was when the sender was found
    // valid.
    bool mSenderTracked;
    bool mSenderValid = false;
    std::uint64_t mSenderValidAt = 0;
    // The last event sent, and its event interface.
    IJEXObject::LocalReference mEvent;
    IJEXEventObject* mEventInterface = nullptr;
    Engine::HandlerMemo mHandlers;
    // A send was handled while no script code ran.
    bool mCollect = false;
};

} // namespace jex
