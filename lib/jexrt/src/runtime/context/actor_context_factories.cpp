#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/event_interface.h>
#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/interfaces/listed_event.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/vm/exception_keys.h>

#include "runtime/context/sent_event.h"
#include "runtime/known_cast.h"

#include <any>
#include <string>

namespace jex {

namespace {

// Core value classes: (current generation, previous generation's compatibility class).
struct ValueClass {
    qname_t current;
    qname_t compat;
};

ValueClass valueClass(const char16_t* current, const char16_t* compat) {
    return {qname_t::fromString(string_t(current)), qname_t::fromString(string_t(compat))};
}

const qname_t& select(const ActorContext& context, const ValueClass& names) {
    return context.isCompatMode() ? names.compat : names.current;
}

// 8-bit texts have their own class from API version 4 on; before it they are Strings.
const qname_t& nativeStringClass(const ActorContext& context) {
    static const qname_t compat = qname_t::fromString(string_t(u"JEX::Compatible::V51::System::String"));
    static const qname_t native = qname_t::fromString(string_t(u"JEX::Common::Core::NativeString"));
    static const qname_t string = qname_t::fromString(string_t(u"JEX::Common::Core::String"));
    if (context.isCompatMode())
        return compat;
    return context.apiVersion() >= 4 ? native : string;
}

// The class's own constructor stores the value given as its one argument.
Reference::Local<IJEXObject> make(ActorContext& context, const qname_t& className, Primitive&& value) {
    std::vector<Variant> arguments;
    arguments.emplace_back(std::move(value));
    return context.classManager().get(className).instantiation(std::move(arguments), symbol_t(), symbol_t(), false);
}

// Array elements are made without arguments and without names.
Reference::Local<IJEXArrayHolder> makeArray(ActorContext& context, const qname_t& elementClass, std::uint64_t count) {
    return context.classManager().get(elementClass).instantiationArray(count, symbol_t(), false);
}

Reference::Local<IJEXObject> makeEmpty(ActorContext& context, const qname_t& className) {
    return context.classManager().get(className).instantiation({}, symbol_t(), symbol_t(), false);
}

const qname_t& coreStringClass() {
    static const qname_t name = qname_t::fromString(string_t(u"JEX::Common::Core::String"));
    return name;
}

} // namespace

Reference::Local<IJEXObject> ActorContext::makeNumberObject(double value) {
    static const ValueClass names =
        valueClass(u"JEX::Common::Core::Number", u"JEX::Compatible::V51::System::Number");
    return make(*this, select(*this, names), Primitive::Number(value));
}

Reference::Local<IJEXObject> ActorContext::makeFixedObject(fixed_t value) {
    static const ValueClass names = valueClass(u"JEX::Common::Core::Fixed", u"JEX::Compatible::V51::System::Fixed");
    return make(*this, select(*this, names), Primitive::Fixed(value));
}

Reference::Local<IJEXObject> ActorContext::makeDateObject(const date_t& value) { return makeDateObject(date_t(value)); }

Reference::Local<IJEXObject> ActorContext::makeDateObject(date_t&& value) {
    static const ValueClass names = valueClass(u"JEX::Common::Core::Date", u"JEX::Compatible::V51::System::Date");
    return make(*this, select(*this, names), Primitive::Date(std::move(value)));
}

Reference::Local<IJEXObject> ActorContext::makeStringObject(const string_t& value) {
    return makeStringObject(string_t(value));
}

Reference::Local<IJEXObject> ActorContext::makeStringObject(string_t&& value) {
    static const ValueClass names =
        valueClass(u"JEX::Common::Core::String", u"JEX::Compatible::V51::System::UString");
    return make(*this, select(*this, names), Primitive::String(std::move(value)));
}

Reference::Local<IJEXObject> ActorContext::makeNativeStringObject(const std::string& value) {
    return makeNativeStringObject(std::string(value));
}

Reference::Local<IJEXObject> ActorContext::makeNativeStringObject(std::string&& value) {
    return make(*this, nativeStringClass(*this), Primitive::NativeString(std::move(value)));
}

Reference::Local<IJEXObject> ActorContext::makeBinaryObject(const binary_t& value) {
    return makeBinaryObject(binary_t(value));
}

Reference::Local<IJEXObject> ActorContext::makeBinaryObject(binary_t&& value) {
    static const ValueClass names =
        valueClass(u"JEX::Common::Core::ByteArray", u"JEX::Compatible::V51::System::ByteArray");
    return make(*this, select(*this, names), Primitive::Binary(std::move(value)));
}

Reference::Local<IJEXObject> ActorContext::makeArrayObject() {
    static const qname_t name = qname_t::fromString(string_t(u"JEX::Common::Core::Array"));
    return makeEmpty(*this, name);
}

Reference::Local<IJEXObject> ActorContext::makeMapObject() {
    static const qname_t name = qname_t::fromString(string_t(u"JEX::Common::Core::Map"));
    return makeEmpty(*this, name);
}

Reference::Local<IJEXObject> ActorContext::makeRecordObject() {
    static const qname_t name = qname_t::fromString(string_t(u"JEX::Common::Core::Record"));
    return makeEmpty(*this, name);
}

Reference::Local<IJEXArrayHolder> ActorContext::makeStringArrayObject(std::uint64_t count) {
    return makeArray(*this, coreStringClass(), count);
}

void ActorContext::appendStringArrayItem(IJEXArrayHolder& array, string_t&& text) {
    array.appendArrayItem(make(*this, coreStringClass(), Primitive::String(std::move(text))), ~std::uint64_t(0));
}

Reference::Local<IJEXArrayHolder> ActorContext::makeNumberArrayObject(std::uint64_t count) {
    static const qname_t name = qname_t::fromString(string_t(u"JEX::Common::Core::Number"));
    return makeArray(*this, name, count);
}

Reference::Local<IJEXArrayHolder> ActorContext::makeRecordArrayObject(std::uint64_t count) {
    static const qname_t name = qname_t::fromString(string_t(u"JEX::Common::Core::Record"));
    return makeArray(*this, name, count);
}

Reference::Local<IJEXArrayHolder> ActorContext::makeNativeStringArrayObject(std::uint64_t count) {
    static const qname_t native = qname_t::fromString(string_t(u"JEX::Common::Core::NativeString"));
    static const qname_t string = qname_t::fromString(string_t(u"JEX::Common::Core::String"));
    return makeArray(*this, apiVersion() >= 4 ? native : string, count);
}

namespace {

// The event class of the actor, looked up once for the run of events that follow: the last
// actor's class is kept while its class manager's generation stands (an actor's classes live
// as long as the generation that made them); actors run on threads of their own.
const Class& eventClass(ActorContext& context) {
    struct Kept {
        ReferenceManagerId actor;
        std::uint64_t generation = 0;
        const Class* cls = nullptr;
    };
    thread_local Kept kept;
    static const qname_t name = qname_t::fromString(string_t(u"JEX::Common::Core::Event"));
    const ReferenceManagerId actor = context.referenceManager().id();
    const std::uint64_t generation = context.classManager().classGeneration();
    if (kept.cls == nullptr || kept.generation != generation || !(kept.actor == actor)) {
        kept = {actor, generation, &context.classManager().get(name)};
    }
    return *kept.cls;
}

} // namespace

Reference::Local<IJEXObject> ActorContext::makeEventObject(const symbol_t& eventName,
                                                           const Reference::Local<IJEXObject>& source) {
    // Made as instantiating the class with the name would, its constructor call aside: the
    // event class names the event itself.
    const Class& cls = eventClass(*this);
    Reference::Local<IJEXObject> event = cls.allocate(symbol_t(), symbol_t());
    cls.invokeFieldInitializer(event);
    auto* ev = knownCast<IJEXEventObject>(event.get());
    JEX_ASSERT(ev != nullptr);
    ev->initEventName(eventName);
    ev->updateEventFrom(source);
    return event;
}

namespace {

// The spare event as it was parked, with its interface: the object that the actor's reference
// manager hands back is the one parked last on this thread (only giveBackEvent keeps spares),
// unless another manager's spare was parked since. Actors run on threads of their own.
struct ParkedSpare {
    const _ref_info* entry = nullptr;
    IJEXEventObject* ev = nullptr;
};
thread_local ParkedSpare parkedSpare;

IJEXEventObject* parkedInterface(_ref_info* entry, IJEXObject* object) {
    return entry == parkedSpare.entry ? parkedSpare.ev : knownCast<IJEXEventObject>(object);
}

// The event of a send: the spare when `named` says its arguments are the send's, else a new one.
template <typename Named>
SentEvent spareOrNewEvent(ActorContext& context, const symbol_t& eventName, const Reference::Local<IJEXObject>& source,
                          bool sending, Named&& named) {
    // Lent, the source's strong references and the answers they give (held by references or a
    // temporary object) stay as they are.
    const _ref_info* const sourceEntry = source.entry();
    const bool lend = sending && sourceEntry != nullptr && sourceEntry->strongCount() != 0 &&
                      !context.options(ContextOptions::DebuggingEnabled);
    ReferenceManager& references = context.referenceManager();
    if (_ref_info* entry = references.takeSpare()) {
        SentEvent spare{Reference::Local<IJEXObject>(Handle::Id(serialOf(*entry), references.id()), entry), nullptr};
        references.releaseEntry(entry);
        IJEXEventObject* ev = parkedInterface(entry, spare.object.get());
        if (ev != nullptr && &spare.object->cls() == &eventClass(context) && named(*ev)) {
            ev->initEventName(eventName);
            if (lend)
                ev->lendEventFrom(source);
            else
                ev->updateEventFrom(source);
            spare.ev = ev;
            return spare;
        }
    }
    SentEvent made{context.makeEventObject(eventName, lend ? Reference::Local<IJEXObject>() : source), nullptr};
    made.ev = knownCast<IJEXEventObject>(made.object.get());
    JEX_ASSERT(made.ev != nullptr);
    if (lend)
        made.ev->lendEventFrom(source);
    return made;
}

} // namespace

SentEvent takeEventFor(ActorContext& context, const symbol_t& eventName, const Reference::Local<IJEXObject>& source,
                       const std::unordered_map<symbol_t, Variant>& arguments,
                       const std::unordered_map<symbol_t, Variant>* more, bool sending) {
    return spareOrNewEvent(context, eventName, source, sending,
                           [&](const IJEXEventObject& ev) { return ev.hasArguments(arguments, more); });
}

SentEvent takeEventFor(ActorContext& context, const symbol_t& eventName, const Reference::Local<IJEXObject>& source,
                       EventArgumentList arguments, bool sending, bool& filled) {
    filled = false;
    return spareOrNewEvent(context, eventName, source, sending, [arguments, &filled](IJEXEventObject& ev) {
        filled = ev.setListedValues(arguments);
        return filled || ev.hasArguments(arguments);
    });
}

void giveBackEvent(ActorContext& context, Reference::Local<IJEXObject>&& event, IJEXEventObject& ev) {
    const Reference::Local<IJEXObject> held = std::move(event);
    _ref_info* entry = held.entry();
    if (entry == nullptr)
        return;
    const bool alone = entry->_localRefCount == 1 && entry->strongCount() == 0 && entry->weakCount() == 0 &&
                       !context.options(ContextOptions::DebuggingEnabled);
    if (alone && ev.park()) {
        context.referenceManager().keepSpare(entry);
        parkedSpare = {entry, &ev};
    } else {
        ev.keepEventFrom();
    }
}

Reference::Local<IJEXObject> ActorContext::makeExceptionObject(const std::shared_ptr<jex_exception_info>& info) {
    // A thrown exception object travels with its record: hand out that same object while it
    // lives in this actor; a record that came from another actor carries the object
    // marshalled, and it is rebuilt here.
    const auto thrown = info->extraInfo().find(vm::exceptionObjectKey());
    if (thrown != info->extraInfo().end()) {
        const Handle::Id* id = std::any_cast<Handle::Id>(&thrown->second);
        if (id != nullptr && id->tag() == referenceManager().id()) {
            Reference::Local<IJEXObject> same(*id);
            if (same)
                return same;
        }
        if (const Parcel* marshalled = std::any_cast<Parcel>(&thrown->second))
            return objectManager().unmarshal(Parcel(*marshalled));
    }
    Reference::Local<IJEXObject> object =
        classManager().get(defaultExceptionClass()).allocate(symbol_t(), symbol_t());
    auto* e = dynamic_cast<IJEXExceptionObject*>(object.get());
    if (e == nullptr) {
        const std::string detail = "class '" + defaultExceptionClass().str().q_str().toStdString() +
                                   "' は IJEXExceptionObject を継承していないため例外オブジェクトとして使用できません";
        assertion_failed(__FILE__, __LINE__, "e != nullptr", detail.c_str());
    }
    e->setExceptionInfo(info);
    return object;
}

} // namespace jex
