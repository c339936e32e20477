// Event delivery: the queue of posted events, sending, and the walk from the raising object
// up its parents to the first handler, with what a series of sends remembers of that walk.

#include <jexrt/runtime/engine.h>

#include <jexrt/interfaces/event_interface.h>
#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/vm/name_cache.h>
#include <jexrt/vm/call_arguments.h>
#include <jexrt/vm/run_frame.h>
#include <jexrt/vm/stack_frame.h>

#include "engine_execution.h"
#include "objects/function_call.h"
#include "services/handled_events.h"
#include "runtime/known_cast.h"
#include "vm/frame_making.h"
#include "vm/script_function_of.h"
#include "vm/site_admission.h"

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/exception.h>
#include <jex/types/non_copy_move.h>
#include <jex/types/parcel.h>

#include <QTextStream>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jex {

namespace {

IJEXEventObject& eventOf(const Reference::Local<IJEXObject>& event) {
    auto* ev = knownCast<IJEXEventObject>(event.get());
    if (ev == nullptr)
        assertion_failed(__FILE__, __LINE__, "ev");
    return *ev;
}

// Found once: every send asks for it at each level of its walk.
const symbol_t& kOnEvent() {
    static const symbol_t& name = symbol_t::fromStringLiteral(u"OnEvent", 7);
    return name;
}

// A walk of sendIsHeard, kept for the sends after it: a widget raises the same few events on
// every input (a click's press, release and touch), and each walk asks two names of every object
// up to the first that hears it, or to the root. The answer holds while no link or unlink has
// moved any object (the walk meets the same objects) and both names of every object it met still
// hold their answer in the actor's name cache (none, and on the last object of a heard walk the
// handler found); lookups run no script, so the stamps taken after them see what they saw. Only
// walks over generic objects, whose names the cache follows, are kept. Serials are never reused,
// so a walk kept for an object that has gone is never met again; the thread's list is emptied
// when it grows past its bound.
// A heard walk whose last object has no "OnEvent" keeps that object's handler too, as a handler
// memo would (a method of the object, or a script function child, which the object keeps while
// its name holds its answer): a plain send that no hook sees runs it without a walk of its own.
struct KeptWalk {
    struct Met {
        vm::NameSite onEvent;
        vm::NameSite handler;
    };
    std::uint64_t sender = 0;
    symbol_t handlerName;
    std::uint64_t links = 0;
    bool heard = false;
    std::vector<Met> met;
    // The kept handler (empty for none), the object that hears and the handler's child.
    Method::Accessor handler;
    Handle::Id hearer;
    Handle::Id child;
    _ref_info* childEntry = nullptr;
};

constexpr std::size_t kKeptWalks = 1024;

// The thread's kept walks by sender, and the few asked for last: every send of a widget asks
// twice (whether it is heard, then for its handler), for the same few events.
struct KeptWalks {
    struct Recent {
        std::uint64_t sender = 0;
        std::uint64_t changes = 0;
        KeptWalk* walk = nullptr;
    };
    std::unordered_map<std::uint64_t, std::vector<KeptWalk>> bySender;
    std::size_t count = 0;
    // Counts each walk kept: a walk kept may move the others in their lists.
    std::uint64_t changes = 1;
    std::array<Recent, 16> recent; // by the top four bits of a mix of sender and name
    // The walk that sendIsHeard found heard last, with the event name it was asked for (held,
    // so that no other name takes its record's address): the send's own walk, which follows
    // at once, takes it and its handler name from here.
    Recent heard;
    symbol_t heardEvent;
};

KeptWalks& keptWalks() {
    thread_local KeptWalks walks;
    return walks;
}

KeptWalk* keptWalk(std::uint64_t sender, const symbol_t& handlerName) {
    KeptWalks& walks = keptWalks();
    // A walk holds its handler name: while it is kept, no other record takes that address.
    const std::uint64_t mixed =
        (sender ^ (std::uint64_t(reinterpret_cast<std::uintptr_t>(&handlerName.str())) >> 4)) * 0x9E3779B97F4A7C15ull;
    KeptWalks::Recent& recent = walks.recent[mixed >> 60];
    if (recent.sender == sender && recent.changes == walks.changes &&
        &recent.walk->handlerName.str() == &handlerName.str())
        return recent.walk;
    const auto found = walks.bySender.find(sender);
    if (found == walks.bySender.end())
        return nullptr;
    // Handler names are made once a thread (eventHandlerName): mostly the same record.
    for (KeptWalk& walk : found->second) {
        if (&walk.handlerName.str() == &handlerName.str() || walk.handlerName.str() == handlerName.str()) {
            recent = {sender, walks.changes, &walk};
            return &walk;
        }
    }
    return nullptr;
}

// The walk sendIsHeard found heard last for this sender and event name, while no walk has been
// kept since (its answer, like any kept walk's, holds while stillHolds says so).
KeptWalk* heardJustNow(std::uint64_t sender, const symbol_t& eventName) {
    KeptWalks& walks = keptWalks();
    const bool same = walks.heard.sender == sender && walks.heard.changes == walks.changes &&
                      &walks.heardEvent.str() == &eventName.str();
    return same ? walks.heard.walk : nullptr;
}

bool stillHolds(const KeptWalk& walk, const vm::NameCache& names) {
    if (walk.links != objects::builtin::SimpleObject::linkGeneration())
        return false;
    for (const KeptWalk::Met& met : walk.met) {
        if (!names.holds(met.onEvent, met.onEvent.holder) || !names.holds(met.handler, met.handler.holder))
            return false;
    }
    return true;
}

void keepWalk(KeptWalk&& made) {
    KeptWalks& walks = keptWalks();
    ++walks.changes;
    if (walks.count >= kKeptWalks) {
        walks.bySender.clear();
        walks.count = 0;
    }
    std::vector<KeptWalk>& ofSender = walks.bySender[made.sender];
    for (KeptWalk& walk : ofSender) {
        if (walk.handlerName.str() == made.handlerName.str()) {
            walk = std::move(made);
            return;
        }
    }
    ofSender.push_back(std::move(made));
    ++walks.count;
}

// The events being handled on this thread, innermost last: each with the engine and the marker
// frame it runs under (the caller holds the event for the handler's time). Kept beside the
// frames rather than in them, so that a marker frame needs nothing it would make per event.
struct HandledEvent {
    const Engine* engine;
    const vm::StackFrame* marker;
    const Reference::Local<IJEXObject>* event;
    EventModel model;
};

std::vector<HandledEvent>& handledEvents() {
    thread_local std::vector<HandledEvent> handled;
    return handled;
}

// One event on the list for a handler's time.
class Handling : public non_copy_move {
public:
    explicit Handling(const HandledEvent& event) : mHandled(handledEvents()) { mHandled.push_back(event); }
    ~Handling() { mHandled.pop_back(); }

private:
    std::vector<HandledEvent>& mHandled;
};

// What a send writes before it looks for handlers: sendEventObject's line in the runtime log
// and IJEXObject::issueEvent's in the event log.
bool sendsAreLogged() {
    return !(LogLevel::Verbose < Log::getLogLevel(LogType::Runtime)) ||
           !(LogLevel::Debug < Log::getLogLevel(LogType::Event));
}

} // namespace

