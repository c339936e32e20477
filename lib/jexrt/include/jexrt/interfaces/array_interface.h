#pragma once

#include <jexrt/interfaces/interface.h>

#include <cstdint>
#include <vector>

namespace jex {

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
    // Empty when the index is not below the size or the element's object is gone.
    virtual LocalReference getArrayItemAt(std::uint64_t index) = 0;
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
