// Raising an event on an object from native code: the event object is made and filled here,
// then handed to the engine of the actor that owns the raising object; a send that nothing
// would see makes none, and a series of sends asks that once.

#include <jexrt/interfaces/interface.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/event_interface.h>
#include <jexrt/interfaces/event_series.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/variant.h>

#include "runtime/known_cast.h"

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QTextStream>

namespace jex {

namespace {

// Hands an event whose sender the caller has found valid to that sender's engine: queued, or
// run now without asking the sender again.
IJEXObject::EventResult deliver(const IJEXObject::LocalReference& event, IJEXEventObject& ev,
                                const IJEXObject::LocalReference& from, EventModel model) {
    Log::d(LogType::Event, [&ev, &from](QTextStream& s) {
        s << "Event '" << ev.eventName().str().q_str() << "', from '" << from->makePathName(false).q_str() << "'";
    });
    switch (model) {
    case EventModel::Post:
        from->context().engine().postEventObject(event);
        return {false, Variant()};
    case EventModel::Send:
        return from->context().engine().sendEventObject(event, Engine::SenderCheck::Done);
    }
    return {false, Variant()};
}

// The event made from a sender the caller has found valid and heard, filled by `fill` with
// its arguments, then delivered.
template <typename Fill>
IJEXObject::EventResult makeAndDeliver(const IJEXObject::LocalReference& target, const symbol_t& eventName,
                                       Fill&& fill, IJEXObject::EventArguments* inOutArguments, EventModel model) {
    const IJEXObject::LocalReference event = target->context().makeEventObject(eventName, target);
    auto* ev = knownCast<IJEXEventObject>(event.get());
    if (ev == nullptr)
        assertion_failed(__FILE__, __LINE__, "ev");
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
    return result;
}

// The model a send takes: the previous generation delivered every event from the queue, and
// its scripts rely on the handler running after the raising code has finished.
EventModel sendModel(const IJEXObject::LocalReference& target) {
    return target && target->context().isCompatMode() ? EventModel::Post : EventModel::Send;
}

} // namespace

IJEXObject::EventResult IJEXObject::issueEvent(const LocalReference& event, EventModel model) {
    auto* ev = knownCast<IJEXEventObject>(event.get());
    if (ev == nullptr)
        throw exceptions::SYS::Script_NonPostableEvent();
    const LocalReference from = ev->eventFrom();
    if (!from || !from->isValidEventSender())
        return {false, Variant()};
    return deliver(event, *ev, from, model);
}

IJEXObject::EventResult IJEXObject::issueEvent(LocalReference&& target, const symbol_t& eventName,
                                               EventArguments&& arguments, EventArguments* inOutArguments,
                                               EventModel model) {
    if (!target)
        return {false, Variant()};
    // The sender is asked once: the event made here is from the target.
    if (!target->isValidEventSender()) {
        arguments.clear();
        return {false, Variant()};
    }
    // A send that nothing would see ends as it would with the event, which is not made.
    if (model == EventModel::Send &&
        !target->context().engine().sendIsHeard(target, eventName, Engine::SenderCheck::Done)) {
        arguments.clear();
        return {false, Variant()};
    }
    return makeAndDeliver(
        target, eventName,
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

EventSeries::EventSeries(const IJEXObject::LocalReference& from, const symbol_t& eventName)
    : mFrom(from), mEventName(eventName), mModel(sendModel(from)),
      mHeard(from && (mModel == EventModel::Post ||
                      from->context().engine().sendIsHeard(from, eventName, Engine::SenderCheck::Needed))) {}

IJEXObject::EventResult EventSeries::send(std::initializer_list<Argument> arguments) const {
    if (!mHeard || !mFrom->isValidEventSender())
        return {false, Variant()};
    return makeAndDeliver(
        mFrom, mEventName,
        [arguments](IJEXEventObject& ev) {
            for (const Argument& argument : arguments)
                ev.addSpecialEventProperty(argument.first, Variant(argument.second), false);
        },
        nullptr, mModel);
}

} // namespace jex