Engine::event_id_t Engine::postEventObject(const Reference::Local<IJEXObject>& event) {
    if (!event)
        assertion_failed(__FILE__, __LINE__, "ev");
    const event_id_t id = event_id_t::issue();
    mPostedEvents.push_back(
        {Reference::Strong<IJEXObject>(context().objectManager().getPermanentHandle(), event.handleId()), id});
    context().actor().post(context().address(), Parcel(Actor::PH_RT_EventPosted), 0);
    return id;
}

bool Engine::popEvent(Reference::Local<IJEXObject>& event) {
    while (!mPostedEvents.empty()) {
        Reference::Local<IJEXObject> queued = mPostedEvents.front().event.toLocal();
        mPostedEvents.pop_front();
        if (queued) {
            event = std::move(queued);
            return true;
        }
    }
    return false;
}

bool Engine::executePostedEvent() {
    // A paused program's events wait for it to go on (holdSends posts for them then).
    if (mSendsHeld)
        return false;
    if (!mContextStack.empty())
        assertion_failed(__FILE__, __LINE__, "mContextStack.empty()");
    if (isAborted())
        return false;
    Reference::Local<IJEXObject> event;
    if (!popEvent(event))
        return false;
    IJEXEventObject& ev = eventOf(event);
    Log::v(LogType::Runtime, [&ev](QTextStream& s) { s << "exec : post ev=" << ev.eventName().str().q_str(); });
    if (any(context().options(), ContextOptions::DebuggingEnabled))
        context().debugInterface().postEventLog(event, true);
    handleEvent(event, EventModel::Post, SenderCheck::Needed);
    context().objectManager().setGC(false, 0);
    return true;
}

