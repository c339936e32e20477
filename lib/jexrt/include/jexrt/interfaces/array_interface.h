#pragma once

#include <jexrt/interfaces/interface.h>

#include <cstdint>
#include <vector>

namespace jex {

class IJEXArrayHolder;

// Makes the element of a slot that holds none yet, when that element is first asked for: an
// owner may keep many elements as plain values and make objects only for those that are used.
class IJEXArrayElementProvider {
public:
    virtual ~IJEXArrayElementProvider() = default;
    // A free object of the element class for the slot, as appendArrayItem takes one (an empty
    // reference: a clone of the prototype).
    virtual IJEXObject::LocalReference provideArrayElement(IJEXArrayHolder& holder, std::uint64_t index) = 0;
    // Slots were inserted (count > 0) or removed (count < 0) at the index, made or not: an
    // owner that keeps values by slot moves them along.
    virtual void arraySlotsMoved(IJEXArrayHolder& /*holder*/, std::uint64_t /*index*/, std::int64_t /*count*/) {}
};

// The holder of a script array: one object in the tree that owns the array's prototype
// (the template element) and its ordered elements. Indices count from 0.
class IJEXArrayHolder : public IJEXObject {
public:
    explicit IJEXArrayHolder(ActorContext& context) : IJEXObject(context) {}
    ~IJEXArrayHolder() override = default;

    virtual LocalReference getArrayPrototype() = 0;
    virtual Handle::Id getArrayPrototypeId() = 0;
    // The number of element slots.
    virtual std::uint64_t getArraySize() const = 0;
    // The elements' handles in index order.
    virtual std::vector<Handle::Id> getArrayElementIdList() = 0;
    // -1 when the handle is no element of this array.
    virtual std::int64_t arrayElementIndexOf(Handle::Id element) const = 0;
    // Empty when the index is not below the size or the element's object is gone; a slot
    // without an element gets its element from the provider first.
    virtual LocalReference getArrayItemAt(std::uint64_t index) = 0;
    // The element if the slot has one, without asking the provider.
    virtual LocalReference existingArrayItemAt(std::uint64_t index) = 0;
    // Adds count slots at the end whose elements the provider makes on first access. The
    // provider must outlive the holder or be replaced first; null: slots get prototype clones.
    virtual void appendProvidedArrayItems(std::uint64_t count, IJEXArrayElementProvider* provider) = 0;
    // Inserts at the index (all ones: at the end); an empty reference inserts a clone of
    // the prototype.
    virtual void appendArrayItem(LocalReference&& item, std::uint64_t index) = 0;
    virtual void removeArrayItem(std::uint64_t index) = 0;
    virtual void removeAllArrayItem() = 0;

protected:
    // A holder of a bare reference manager, as IJEXObject offers one.
    explicit IJEXArrayHolder(ReferenceManager& manager) : IJEXObject(manager) {}

private:
    Reference::Local<IJEXArrayHolder> self() const;
    static QString tr(const char* source, const char* disambiguation = nullptr, int n = -1);
    // Never called: keeps the class's helper set complete for the compiler's checks.
    void _jex_class_definition_assert() const;
};

} // namespace jex
