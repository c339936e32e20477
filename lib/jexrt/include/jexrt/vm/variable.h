#pragma once

// A cell of a frame's evaluation stack: the value of an evaluated expression and, where the
// expression named a place, that place (a property, an array element, a method or a name
// that no lookup resolved), so that assignments and calls act on it. Value cells, by far
// the most frequent, carry no origin record and are moved without touching the heap.
// A frame's variables are cells of the same type: a value cell for a variable without a
// declared type nor binding, read and written in place; a typed cell for one with a declared
// type and no binding, which refers to the type as the frame resolved it at the first store and
// owns nothing; a variable cell for a bound one, whose record (StackFrame::VariableRecord, made
// at the binding) holds the resolved type and the binding. Variables hold values, so the two
// kinds of record never meet.

#include <jexrt/runtime/method.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <cstdint>
#include <utility>

namespace jex {
class ActorContext;
class IJEXObject;
} // namespace jex

namespace jex::vm {

class StackFrame;
struct DeclaredType;
struct NameSite;

class Variable {
public:
    enum class Type : std::int32_t {
        Value = 0,
        FromUnfound = 1,
        FromProp = 2,
        FromMethod = 3,
        FromArray = 4,
        Variable = 5, // a frame's variable with a binding
        Typed = 6,    // a frame's variable with a declared type and no binding
    };
    using ObjectRef = Reference::Local<IJEXObject>;

    struct from_unfound_item {
        ObjectRef from; // where the name was looked up; may be empty
        string_t name;  // as written
    };
    struct from_prop_item {
        ObjectRef from;
        Property::Accessor accr;
    };
    struct from_mtd_item {
        ObjectRef from;
        Method::Accessor accr;
    };
    struct from_array_item {
        ObjectRef array;
        Primitive index;
    };
    struct variable_item; // defined by the frame (StackFrame::VariableRecord)

