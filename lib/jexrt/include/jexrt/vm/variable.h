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
// A cell is three words: the value (two) and its record's address (a typed cell's: its type's),
// whose low bits, which the alignment of records and types leaves zero, name the kind.

#include <jexrt/runtime/method.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace jex {
class ActorContext;
class IJEXObject;
class StrongVariant;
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
        TypedUnboxed = 7, // the same, its own value the primitive an object of its declared value class would hold
    };
    using ObjectRef = Reference::Local<IJEXObject>;

    struct from_unfound_item {
        ObjectRef from; // where the name was looked up; may be empty
        string_t name;  // as written
    };
    // Where a property that keeps to its own variable keeps it, as the name site that read
    // the property found it (NameSite::plainSlot): the slot and its holder, valid while
    // SimpleObject::valueErasures stays `erasures` and the actor's name cache counts no change
    // since (`changes`, NameCache::changeCount): an object property's holder is the cell's own
    // object, and a static one's, the namespace instance, lives while its permanent reference
    // does, whose end the name cache counts.
    struct PlainPlace {
        Handle::Id holder;
        StrongVariant* slot = nullptr;
        std::uint64_t erasures = 0;
        std::uint64_t changes = 0;
    };
    struct from_prop_item {
        ObjectRef from;
        Property::Accessor accr;
        // Empty unless a write may take the place in place.
        PlainPlace plain;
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
    // The source keeps its kind, without a record.
    Variable(Variable&& other) noexcept : mValue(std::move(other.mValue)), mWord(other.mWord) {
        other.mWord = kindLeftByMove(other.mWord);
    }
    Variable& operator=(Variable&& other) noexcept {
        if (this != &other) {
            freeItem();
            mValue = std::move(other.mValue);
            mWord = other.mWord;
            other.mWord = kindLeftByMove(other.mWord);
        }
        return *this;
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;
    ~Variable() { freeItem(); }

    static Variable fromArrayElement(Variant&& value, const ObjectRef& array, const Primitive& index);
    // An unbound accessor is a broken invariant.
    static Variable fromProperty(Variant&& value, const ObjectRef& object, const Property::Accessor& accr);
    static Variable fromProperty(Variant&& value, const ObjectRef& object, const Property::Accessor& accr,
                                 PlainPlace&& plain);
    static Variable fromMethod(const ObjectRef& object, const Method::Accessor& accr);
    static Variable fromUnfound(const string_t& name, const ObjectRef& object);

    Type type() const noexcept { return static_cast<Type>(mWord & kKindMask); }
    bool isFromArray() const noexcept { return type() == Type::FromArray; }
    bool isFromMethod() const noexcept { return type() == Type::FromMethod; }
    bool isFromProp() const noexcept { return type() == Type::FromProp; }
    bool isFromUnfound() const noexcept { return type() == Type::FromUnfound; }
    bool isValue() const noexcept { return type() == Type::Value; }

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
    Variant detach() { return isFromMethod() ? methodReference() : std::move(mValue); }
    // The value of a value cell, read in place; null for a cell of any other kind.
    const Variant* plainValue() const noexcept { return isValue() ? &mValue : nullptr; }
    Variant* plainValue() noexcept { return isValue() ? &mValue : nullptr; }
    // The value the cell holds itself, whatever its kind (void for a method cell).
    const Variant& ownValue() const noexcept { return mValue; }
    Variant& ownValue() noexcept { return mValue; }

    // --- a frame's variable ---
    // Marks the variable as one whose writes take the frame's road (a declared type), its type
    // not resolved yet.
    void markVariable() noexcept { mWord = (mWord & ~kKindMask) | static_cast<std::uintptr_t>(Type::Typed); }
    // Typed, its value kept unboxed or not.
    bool isTyped() const noexcept { return (mWord & kTypedKinds) == kTypedKinds; }
    // A typed cell's declared type as its frame resolved it for the activation, null before;
    // kept by the actor's name cache, not by the cell.
    const DeclaredType* typedType() const noexcept { return item<const DeclaredType>(); }
    // Whether a typed cell's own value is the primitive that an object of its declared value
    // class (DeclaredType::boxKind) would hold, the object not made yet.
    bool typedUnboxed() const noexcept { return type() == Type::TypedUnboxed; }
    void setTyped(const DeclaredType* type, bool unboxed) noexcept {
        mWord = reinterpret_cast<std::uintptr_t>(type) |
                static_cast<std::uintptr_t>(unboxed ? Type::TypedUnboxed : Type::Typed);
    }
    // The record of a variable cell; null for cells of other kinds.
    variable_item* variableRecord() const noexcept {
        return type() == Type::Variable ? item<variable_item>() : nullptr;
    }
    // Makes a value or typed cell a variable cell with a new record (unbound, of no declared
    // type); a typed cell forgets its type.
    void makeVariableRecord();
    // A variable as a new frame has it: void, without record, a value cell. A primitive is
    // voided in place; a reference is let go as a whole value, since resetting it would leave
    // a null reference rather than void.
    [[gnu::always_inline]] void resetVariable() noexcept {
        if (__builtin_expect(hasItem(), false) && !isTyped())
            freeRecord();
        mWord = static_cast<std::uintptr_t>(Type::Value);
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
    // The kind in the record address's low bits: records and declared types are heap blocks or
    // elements of a deque of them, aligned to at least 8.
    static constexpr std::uintptr_t kKindMask = 7;
    static_assert(static_cast<std::uintptr_t>(Type::TypedUnboxed) <= kKindMask);
    static_assert(alignof(std::max_align_t) > kKindMask);
    // The two typed kinds, and only they, have both of these bits.
    static constexpr std::uintptr_t kTypedKinds = 6;
    static_assert(static_cast<std::uintptr_t>(Type::Typed) == kTypedKinds &&
                  static_cast<std::uintptr_t>(Type::TypedUnboxed) == (kTypedKinds | 1));
    // The kind a cell keeps when it is moved from: a typed cell without its type is no longer
    // unboxed.
    static std::uintptr_t kindLeftByMove(std::uintptr_t word) noexcept {
        const std::uintptr_t kind = word & kKindMask;
        return kind == static_cast<std::uintptr_t>(Type::TypedUnboxed) ? kTypedKinds : kind;
    }

    Variable(Type type, Variant&& value, void* record) noexcept
        : mValue(std::move(value)), mWord(reinterpret_cast<std::uintptr_t>(record) | static_cast<std::uintptr_t>(type)) {}

    bool hasItem() const noexcept { return mWord > kKindMask; }
    template <typename Record>
    Record* item() const noexcept {
        return reinterpret_cast<Record*>(mWord & ~kKindMask);
    }
    // Forgets the record, keeping the kind.
    void clearItem() noexcept { mWord &= kKindMask; }

    void freeItem() noexcept {
        if (hasItem() && !isTyped())
            freeRecord();
    }
    void freeRecord() noexcept;
    Variant methodReference() const;
    // A write to a cell that is neither a property nor a stored array element.
    void assignOther(ActorContext& context, const StackFrame& frame, Variant&& value);
    void writeDefaultProperty(ActorContext& context, const StackFrame& frame, Variant&& value);

    Variant mValue;
    std::uintptr_t mWord = static_cast<std::uintptr_t>(Type::Value);
};

static_assert(sizeof(Variable) == sizeof(Variant) + sizeof(void*), "a cell is its value and one word");

} // namespace jex::vm