Engine::EventResult Engine::sendEventObject(const Reference::Local<IJEXObject>& event, SenderCheck check,
                                            CollectionStep step, HandlerMemo* memo) {
    if (isAborted() || !event)
        return {false, Variant()};
    IJEXEventObject& ev = eventOf(event);
    const Reference::Local<IJEXObject> from = ev.eventFrom();
    if (!from)
        return {false, Variant()};
    return sendEventObject(event, ev, from, check, step, memo);
}

void Engine::holdSends(bool hold) {
    // The repeats already queued are known while any of them still waits.
    if (hold && mPostedEvents.empty())
        mHeldBareSends.clear();
    const bool released = mSendsHeld && !hold;
    mSendsHeld = hold;
    if (released && !mPostedEvents.empty())
        context().actor().post(context().address(), Parcel(Actor::PH_RT_EventPosted), 0);
}

Engine::EventResult Engine::sendEventObject(const Reference::Local<IJEXObject>& event, IJEXEventObject& ev,
                                            const Reference::Local<IJEXObject>& from, SenderCheck check,
                                            CollectionStep step, HandlerMemo* memo) {
    if (isAborted())
        return {false, Variant()};
    if (mSendsHeld) {
        if (check == SenderCheck::Needed && !senderConnected(from, ev.eventName()))
            return {false, Variant()};
        if (ev.getAllSpecialEventProperty().empty()) {
            const std::pair<Handle::Id, symbol_t> bare(from.handleId(), ev.eventName());
            if (std::find(mHeldBareSends.begin(), mHeldBareSends.end(), bare) != mHeldBareSends.end())
                return {false, Variant()};
            mHeldBareSends.push_back(bare);
        }
        Log::d(LogType::Runtime, [&ev](QTextStream& s) {
            s << "exec : send held while paused ev=" << ev.eventName().str().q_str();
        });
        postEventObject(event);
        return {false, Variant()};
    }
    Log::v(LogType::Runtime, [&ev, &from](QTextStream& s) {
        s << "exec : send ev=" << ev.eventName().str().q_str() << " from:" << from->makePathName(false).q_str();
    });
    if (any(context().options(), ContextOptions::DebuggingEnabled))
        context().debugInterface().postEventLog(event, false);
    // Made in place: the handler's result is moved once.
    EventResult result = [&] {
        try {
            return handleEvent(event, ev, from, EventModel::Send, check, memo);
        } catch (const jex_exception&) {
            // The caller reports it (an uncaught error is logged with its stack there).
            Log::d(LogType::Runtime, u"exec : send failed");
            throw;
        }
    }();
    if (result.first && mContextStack.empty() && step == CollectionStep::Reserve)
        context().objectManager().setGC(false, 0);
    return result;
}

struct Engine::HandlerMemo::Answer {
    // Stamp 0: nothing remembered.
    vm::NameSite site;
    Method::Accessor method;
    Reference::Local<IJEXObject> child;
};

Engine::HandlerMemo::HandlerMemo() = default;
Engine::HandlerMemo::~HandlerMemo() = default;

