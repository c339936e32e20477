#pragma once

// The script class "JEX::Common::Core::Array": the language's general list, an ordered and
// growable sequence of values of any kind indexed from 0. Object elements are held strongly
// by the array, so they live as long as they are in it; reading an element hands out a plain
// copy. The runtime makes arrays for array literals and parameter packs by the class name;
// other class libraries make them through spec() and fill and read them through the element
// operations below.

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
#include <vector>

namespace jex::objects::core {

class ArrayObject : public Object {
public:
    ArrayObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ArrayObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A copy of the element; void for an index outside the list. Never raises.
    Variant getArrayElement(std::int64_t index) const;
    bool hasArrayElement(std::int64_t index) const;
    // Grows the list with void elements up to the key when needed, then stores the value.
    // A negative key raises ArrayAccess_IndexOutOfBounds. Ignores the read-only flag.
    void setArrayElement(std::int64_t key, Variant&& value);
    // Room for this many elements in all, so that filling an array of a known size allocates once.
    void reserveArrayElements(std::size_t count) { mArrayElements.reserve(count); }
    // Removes the element and moves the later ones down; an index outside the list changes
    // nothing. Ignores the read-only flag.
    void removeArrayElement(std::int64_t index);

    // "[" and the elements' readable texts joined by ", ", then "]".
    string_t toHRString() override;
    string_t toHRExcerpt(int characters) override;
    // The clone gets its own strong hold on the same elements and is writable.
    void onCloning(IJEXObject& target) const override;

private:
    // The script members, bound by makeClass.
    Variant constructor(std::vector<Variant>&& args);
    Variant fncToString(std::vector<Variant>&& args) const;
    Variant fncJoin(std::vector<Variant>&& args) const;
    Variant fncReverse(std::vector<Variant>&& args);
    Variant fncSort(std::vector<Variant>&& args);
    Variant fncErase(std::vector<Variant>&& args);
    Variant fncPush(vm::CallArguments args);
    Variant fncPop(std::vector<Variant>&& args);
    Variant fncSubscGet(vm::CallArguments args) const;
    Variant fncInputOperatorArray(std::vector<Variant>&& args);
    Variant fncOutputOperatorArray(std::vector<Variant>&& args) const;
    Variant fncSubscSet(vm::CallArguments args);
    Variant fncFreeze(std::vector<Variant>&& args);
    Variant fncCreateIterator(std::vector<Variant>&& args) const;

    string_t join(const string_t& separator) const;
    // Refuses every change while the array is read-only.
    void checkWritable() const;
    // Replaces target's elements by copies of source's, held by target.
    static void copyElements(const ArrayObject& source, ArrayObject& target);

    std::vector<StrongVariant> mArrayElements;
    bool mFrozen = false;
    // Set while its text is written, so an array that contains itself is not walked again.
    bool mInHRString = false;

    JEX_CORE_CLASS_GLUE(ArrayObject)
};

} // namespace jex::objects::core
