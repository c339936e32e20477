#pragma once

// The script class "JEX::Common::Core::Map": the dictionary of the language. Entries are text
// keys with values of any kind, kept in insertion order; a hash index finds a key's entry.
// The map holds the objects among its values through strong references of its own, so they
// live as long as their entries. Other class libraries make maps through spec() and fill and
// read them with the element operations below.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/strong_variant.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/vm/call_arguments.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace jex::objects::core {

class MapObject : public Object {
public:
    MapObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~MapObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The stored value (a local reference for an object), void when the key is absent.
    Variant getMapElement(const string_t& key) const;
    bool hasMapElement(const string_t& key) const;
    // Inserts at the end, or replaces the value in place; the frozen state is not consulted.
    void setMapElement(const string_t& key, Variant&& value);
    // Room for this many entries in all, so that filling a map of a known size allocates once.
    void reserveMapElements(std::size_t count);
    // Removes the entry when present; the frozen state is not consulted.
    void removeMapElement(const string_t& key);

    // "{key:value, ...}" in entry order, the values in their own readable form.
    string_t toHRString() override;
    string_t toHRExcerpt(int characters) override;
    // The clone gets the entries (the same objects, held by the clone); it is not frozen.
    void onCloning(IJEXObject& target) const override;

protected:
    // The script operators "<<" and ">>": a Map argument exchanges entries, anything else
    // goes to the base's document streaming. Derived classes may replace them.
    virtual Variant fncInputOperatorMap(std::vector<Variant>&& args);
    virtual Variant fncOutputOperatorMap(std::vector<Variant>&& args) const;

private:
    struct Entry {
        // The value stored for `holder`, as makeStrong stores it, in the entry's place.
        Entry(const string_t& key, Handle::Id holder, Variant&& value, std::uint32_t hash)
            : key(key), value(holder, std::move(value)), hash(hash) {}

        string_t key;
        StrongVariant value;
        std::uint32_t hash; // of the key, kept so that lookups and re-indexing compare and place cheaply
    };
    static constexpr std::size_t kAbsent = ~std::size_t(0);

    Variant fncErase(std::vector<Variant>&& args);
    Variant fncSubscGet(vm::CallArguments args) const;
    Variant fncSubscSet(vm::CallArguments args);
    Variant fncFreeze(std::vector<Variant>&& args);
    Variant fncToString(std::vector<Variant>&& args) const;
    Variant fncCreateIterator(std::vector<Variant>&& args) const;

    // Replaces the target's entries with copies of this map's, held by the target.
    void cloneElemtnsTo(MapObject& to) const;
    void clearElements();
    void throwIfFrozen() const;

    // The hash index: open addressing with linear probing over a power-of-two table whose
    // slots hold an entry's position plus one (zero is a free slot), at most half full. A map
    // that never held more than kUnindexedEntries has none: comparing the entries' hashes in
    // turn is as quick, and most maps made from documents are that small.
    static constexpr std::size_t kUnindexedEntries = 8;
    static std::uint32_t hashKey(const string_t& key) noexcept;
    std::size_t findPosition(const string_t& key, std::uint32_t hash) const noexcept;
    // The slots of the index for this many entries: none while a map without an index stays
    // small, else the current size doubled until at most half of it is taken.
    std::size_t indexSlotsFor(std::size_t count) const noexcept;
    // Indexes the last entry, growing the table first when it would be more than half full.
    void indexLastEntry();
    void rebuildIndex(std::size_t slotCount);
    // Puts the entry at `position` into the first free slot of its probe sequence.
    void placeInIndex(std::size_t position);

    std::vector<Entry> mHashMapElements;
    // Per slot: 0 for a free one, else the entry's hash in the upper half and its position + 1
    // in the lower.
    std::vector<std::uint64_t> mHashMapIndex;
    bool mFrozen = false;
    // Set while its text is written, so that a map inside itself is not written again.
    bool mWritingHRString = false;

    JEX_CORE_CLASS_GLUE(MapObject)
};

} // namespace jex::objects::core