Engine::Invocable Engine::findHandler(const Reference::Local<IJEXObject>& target, const symbol_t& name,
                                      HandlerMemo& memo, std::size_t slot) {
    if (memo.mAnswers.size() <= slot)
        memo.mAnswers.resize(slot + 1);
    HandlerMemo::Answer& answer = memo.mAnswers[slot];
    vm::NameCache& names = context().nameCache();
    const Handle::Id id = target.handleId();
    if (names.holds(answer.site, id.id()))
        return {answer.method, answer.child};
    // Stamped before the lookup, which a change made meanwhile then outdates.
    vm::NameSite site = names.remember(id, name, vm::NameSite::Kind::Method);
    Invocable found = findInvocable(target, name, -1);
    // A generic object's children and members are what the name cache follows, and a script
    // function (a handler a script block gives an object is one, a callable child) answers
    // its calls alike for its whole life.
    const bool followed =
        knownCast<objects::builtin::SimpleObject>(target.get()) != nullptr &&
        (found.second.empty() || knownCast<objects::builtin::FunctionObject>(found.second.get()) != nullptr);
    answer.site = followed ? site : vm::NameSite();
    answer.method = followed ? found.first : Method::Accessor();
    answer.child = followed ? found.second : Reference::Local<IJEXObject>();
    return found;
}

Engine::EventResult Engine::handleEvent(const Reference::Local<IJEXObject>& event, EventModel model,
                                        SenderCheck check, HandlerMemo* memo) {
    IJEXEventObject& ev = eventOf(event);
    return handleEvent(event, ev, ev.eventFrom(), model, check, memo);
}

Engine::EventResult Engine::handleEvent(const Reference::Local<IJEXObject>& event, IJEXEventObject& ev,
                                        const Reference::Local<IJEXObject>& from, EventModel model,
                                        SenderCheck check, HandlerMemo* memo) {
    if (!from || (check == SenderCheck::Needed && !senderConnected(from, ev.eventName())))
        return {false, Variant()};

    // The walk's first object: the sender, or for an event issued again the parent of the
    // object that handled it last (and then not along the walk a memo knows).
    const bool issuedAgain = !ev.eventPreviousHandled().empty();
    Reference::Local<IJEXObject> issuedAgainFrom;
    if (issuedAgain) {
        if (const Reference::Local<IJEXObject> handled = ev.eventPreviousHandled().toLocal())
            issuedAgainFrom = handled->getParent();
        memo = nullptr;
    }
    const Reference::Local<IJEXObject>& first = issuedAgain ? issuedAgainFrom : from;

    // Right after sendIsHeard found this send heard, its walk and handler name are known.
    KeptWalk* const heard = issuedAgain || memo ? nullptr : heardJustNow(first.handleId().id(), ev.eventName());
    const symbol_t handlerName = heard ? heard->handlerName : eventHandlerName(ev.eventName());

    // The first object's hooks are asked at every level; their list is taken again only after
    // a hook was added or removed (by a hook or a handler of this walk, too).
    HookList hooks = eventHooks(first, handlerName);
    std::uint64_t hooksTaken = mEventHookChanges;

    // A walk that the sends of this event from the sender have made already and that still
    // holds: its handler runs at once.
    if (!memo && !issuedAgain && !hooks && !context().isCompatMode()) {
        KeptWalk* kept = heard ? heard : keptWalk(first.handleId().id(), handlerName);
        if (kept && kept->handler && stillHolds(*kept, context().nameCache())) {
            // Taken out first: the handler's own sends may change the list. The child that is
            // the handler is held for the call, as the walk's answer would hold it.
            const Method::Accessor handler = kept->handler;
            const bool itself = kept->hearer == first.handleId();
            const Reference::Local<IJEXObject> above =
                itself ? Reference::Local<IJEXObject>() : Reference::Local<IJEXObject>(kept->hearer);
            const Reference::Local<IJEXObject>& hearer = itself ? first : above;
            const Reference::Local<IJEXObject> child =
                kept->child.empty() ? Reference::Local<IJEXObject>() : Reference::Local<IJEXObject>(kept->child, kept->childEntry);
            if (hearer) {
                ev.updatePreviousEventHandled(hearer);
                return {true, invokeEventHandler(handler, event, model, &kept->met.back().handler, &hearer)};
            }
        }
    }
    // Two slots of the memo for each object passed: "OnEvent", then the event's handler.
    Reference::Local<IJEXObject> target = first;
    for (std::size_t slot = 0; target; slot += 2) {
        if (hooksTaken != mEventHookChanges) {
            hooks = eventHooks(first, handlerName);
            hooksTaken = mEventHookChanges;
        }
        if (hooks) {
            for (const HookEntry& hook : *hooks) {
                std::optional<Variant> handled = hook.second(target, event, model);
                if (handled)
                    return {true, std::move(*handled)};
            }
        }

        // A send without a memo keeps the lookups' cost alone.
        auto generic = memo ? findHandler(target, kOnEvent(), *memo, slot) : findInvocable(target, kOnEvent(), -1);
        if (generic.first) {
            ev.updatePreviousEventHandled(target);
            if (invokeEventHandler(generic.first, event, model, nullptr, &target).toBoolean())
                return {false, Variant()};
        }

        auto specific =
            memo ? findHandler(target, handlerName, *memo, slot + 1) : findInvocable(target, handlerName, -1);
        if (specific.first) {
            ev.updatePreviousEventHandled(target);
            return {true, invokeEventHandler(specific.first, event, model, nullptr, &target)};
        }

        target = nextEventTarget(*target);
    }
    return {false, Variant()};
}

