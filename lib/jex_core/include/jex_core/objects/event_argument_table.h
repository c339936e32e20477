#pragma once

// The named arguments of one event object, in the order they were first given: each a name
// as spelt, a value held on behalf of the event, and the property through which scripts read
// (and, when writable, assign) it. The property of an argument depends only on the event's
// class, the name as spelt, its writability and its place in the table, so the events of a
// thread share theirs: an event made for every changed cell of a recalculation makes none.

#include <jexrt/interfaces/event_interface.h>
#include <jexrt/runtime/handle.h>
#include <jexrt/runtime/strong_variant.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/primitive.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace jex {
class Class;
class Property;
} // namespace jex

namespace jex::objects::core {

class EventArgumentTable {
public:
    // The shared property of one place; opaque outside the table's own file.
    struct Shared;

    EventArgumentTable();
    ~EventArgumentTable();
    EventArgumentTable(const EventArgumentTable&) = delete;
    EventArgumentTable& operator=(const EventArgumentTable&) = delete;

    std::size_t size() const noexcept { return mEntries.size(); }
    const symbol_t& name(std::size_t index) const noexcept { return mEntries[index].name; }
    const Property& property(std::size_t index) const noexcept;
    // The argument's place; size() when there is none of that name.
    std::size_t find(const symbol_t& name) const noexcept;

    Variant value(std::size_t index) const {
        const Entry& entry = mEntries[index];
        return entry.object.isReference() ? entry.object.to_variant() : Variant(entry.primitive);
    }
    // `owner` is the handle of the event that holds the value.
    void assign(std::size_t index, Handle::Id owner, Variant&& value);

    // Sets the argument of that name on the event `owner` of class `cls`: an argument of the
    // name keeps its place and takes the value, the spelling and the writability given. True
    // when the argument's property is another than before (a new argument, or a changed one):
    // the caller tells the actor's name cache.
    bool set(const Class& cls, Handle::Id owner, const symbol_t& name, Variant&& value, bool writable);
    // The same when the argument at `index` is the read-only one of that name's very record (a
    // source names its arguments once): it takes the value, and true. False, with nothing
    // changed, otherwise.
    bool setInPlace(std::size_t index, Handle::Id owner, const symbol_t& name, const Variant& value);
    // setInPlace for every argument of the list, by place: true when the table has exactly
    // those arguments; false, with nothing changed, otherwise.
    bool setAllInPlace(Handle::Id owner, EventArgumentList arguments);
    // Every argument's value void, its name, place and property kept.
    void clearValues() noexcept;
    // The arguments of `from` (an event of the same class) for the event `owner`, with the same
    // values.
    void copyFrom(const EventArgumentTable& from, Handle::Id owner);

private:
    // A primitive value is kept as one, so that the next value of a kept event is set in its
    // place; an object through a strong reference held on behalf of the event (`object` is a
    // void primitive otherwise).
    struct Entry {
        symbol_t name;
        std::shared_ptr<const Shared> shared;
        Primitive primitive;
        StrongVariant object;
    };
    // The entry is the read-only argument of that name's very record.
    static bool holdsReadOnly(const Entry& entry, const symbol_t& name) noexcept;
    static void store(Entry& entry, Handle::Id owner, Variant&& value);
    static void store(Entry& entry, Handle::Id owner, const Variant& value);

    std::vector<Entry> mEntries;
};

} // namespace jex::objects::core
