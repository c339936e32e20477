// An event's named arguments and the properties the events of a thread share for them.

#include <jex_core/objects/event_argument_table.h>

#include <jex_core/objects/event_object.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <unordered_map>
#include <utility>

namespace jex::objects::core {

// The declaration and the property of one place of an event class's tables. Its functions reach
// the value through the event they are called on, so a clone's table reads the clone's value.
struct EventArgumentTable::Shared {
    Shared(const Class& cls, const symbol_t& name, bool writable, std::size_t index)
        : spec(ApiInfo(ApiVersion(1)), name,
               writable ? PropertyModifier::Readable | PropertyModifier::Writable : PropertyModifier::Readable,
               TypeInfo::Unspecified(), Validator(), std::vector<CandidateInfo>()),
          index(index) {
        Property::Setter setter;
        if (writable)
            setter = [index](IJEXObject* target, Variant&& value) {
                static_cast<EventObject*>(target)->assignEventArgument(index, std::move(value));
            };
        property = Property::Make(
            cls, spec, cls.depth(),
            [index](IJEXObject* target) { return static_cast<EventObject*>(target)->eventArguments().value(index); },
            std::move(setter));
    }

    bool fits(const Class& cls, const symbol_t& name, bool writable, std::size_t at) const {
        return index == at && &property->cls() == &cls && property->depth() == cls.depth() &&
               spec.isWritable() == writable && spec.name().str() == name.str();
    }

    const PropertySpec spec;
    const std::size_t index;
    std::unique_ptr<Property> property;
};

namespace {

constexpr std::size_t kFewArguments = 4;

// One list per name for each thread, as actors run on their own threads. A kept entry for a
// class gone whose place a class at the same address and depth takes is what would be made for
// it: the property holds the class's address, nothing else of it. Events keep theirs after it
// leaves the cache.
std::shared_ptr<const EventArgumentTable::Shared> sharedProperty(const Class& cls, const symbol_t& name,
                                                                 bool writable, std::size_t index) {
    constexpr std::size_t kLimit = 512;
    thread_local std::unordered_map<symbol_t, std::vector<std::shared_ptr<const EventArgumentTable::Shared>>> cache;
    thread_local std::size_t count = 0;
    auto& list = cache[name];
    for (const auto& shared : list)
        if (shared->fits(cls, name, writable, index))
            return shared;
    if (count >= kLimit) {
        cache.clear();
        count = 0;
    }
    auto made = std::make_shared<const EventArgumentTable::Shared>(cls, name, writable, index);
    cache[name].push_back(made);
    ++count;
    return made;
}

} // namespace

EventArgumentTable::EventArgumentTable() = default;
EventArgumentTable::~EventArgumentTable() = default;

const Property& EventArgumentTable::property(std::size_t index) const noexcept {
    return *mEntries[index].shared->property;
}

std::size_t EventArgumentTable::find(const symbol_t& name) const noexcept {
    std::size_t index = 0;
    while (index < mEntries.size() && !(mEntries[index].name == name))
        ++index;
    return index;
}

bool EventArgumentTable::holdsReadOnly(const Entry& entry, const symbol_t& name) noexcept {
    return &entry.name.str() == &name.str() && !entry.shared->spec.isWritable();
}

void EventArgumentTable::store(Entry& entry, Handle::Id owner, Variant&& value) {
    if (value.isPrimitive()) {
        entry.primitive = std::move(value.getPrimitive());
        if (entry.object.isReference())
            entry.object = StrongVariant();
    } else {
        entry.object = StrongVariant(owner, std::move(value));
        entry.primitive.reset();
    }
}

void EventArgumentTable::store(Entry& entry, Handle::Id owner, const Variant& value) {
    if (value.isPrimitive()) {
        entry.primitive = value.getPrimitive();
        if (entry.object.isReference())
            entry.object = StrongVariant();
    } else {
        entry.object = StrongVariant(owner, value);
        entry.primitive.reset();
    }
}

void EventArgumentTable::assign(std::size_t index, Handle::Id owner, Variant&& value) {
    store(mEntries[index], owner, std::move(value));
}

bool EventArgumentTable::set(const Class& cls, Handle::Id owner, const symbol_t& name, Variant&& value,
                             bool writable) {
    const std::size_t index = find(name);
    if (index == mEntries.size()) {
        // Room for the few arguments an event mostly has, made once.
        if (mEntries.empty())
            mEntries.reserve(kFewArguments);
        mEntries.push_back({name, sharedProperty(cls, name, writable, index), Primitive(), StrongVariant()});
        store(mEntries.back(), owner, std::move(value));
        return true;
    }
    Entry& entry = mEntries[index];
    store(entry, owner, std::move(value));
    // The same symbol as before (a series sends its names again): spelt alike, at once.
    const bool sameSpelling = &entry.name.str() == &name.str();
    if (sameSpelling ? entry.shared->spec.isWritable() == writable : entry.shared->fits(cls, name, writable, index))
        return false;
    entry.name = name;
    entry.shared = sharedProperty(cls, name, writable, index);
    return true;
}

bool EventArgumentTable::setInPlace(std::size_t index, Handle::Id owner, const symbol_t& name,
                                    const Variant& value) {
    if (index >= mEntries.size())
        return false;
    Entry& entry = mEntries[index];
    if (!holdsReadOnly(entry, name))
        return false;
    store(entry, owner, value);
    return true;
}

bool EventArgumentTable::setAllInPlace(Handle::Id owner, EventArgumentList arguments) {
    if (mEntries.size() != arguments.size())
        return false;
    Entry* entry = mEntries.data();
    for (const EventArgument& argument : arguments)
        if (!holdsReadOnly(*entry++, argument.first))
            return false;
    entry = mEntries.data();
    for (const EventArgument& argument : arguments) {
        Entry& at = *entry++;
        // A primitive over a primitive, as most arguments are: copied in place.
        if (argument.second.isPrimitive() && !at.object.isReference())
            at.primitive = argument.second.getPrimitive();
        else
            store(at, owner, argument.second);
    }
    return true;
}

void EventArgumentTable::clearValues() noexcept {
    for (Entry& entry : mEntries) {
        entry.primitive.reset();
        if (entry.object.isReference())
            entry.object = StrongVariant();
    }
}

void EventArgumentTable::copyFrom(const EventArgumentTable& from, Handle::Id owner) {
    mEntries.clear();
    mEntries.reserve(from.mEntries.size());
    for (const Entry& entry : from.mEntries)
        mEntries.push_back({entry.name, entry.shared, entry.primitive,
                            entry.object.isReference() ? StrongVariant(owner, entry.object.to_variant()) : StrongVariant()});
}

} // namespace jex::objects::core