Reference::Local<IJEXObject> Engine::nextEventTarget(const IJEXObject& target) const {
    return context().isCompatMode() ? target.getLatestParentIfAvailable() : target.getParent();
}

// The first of the send's two places.
std::size_t Engine::unheardSlot(std::uint64_t sender, const symbol_t& eventName) noexcept {
    const std::uint64_t mixed =
        (sender ^ (std::uint64_t(reinterpret_cast<std::uintptr_t>(&eventName.str())) >> 4)) * 0x9E3779B97F4A7C15ull;
    return std::size_t(mixed >> (64 - kUnheardSendBits)) * 2;
}

// The answer of a walk holds while no name of the actor changes, no object is linked or
// unlinked and no hook comes or goes (what stillHolds asks of a kept walk, counted as a whole).
bool Engine::knownUnheard(std::uint64_t sender, const symbol_t& eventName) const noexcept {
    const std::size_t slot = unheardSlot(sender, eventName);
    const auto sameSend = [sender, &eventName](const UnheardSend& kept) {
        return kept.sender == sender && &kept.eventName.str() == &eventName.str();
    };
    const UnheardSend* unheard = &mUnheardSends[slot];
    if (!sameSend(*unheard)) {
        unheard = &mUnheardSends[slot + 1];
        if (!sameSend(*unheard))
            return false;
    }
    return unheard->names == context().nameCache().changeCount() &&
           unheard->links == objects::builtin::SimpleObject::linkGeneration() && unheard->hooks == mEventHookChanges;
}

// The send takes the first place; what was there moves to the second unless it was this send.
void Engine::keepUnheard(std::uint64_t sender, const symbol_t& eventName) const {
    const std::size_t slot = unheardSlot(sender, eventName);
    UnheardSend& first = mUnheardSends[slot];
    if (first.sender != sender || &first.eventName.str() != &eventName.str())
        mUnheardSends[slot + 1] = std::move(first);
    first = {sender, eventName, context().nameCache().changeCount(), objects::builtin::SimpleObject::linkGeneration(),
             mEventHookChanges};
}

bool Engine::senderConnected(const Reference::Local<IJEXObject>& from, const symbol_t& eventName) const {
    if (from->isValidEventSender())
        return true;
    // Only the drop of an event that a handler a script wrote on the object itself would have
    // taken loses anything; a handler above it could not be reached anyway.
    const std::uint64_t serial = from.handleId().id();
    const auto scriptHandler = [&](const symbol_t& name) {
        const Invocable found = findInvocable(from, name, -1);
        return found.first && (found.first.member()->scriptBody() || vm::asScriptFunction(found.second.get()));
    };
    if (mUndeliveredSaid.count(serial) || !(scriptHandler(eventHandlerName(eventName)) || scriptHandler(kOnEvent())))
        return false;
    mUndeliveredSaid.insert(serial);
    Log::w(LogType::Event, [&](QTextStream& s) {
        s << "The event '" << eventName.str().q_str() << "' of the object '" << from->makePathName(false).q_str()
          << "' (" << from->cls().name().str().q_str()
          << ") is not delivered, nor any other of its events while it is not connected to the root object: an "
             "object made with new is connected once it is appended to an object of the tree under the root (for "
             "example //.append(object, \"name\")), and an object declared in place is connected from the start";
    });
    return false;
}

