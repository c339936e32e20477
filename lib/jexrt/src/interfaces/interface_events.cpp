// Raising an event on an object from native code: the event object is made and filled here,
// then handed to the engine of the actor that owns the raising object; a send that nothing
// would see makes none, and a series of sends asks that once.

#include <jexrt/interfaces/interface.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/event_interface.h>
#include <jexrt/interfaces/event_series.h>
#include <jexrt/interfaces/listed_event.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/variant.h>

#include "runtime/context/sent_event.h"
#include "runtime/known_cast.h"

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QTextStream>

namespace jex {

namespace {

// Hands an event whose sender the caller has found valid to that sender's engine: queued, or
// run now without asking the sender again.
IJEXObject::EventResult deliver(const IJEXObject::LocalReference& event, IJEXEventObject& ev,
                                const IJEXObject::LocalReference& from, EventModel model,
                                Engine::CollectionStep step = Engine::CollectionStep::Reserve,
                                Engine::HandlerMemo* memo = nullptr) {
    Log::d(LogType::Event, [&ev, &from](QTextStream& s) {
        s << "Event '" << ev.eventName().str().q_str() << "', from '" << from->makePathName(false).q_str() << "'";
    });
    switch (model) {
    case EventModel::Post:
        from->context().engine().postEventObject(event);
        return {false, Variant()};
    case EventModel::Send:
        return from->context().engine().sendEventObject(event, ev, from, Engine::SenderCheck::Done, step, memo);
    }
    return {false, Variant()};
}

// The event that `make` gives for a sender the caller has found valid and heard (with
// `sending`: the actor's spare when it fits), filled by `fill` and with `inOutArguments`, then
// delivered. A sent event that nothing else holds afterwards is the actor's spare for the next
// send with the same argument names.
template <typename Make, typename Fill>
IJEXObject::EventResult makeAndDeliver(const IJEXObject::LocalReference& target, Make&& make, Fill&& fill,
                                       IJEXObject::EventArguments* inOutArguments, EventModel model) {
    ActorContext& context = target->context();
    const bool sending = model == EventModel::Send;
    SentEvent made = make(context, sending);
    IJEXObject::LocalReference& event = made.object;
    IJEXEventObject* const ev = made.ev;
    // A send that ends by an exception leaves its event to whoever holds it then, with the
    // sender it was lent; otherwise giveBackEvent settles that.
    struct LentUntilTheEnd {
        IJEXEventObject* ev;
        ~LentUntilTheEnd() {
            if (ev)
                ev->keepEventFrom();
        }
    } lent{sending ? ev : nullptr};
    fill(*ev);
    if (inOutArguments != nullptr) {
        for (auto& [name, value] : *inOutArguments)
            ev->addSpecialEventProperty(name, Variant(value), true);
    }

    IJEXObject::EventResult result = deliver(event, *ev, target, model);

    if (inOutArguments != nullptr) {
        for (auto& [name, value] : *inOutArguments) {
            const Property::Accessor accessor = event->property(name, -1);
            value = accessor ? accessor.get() : Variant();
        }
    }
    if (sending) {
        lent.ev = nullptr;
        giveBackEvent(context, std::move(event), *ev);
    }
    return result;
}

// The model a send takes: the previous generation delivered every event from the queue, and
// its scripts rely on the handler running after the raising code has finished.
EventModel sendModel(const IJEXObject::LocalReference& target) {
    return target && target->context().isCompatMode() ? EventModel::Post : EventModel::Send;
}

// Whether an event raised from `target` is made and delivered. The sender is asked once: the
// event made is from the target. A send that nothing would see ends as it would with the
// event, which is not made.
bool raiseGoesOn(const IJEXObject::LocalReference& target, const symbol_t& eventName, EventModel model) {
    return target && target->context().engine().senderConnected(target, eventName) &&
           (model != EventModel::Send ||
            target->context().engine().sendIsHeard(target, eventName, Engine::SenderCheck::Done));
}

} // namespace

IJEXObject::EventResult IJEXObject::issueEvent(const LocalReference& event, EventModel model) {
    auto* ev = knownCast<IJEXEventObject>(event.get());
    if (ev == nullptr)
        throw exceptions::SYS::Script_NonPostableEvent();
    const LocalReference from = ev->eventFrom();
    if (!from || !from->context().engine().senderConnected(from, ev->eventName()))
        return {false, Variant()};
    return deliver(event, *ev, from, model);
}

IJEXObject::EventResult IJEXObject::issueEvent(LocalReference&& target, const symbol_t& eventName,
                                               EventArguments&& arguments, EventArguments* inOutArguments,
                                               EventModel model) {
    if (!target)
        return {false, Variant()};
    if (!raiseGoesOn(target, eventName, model)) {
        arguments.clear();
        return {false, Variant()};
    }
    return makeAndDeliver(
        target,
        [&](ActorContext& context, bool sending) {
            return takeEventFor(context, eventName, target, arguments, inOutArguments, sending);
        },
        [&arguments](IJEXEventObject& ev) {
            for (auto& [name, value] : arguments)
                ev.addSpecialEventProperty(name, std::move(value), false);
            arguments.clear();
        },
        inOutArguments, model);
}

IJEXObject::EventResult IJEXObject::sendEvent(LocalReference&& target, const symbol_t& eventName,
                                              EventArguments&& arguments, EventArguments* inOutArguments) {
    const EventModel model = sendModel(target);
    return issueEvent(std::move(target), eventName, std::move(arguments), inOutArguments, model);
}

void IJEXObject::postEvent(LocalReference&& target, const symbol_t& eventName, EventArguments&& arguments) {
    issueEvent(std::move(target), eventName, std::move(arguments), nullptr, EventModel::Post);
}

IJEXObject::EventResult sendListedEvent(IJEXObject::LocalReference&& target, const symbol_t& eventName,
                                        EventArgumentList arguments) {
    const EventModel model = sendModel(target);
    if (!raiseGoesOn(target, eventName, model))
        return {false, Variant()};
    bool filled = false;
    return makeAndDeliver(
        target,
        [&](ActorContext& context, bool sending) {
            return takeEventFor(context, eventName, target, arguments, sending, filled);
        },
        [arguments, &filled](IJEXEventObject& ev) {
            if (!filled)
                ev.addSpecialEventProperties(arguments);
        },
        nullptr, model);
}

EventSeries::EventSeries(const IJEXObject::LocalReference& from, const symbol_t& eventName)
    : mFrom(from), mEventName(eventName), mModel(sendModel(from)),
      mHeard(from && (mModel == EventModel::Post ||
                      from->context().engine().sendIsHeard(from, eventName, Engine::SenderCheck::Needed))),
      mSenderTracked(dynamic_cast<const objects::builtin::SimpleObject*>(from.get()) != nullptr) {}

EventSeries::~EventSeries() {
    if (mCollect)
        mFrom->context().objectManager().setGC(false, 0);
}

bool EventSeries::senderIsValid() {
    // Read first: a change while the sender is asked leaves the answer unkept.
    const std::uint64_t tree = objects::builtin::SimpleObject::linkGeneration();
    if (mSenderValid && tree == mSenderValidAt)
        return true;
    const bool valid = mFrom->context().engine().senderConnected(mFrom, mEventName);
    mSenderValid = valid && mSenderTracked;
    mSenderValidAt = tree;
    return valid;
}

EventSeries::Fit EventSeries::lastEventFits(EventArgumentList arguments) {
    if (!mEvent)
        return Fit::No;
    // Only the series' own reference: no variable, value, queue or weak reference holds it.
    const _ref_info* entry = mEvent.entry();
    if (entry != nullptr && entry->_localRefCount == 1 && entry->strongCount() == 0 && entry->weakCount() == 0 &&
        mEventInterface->rearm()) {
        if (mEventInterface->setListedValues(arguments))
            return Fit::Filled;
        if (mEventInterface->hasArguments(arguments))
            return Fit::Named;
    }
    mEvent.reset();
    return Fit::No;
}

IJEXObject::EventResult EventSeries::send(EventArgumentList arguments) {
    if (!mHeard || !senderIsValid())
        return {false, Variant()};
    const Fit fit = lastEventFits(arguments);
    if (fit == Fit::No) {
        mEvent = mFrom->context().makeEventObject(mEventName, mFrom);
        mEventInterface = knownCast<IJEXEventObject>(mEvent.get());
        if (mEventInterface == nullptr)
            assertion_failed(__FILE__, __LINE__, "ev");
    }
    IJEXEventObject* const ev = mEventInterface;
    if (fit != Fit::Filled)
        ev->addSpecialEventProperties(arguments);
    IJEXObject::EventResult result = deliver(mEvent, *ev, mFrom, mModel, Engine::CollectionStep::Caller, &mHandlers);
    if (result.first && mFrom->context().engine().getStackDepth() == 0)
        mCollect = true;
    // A queued event is the queue's until it runs.
    if (mModel == EventModel::Post)
        mEvent.reset();
    return result;
}

} // namespace jex