    Variable() noexcept = default;
    Variable(Variant&& value) noexcept : mValue(std::move(value)) {}
    Variable(const Variant& value) : mValue(value) {}
    Variable(Variable&& other) noexcept : mType(other.mType), mValue(std::move(other.mValue)), mItem(other.mItem) {
        other.mItem.any = nullptr;
    }
    Variable& operator=(Variable&& other) noexcept {
        if (this != &other) {
            freeItem();
            mType = other.mType;
            mValue = std::move(other.mValue);
            mItem = other.mItem;
            other.mItem.any = nullptr;
        }
        return *this;
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;
    ~Variable() { freeItem(); }

    static Variable fromArrayElement(Variant&& value, const ObjectRef& array, const Primitive& index);
    // An unbound accessor is a broken invariant.
    static Variable fromProperty(Variant&& value, const ObjectRef& object, const Property::Accessor& accr);
    static Variable fromMethod(const ObjectRef& object, const Method::Accessor& accr);
    static Variable fromUnfound(const string_t& name, const ObjectRef& object);

    Type type() const noexcept { return mType; }
    bool isFromArray() const noexcept { return mType == Type::FromArray; }
    bool isFromMethod() const noexcept { return mType == Type::FromMethod; }
    bool isFromProp() const noexcept { return mType == Type::FromProp; }
    bool isFromUnfound() const noexcept { return mType == Type::FromUnfound; }
    bool isValue() const noexcept { return mType == Type::Value; }

    // Record accessors: a cell of another kind, or one moved from, is a broken invariant.
    const ObjectRef& arrayFrom() const;
    const Primitive& arrayIndex() const;
    const ObjectRef& propFrom() const;
    Property::Accessor& propAccr();
    const Property::Accessor& propAccr() const;
    const symbol_t& propName() const;
    const ObjectRef& mtdFrom() const;
    Method::Accessor& mtdAccr();
    const Method::Accessor& mtdAccr() const;
    const symbol_t& mtdName() const;
    const string_t& unfoundName() const;

    // Tests of the value; a method cell stands for an object (never null, never primitive).
    bool isNullReference() const;
    bool isPrimitive() const;
    bool isReference() const;

    // The value: copied, or moved out of a cell that is given up. A method cell yields a
    // callable object bound to its object.
    Variant to_variant() const;
    Variant detach() { return mType == Type::FromMethod ? methodReference() : std::move(mValue); }
    // The value of a value cell, read in place; null for a cell of any other kind.
    const Variant* plainValue() const noexcept { return mType == Type::Value ? &mValue : nullptr; }
    Variant* plainValue() noexcept { return mType == Type::Value ? &mValue : nullptr; }
    // The value the cell holds itself, whatever its kind (void for a method cell).
    const Variant& ownValue() const noexcept { return mValue; }
    Variant& ownValue() noexcept { return mValue; }

    // --- a frame's variable ---
    // Marks the variable as one whose writes take the frame's road (a declared type), its type
    // not resolved yet.
    void markVariable() noexcept { mType = Type::Typed; }
    bool isTyped() const noexcept { return mType == Type::Typed; }
    // A typed cell's declared type as its frame resolved it for the activation, null before;
    // kept by the actor's name cache, not by the cell.
    const DeclaredType* typedType() const noexcept {
        return reinterpret_cast<const DeclaredType*>(reinterpret_cast<std::uintptr_t>(mItem.typed) & ~kUnboxed);
    }
    // Whether a typed cell's own value is the primitive that an object of its declared value
    // class (DeclaredType::boxKind) would hold, the object not made yet.
    bool typedUnboxed() const noexcept { return (reinterpret_cast<std::uintptr_t>(mItem.typed) & kUnboxed) != 0; }
    void setTyped(const DeclaredType* type, bool unboxed) noexcept {
        mItem.typed = reinterpret_cast<const DeclaredType*>(reinterpret_cast<std::uintptr_t>(type) |
                                                            (unboxed ? kUnboxed : 0));
    }
    // The record of a variable cell; null for cells of other kinds.
    variable_item* variableRecord() const noexcept { return mType == Type::Variable ? mItem.variable : nullptr; }
    // Makes a value or typed cell a variable cell with a new record (unbound, of no declared
    // type); a typed cell forgets its type.
    void makeVariableRecord();
    // A variable as a new frame has it: void, without record, a value cell. A primitive is
    // voided in place; a reference is let go as a whole value, since resetting it would leave
    // a null reference rather than void.
    [[gnu::always_inline]] void resetVariable() noexcept {
        if (__builtin_expect(mItem.any != nullptr, false)) {
            if (mType == Type::Typed)
                mItem.any = nullptr;
            else
                freeRecord();
        }
        mType = Type::Value;
        if (mValue.isPrimitive())
            mValue.reset();
        else
            mValue = Variant();
    }

    // An independent cell of the same kind, value and origin.
    Variable clone() const;

    // Writes the value to the place the cell stands for.
    void assignValue(ActorContext& context, const StackFrame& frame, Variant&& value);
    // The same for an array element cell whose array's "[]=" the caller has looked up already
    // (`store`, empty when the array has none).
    void assignElement(ActorContext& context, const StackFrame& frame, Variant&& value, const Method::Accessor& store);
    // The write of an element through its array's "[]=" (`store`, bound), as assignElement
    // makes it, for a caller that holds the index without a cell; with the name site that
    // remembers `store` on the array, if any (it remembers the call's admission too).
    static void writeElement(const StackFrame& frame, const Method::Accessor& store, const Primitive& index,
                             Variant&& value, NameSite* site = nullptr);

private:
    union Item {
        void* any;
        from_unfound_item* unfound;
        from_prop_item* prop;
        from_mtd_item* mtd;
        from_array_item* array;
        variable_item* variable;
        const DeclaredType* typed; // with the unboxed mark in its lowest bit
    };
    static constexpr std::uintptr_t kUnboxed = 1;

    Variable(Type type, Variant&& value, void* item) noexcept : mType(type), mValue(std::move(value)) {
        mItem.any = item;
    }

    void freeItem() noexcept {
        if (mItem.any && mType != Type::Typed)
            freeRecord();
    }
    void freeRecord() noexcept;
    Variant methodReference() const;
    // A write to a cell that is neither a property nor a stored array element.
    void assignOther(ActorContext& context, const StackFrame& frame, Variant&& value);
    void writeDefaultProperty(ActorContext& context, const StackFrame& frame, Variant&& value);

    Type mType = Type::Value;
    Variant mValue;
    Item mItem{nullptr};
};

} // namespace jex::vm