// Asked before every send of a widget, heard or not: a send not in the table is told at once.
bool Engine::sendIsKnownUnheard(std::uint64_t sender, const symbol_t& eventName) const {
    return knownUnheard(sender, eventName) && !sendsAreLogged() &&
           !any(context().options(), ContextOptions::DebuggingEnabled) && !context().isCompatMode();
}

// The walk of handleEvent for an event made now, without the event: it stops where
// handleEvent would hand the event to anything.
bool Engine::sendIsHeard(const Reference::Local<IJEXObject>& from, const symbol_t& eventName,
                         SenderCheck check) const {
    if (sendsAreLogged() || any(context().options(), ContextOptions::DebuggingEnabled))
        return true;
    if (isAborted() || !from || (check == SenderCheck::Needed && !senderConnected(from, eventName)))
        return false;
    vm::NameCache& names = context().nameCache();
    const bool keeps = !context().isCompatMode();
    // The send heard last asked again (a widget's one heard input, mostly): its walk answers
    // without its handler name being found (a hook could only make it heard too).
    if (keeps) {
        if (const KeptWalk* heard = heardJustNow(from.handleId().id(), eventName); heard && stillHolds(*heard, names))
            return true;
    }
    const symbol_t handlerName = eventHandlerName(eventName);
    // Asked in place: whether the key has a list, without taking it.
    if (!mEventHooksByKey.empty() && mEventHooksByKey.count(reflect::Key(from, handlerName)) != 0)
        return true;
    if (keeps) {
        if (KeptWalk* kept = keptWalk(from.handleId().id(), handlerName); kept && stillHolds(*kept, names)) {
            if (!kept->heard) {
                keepUnheard(from.handleId().id(), eventName);
            } else {
                KeptWalks& walks = keptWalks();
                walks.heard = {from.handleId().id(), walks.changes, kept};
                if (&walks.heardEvent.str() != &eventName.str())
                    walks.heardEvent = eventName;
            }
            return kept->heard;
        }
    }
    const std::uint64_t links = objects::builtin::SimpleObject::linkGeneration();
    bool followed = keeps;
    bool heard = false;
    std::vector<Handle::Id> met;
    Invocable handler;
    for (Reference::Local<IJEXObject> target = from; target; target = nextEventTarget(*target)) {
        heard = bool(findInvocable(target, kOnEvent(), -1).first);
        if (!heard) {
            handler = findInvocable(target, handlerName, -1);
            heard = bool(handler.first);
        }
        followed = followed && knownCast<objects::builtin::SimpleObject>(target.get()) != nullptr;
        if (followed)
            met.push_back(target.handleId());
        if (heard)
            break;
    }
    if (followed) {
        KeptWalk made;
        made.sender = from.handleId().id();
        made.handlerName = handlerName;
        made.links = links;
        made.heard = heard;
        if (handler.first && (handler.second.empty() ||
                              knownCast<objects::builtin::FunctionObject>(handler.second.get()) != nullptr)) {
            made.handler = handler.first;
            made.hearer = met.back();
            made.child = handler.second.handleId();
            made.childEntry = handler.second.entry();
        }
        made.met.reserve(met.size());
        for (const Handle::Id& id : met)
            made.met.push_back({names.remember(id, kOnEvent(), vm::NameSite::Kind::Method),
                                names.remember(id, handlerName, vm::NameSite::Kind::Method)});
        keepWalk(std::move(made));
        if (!heard)
            keepUnheard(from.handleId().id(), eventName);
    }
    return heard;
}

Reference::Local<IJEXObject> Engine::markerTarget() {
    const Handle::Id root = context().rootObjectId();
    if (mMarkerRootEntry && mMarkerRoot == root)
        return Reference::Local<IJEXObject>(root, mMarkerRootEntry);
    Reference::Local<IJEXObject> found = context().rootObject();
    mMarkerRoot = root;
    mMarkerRootEntry = found.entry();
    return found;
}

