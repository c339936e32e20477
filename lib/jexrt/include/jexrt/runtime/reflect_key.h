#pragma once

// One property of one object, as the property value observer, the reflect instructions and
// the event hooks key on it. Held by handle id, so a key never keeps its object alive.

#include <jexrt/runtime/handle.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <cstdint>

namespace jex {

class IJEXObject;

namespace reflect {

class Key {
public:
    // Empty: no object, no name.
    Key() noexcept = default;
    // The key of the object's property; an empty reference or a null object gives the empty
    // key. A key on an array holder is the key on its prototype, and "<default>" stands for
    // the class's default property.
    Key(const Reference::Local<IJEXObject>& object, const symbol_t& name);
    Key(IJEXObject* object, const symbol_t& name);

    // A dependency that could not be resolved to a property.
    static Key makeUnresolved() noexcept {
        Key key;
        key.mUnresolved = true;
        return key;
    }

    bool isUnresolved() const noexcept { return mUnresolved; }
    bool empty() const noexcept { return mId.id() == 0 && mName.empty(); }
    const symbol_t& propName() const noexcept { return mName; }
    const Handle::Id& id() const noexcept { return mId; }

    // The object, empty when it or its reference manager is gone.
    Reference::Local<IJEXObject> fix() const { return resolve(mId); }
    // The living object of a handle id; empty when it or its reference manager is gone.
    static Reference::Local<IJEXObject> resolve(const Handle::Id& id);

    // Keys are hash-set elements: the handle value and the name decide, nothing else.
    std::uint64_t hash() const noexcept { return std::uint64_t(mName.hash()) + mId.id() * 10709u; }
    bool operator==(const Key& other) const noexcept { return mId.id() == other.mId.id() && mName == other.mName; }
    bool operator!=(const Key& other) const noexcept { return !(*this == other); }

    // Whether the property may be observed: the object agrees to be monitored, has the
    // property and the property is not volatile. A key without living object passes. With
    // `raise`, a refusal throws ObjectAccess_NonObservableObject or
    // PropertyAccess_NonObservableProperty instead of answering false.
    bool checkForMonitoring(bool raise) const;

    // "<object path>.<name>", "[<handle>]" in place of the path when the object is gone, and
    // "(unresolved)" after it for an unresolved key.
    string_t makePathName(bool absolute) const;

    struct Hash {
        std::size_t operator()(const Key& key) const noexcept { return static_cast<std::size_t>(key.hash()); }
    };

private:
    Handle::Id mId;
    symbol_t mName;
    bool mUnresolved = false;
};

} // namespace reflect
} // namespace jex