Variant Engine::invokeEventHandler(const Method::Accessor& handler, const Reference::Local<IJEXObject>& event,
                                   EventModel model, vm::NameSite* site,
                                   const Reference::Local<IJEXObject>* holder) {
    if (!mEventExecutable)
        mEventExecutable = std::make_shared<const vm::Executable>(std::make_shared<const compiler::jex5::Bytecode>());
    static const namespace_t kNoNamespace;
    // The kept Event frame in use for one event: a frame id of its own, as a frame made for the
    // event would have, and the root as its target, let go afterwards (the frame runs nothing,
    // so nothing else of it changes).
    struct KeptMarker {
        vm::StackFrame& frame;
        bool& inUse;
        KeptMarker(vm::StackFrame& marker, bool& used, Reference::Local<IJEXObject>&& target)
            : frame(marker), inUse(used) {
            inUse = true;
            frame.frameId = vm::frame_detail::issueFrameId();
            if (target)
                frame.targetStack.push_back(std::move(target));
        }
        ~KeptMarker() {
            frame.targetStack.clear();
            inUse = false;
        }
    };
    // The kept marker when no event uses it, else a frame of this event's own.
    std::optional<vm::RunFrame> run;
    std::optional<KeptMarker> kept;
    if (!mEventMarkerInUse) {
        if (!mEventMarker) {
            // Its evaluation stack closed at once: it holds no cells of the value region while
            // it waits between events.
            mEventMarker = std::make_unique<vm::StackFrame>(context(), vm::StackFrame::Mode::Event, mEventExecutable,
                                                            compiler::jex5::code_section_id_t(0),
                                                            Reference::Local<IJEXObject>(), kNoNamespace);
            mEventMarker->calcStack.close();
        }
        kept.emplace(*mEventMarker, mEventMarkerInUse, markerTarget());
    } else {
        run.emplace(context(), vm::StackFrame::Mode::Event, mEventExecutable, compiler::jex5::code_section_id_t(0),
                    markerTarget(), kNoNamespace);
    }
    vm::StackFrame& frame = kept ? *mEventMarker : **run;
    const PushedFrame pushed(*this, frame);
    const Handling handling({this, &frame, &event, model});
    // A script function (the handler a script block gives an object) runs with its one
    // argument where it is, as a script call of it would: the walk that found it holds it.
    // Any other handler, or a call that invoke must check further, takes invoke's road. The
    // site is read before the handler runs, whose own sends may move the kept walks.
    Variant argument{event};
    if (objects::builtin::FunctionObject* function =
            handler.member()->invokes() ? vm::asScriptFunction(handler.target()) : nullptr) {
        // Under the kept frame alone, the handler's run is the outermost one, and takes a
        // road of its own while nothing of execute's general one applies.
        const bool direct = kept && Execution::handlerRunsDirectly(*this);
        Variant result;
        if (handler.invokeDirect(1, vm::SiteAdmission{context(), site},
                                 [&] {
                                     return direct ? Execution::runHandler(*this, *function, argument, holder)
                                                   : function->runHeld(vm::CallArguments(argument), holder);
                                 },
                                 result))
            return result;
    }
    return handler.invoke({std::move(argument)}, true);
}

std::pair<Reference::Local<IJEXObject>, EventModel> Engine::getHandlingEventObject() const {
    // The innermost of this engine's events whose marker frame is still on its stack.
    const std::vector<HandledEvent>& handled = handledEvents();
    for (auto event = handled.rbegin(); event != handled.rend(); ++event) {
        if (event->engine == this &&
            std::find(mContextStack.begin(), mContextStack.end(), event->marker) != mContextStack.end())
            return {*event->event, event->model};
    }
    return {Reference::Local<IJEXObject>(), EventModel::Post};
}

bool sendsAHandledEvent(const Engine& engine, const Handle::Id& object) {
    for (const HandledEvent& handled : handledEvents()) {
        if (handled.engine != &engine)
            continue;
        auto* const ev = knownCast<IJEXEventObject>(handled.event->get());
        if (ev != nullptr && ev->eventFrom().handleId() == object)
            return true;
    }
    return false;
}

} // namespace jex
