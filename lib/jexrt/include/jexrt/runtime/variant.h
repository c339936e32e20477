#pragma once

// The value of every script expression, argument, property and result: a scalar
// (jex::Primitive) or a local reference to a script object. Scalars live inline and never
// allocate; copying an object value takes one local count on the same entry and moving it
// touches no count at all, so argument vectors and results are moved. The kind is the type
// byte at the front: a primitive's own type tag, or a tag of its own for a reference, which
// lies in the primitive's place.

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/assert.h>
#include <jex/types/primitive.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

class QTextStream;

namespace jex {

class ClassSpec;
class TypeInfo;

class Variant {
public:
    enum class Type : std::uint8_t {
        Primitive = 0,
        Reference = 1,
    };
    using LocalReference = Reference::Local<IJEXObject>;

    // --- construction, assignment, destruction ---
    Variant() noexcept : mPrimitive() {}
    Variant(const jex::Primitive& value) : mPrimitive(value) {}
    Variant(jex::Primitive&& value) noexcept : mPrimitive(std::move(value)) {}
    Variant(const LocalReference& value) : mSlot(value) {}
    Variant(LocalReference&& value) noexcept : mSlot(std::move(value)) {}
    // References to concrete object classes.
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, IJEXObject*> &&
                                                      !std::is_same_v<U, IJEXObject>>>
    Variant(const Reference::Local<U>& value) : mSlot(LocalReference(value)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, IJEXObject*> &&
                                                      !std::is_same_v<U, IJEXObject>>>
    Variant(Reference::Local<U>&& value) noexcept : mSlot(LocalReference(std::move(value))) {}
    Variant(const Variant& other) { assign(other); }
    // The source keeps its kind and is left void or empty.
    Variant(Variant&& other) noexcept { assign(std::move(other)); }
    ~Variant() { release(); }

    Variant& operator=(const Variant& other) {
        if (this != &other) {
            if (isPrimitive() && other.isPrimitive())
                mPrimitive = other.mPrimitive;
            else
                *this = Variant(other);  // a failed copy leaves this value as it was
        }
        return *this;
    }
    Variant& operator=(Variant&& other) noexcept {
        if (this != &other) {
            release();
            assign(std::move(other));
        }
        return *this;
    }
    // The argument may be this value's own payload: it is taken before the payload goes.
    Variant& operator=(const jex::Primitive& value) { return *this = jex::Primitive(value); }
    Variant& operator=(jex::Primitive&& value) noexcept {
        jex::Primitive taken(std::move(value));
        release();
        assign(std::move(taken));
        return *this;
    }
    Variant& operator=(const LocalReference& value) { return *this = LocalReference(value); }
    Variant& operator=(LocalReference&& value) noexcept {
        LocalReference taken(std::move(value));
        release();
        assign(std::move(taken));
        return *this;
    }

    // Void for a primitive, an empty reference for a reference: the kind stays, so a reset
    // reference is a null reference, not void.
    void reset() noexcept {
        if (isPrimitive())
            mPrimitive.reset();
        else
            mSlot.reference.reset();
    }

    // --- queries that never convert and never call into an object ---
    Type type() const noexcept { return isReference() ? Type::Reference : Type::Primitive; }
    bool isPrimitive() const noexcept { return !isReference(); }
    bool isReference() const noexcept { return tag() == kReferenceTag; }
    bool isVoid() const noexcept { return holds(jex::Primitive::Type::Void); }
    bool isNull() const noexcept { return holds(jex::Primitive::Type::Null); }
    bool isBoolean() const noexcept { return holds(jex::Primitive::Type::Boolean); }
    bool isInteger() const noexcept { return holds(jex::Primitive::Type::Integer); }
    bool isNumber() const noexcept { return holds(jex::Primitive::Type::Number); }
    bool isFixed() const noexcept { return holds(jex::Primitive::Type::Fixed); }
    bool isDate() const noexcept { return holds(jex::Primitive::Type::Date); }
    bool isString() const noexcept { return holds(jex::Primitive::Type::String); }
    bool isNativeString() const noexcept { return holds(jex::Primitive::Type::NativeString); }
    bool isBinary() const noexcept { return holds(jex::Primitive::Type::Binary); }
    // Null, void, or a reference without a live object.
    bool isNullReference() const noexcept {
        if (isReference())
            return !mSlot.reference;
        return mPrimitive.isVoid() || mPrimitive.isNull();
    }
    // The reference's live object; null for a primitive and for a null reference.
    IJEXObject* object() const noexcept { return isReference() ? mSlot.reference.get() : nullptr; }
    // True only for a live object whose class is or inherits the class, mixins included.
    bool inheritsFrom(const ClassSpec& cls) const;
    bool inheritsFrom(const qname_t& cls) const;

    // --- accessors that never convert; the kind must be right ---
    [[gnu::always_inline]] jex::Primitive& getPrimitive() & {
        JEX_ASSERT(isPrimitive());
        return mPrimitive;
    }
    [[gnu::always_inline]] const jex::Primitive& getPrimitive() const& {
        JEX_ASSERT(isPrimitive());
        return mPrimitive;
    }
    jex::Primitive getPrimitive() && {
        JEX_ASSERT(isPrimitive());
        return std::move(mPrimitive);
    }
    // getPrimitive for the interpreter's short roads, which have just asked isInteger(),
    // isBoolean(), isString() or isVoid() of the same value, without a second test of the kind.
    [[gnu::always_inline]] jex::Primitive& testedPrimitive() & noexcept { return mPrimitive; }
    [[gnu::always_inline]] const jex::Primitive& testedPrimitive() const& noexcept { return mPrimitive; }
    bool getBoolean() const { return getPrimitive().getBoolean(); }
    long long getInteger() const { return getPrimitive().getInteger(); }
    double getNumber() const { return getPrimitive().getNumber(); }
    fixed_t getFixed() const { return getPrimitive().getFixed(); }
    const date_t& getDate() const& { return getPrimitive().getDate(); }
    date_t getDate() && { return std::move(mutablePrimitive()).getDate(); }
    const string_t& getString() const& { return getPrimitive().getString(); }
    string_t getString() && { return std::move(mutablePrimitive()).getString(); }
    const QString& getQString() const& { return getPrimitive().getQString(); }
    const binary_t& getBinary() const& { return getPrimitive().getBinary(); }
    binary_t getBinary() && { return std::move(mutablePrimitive()).getBinary(); }
    LocalReference& getReference() & {
        JEX_ASSERT(isReference());
        return mSlot.reference;
    }
    const LocalReference& getReference() const& {
        JEX_ASSERT(isReference());
        return mSlot.reference;
    }
    LocalReference getReference() && {
        JEX_ASSERT(isReference());
        return std::move(mSlot.reference);
    }

    // --- conversions; an object is first unboxed through its default property ---
    jex::Primitive toPrimitive() const& { return isPrimitive() ? mPrimitive : unboxed(); }
    jex::Primitive toPrimitive() && { return isPrimitive() ? std::move(mPrimitive) : unboxed(); }
    bool toBoolean() const { return isPrimitive() ? mPrimitive.toBoolean() : unboxed().toBoolean(); }
    long long toInteger() const { return isPrimitive() ? mPrimitive.toInteger() : unboxed().toInteger(); }
    double toNumber() const { return isPrimitive() ? mPrimitive.toNumber() : unboxed().toNumber(); }
    fixed_t toFixed() const { return isPrimitive() ? mPrimitive.toFixed() : unboxed().toFixed(); }
    date_t toDate() const& { return isPrimitive() ? mPrimitive.toDate() : unboxed().toDate(); }
    date_t toDate() && { return std::move(*this).toPrimitive().toDate(); }
    string_t toString() const& { return isPrimitive() ? mPrimitive.toString() : unboxed().toString(); }
    string_t toString() && { return std::move(*this).toPrimitive().toString(); }
    QString toQString() const& { return isPrimitive() ? mPrimitive.toQString() : unboxed().toQString(); }
    QString toQString() && { return std::move(*this).toPrimitive().toQString(); }
    std::string toNativeString() const& {
        return isPrimitive() ? mPrimitive.toNativeString() : unboxed().toNativeString();
    }
    std::string toNativeString() && { return std::move(*this).toPrimitive().toNativeString(); }
    binary_t toBinary() const& { return isPrimitive() ? mPrimitive.toBinary() : unboxed().toBinary(); }
    binary_t toBinary() && { return std::move(*this).toPrimitive().toBinary(); }

    // The value as an object of the declared type. A primitive is boxed into a new object of
    // the core library (as the declared value class when the type names one, else by its
    // own kind); void and null give an empty reference. An object of another value class than
    // the declared one is unboxed and boxed again; any other reference is the result itself.
    LocalReference toReference(ActorContext& context, const TypeInfo& declared) const&;
    // May take this value's reference over, leaving an empty reference.
    LocalReference toReference(ActorContext& context, const TypeInfo& declared) &&;

    // "(integer)'5'", "(void)", the object's own text, or "(empty reference)".
    string_t toHRString() const;
    // The same with at most `characters` characters of the value's text (then "...").
    string_t toHRExcerpt(int characters) const;
    // A copy of a primitive; a new object (the object's own clone) for a live reference;
    // an empty reference for a null one.
    Variant clone() const;

    // --- comparison and equality (seven forms, see variant_compare.cpp) ---
    // Loose order: objects stand for their default values, other kinds are converted.
    int compareSlack(const Variant& other) const;
    // The previous generation's loose order; no result when the two are not comparable.
    std::optional<int> compareSlack_compatNorvaneV(const Variant& other) const;
    bool equalsSlack(const Variant& other) const;
    bool equalsSlack_compatNorvaneV(const Variant& other) const;
    // A total order of all values without any conversion of kinds.
    int compareStrict(const Variant& other) const;
    bool equalsStrict(const Variant& other) const;
    // Content equivalence: value-like objects compare through IJEXComparableObject.
    bool equalsEquivalent(const Variant& other) const;

    // What an absent object value converts like: null, or the empty string under the
    // previous generation's rules (the calling thread's conversion mode).
    static jex::Primitive emptyValue();

protected:
    // Constructs a payload of the other's kind into storage that holds nothing.
    void assign(const Variant& other) {
        if (other.isPrimitive())
            new (&mPrimitive) jex::Primitive(other.mPrimitive);
        else
            copyReference(other);
    }
    // The source is left void or empty. Forced inline, as release: every move of a value
    // passes here, and left to itself the compiler keeps it out of line in the longest roads.
    [[gnu::always_inline]] void assign(Variant&& other) noexcept {
        if (other.isPrimitive())
            new (&mPrimitive) jex::Primitive(std::move(other.mPrimitive));
        else
            new (&mSlot) ReferenceSlot(std::move(other.mSlot.reference));
    }
    void assign(jex::Primitive&& value) noexcept { new (&mPrimitive) jex::Primitive(std::move(value)); }
    void assign(LocalReference&& value) noexcept { new (&mSlot) ReferenceSlot(std::move(value)); }
    // Destroys the payload; the storage then holds nothing until the next assign.
    [[gnu::always_inline]] void release() noexcept {
        if (isPrimitive())
            mPrimitive.~Primitive();
        else
            mSlot.~ReferenceSlot();
    }

    // The unboxed value of one object: its default property followed through further
    // objects until a scalar results; the empty value when there is no object, no default
    // property, or a chain that never ends.
    static jex::Primitive toPrimitive(const LocalReference& reference);

private:
    // A reference's type byte: past every primitive type, so that no primitive's tag is it.
    static constexpr unsigned char kReferenceTag = 0xFF;
    static_assert(static_cast<unsigned char>(jex::Primitive::Type::Binary) < kReferenceTag);

    // The reference kind's payload: the type byte where a primitive has its type tag, then the
    // reference where a primitive has its value.
    struct ReferenceSlot {
        explicit ReferenceSlot(const LocalReference& value) : reference(value) {}
        explicit ReferenceSlot(LocalReference&& value) noexcept : reference(std::move(value)) {}
        unsigned char tag = kReferenceTag;
        LocalReference reference;
    };

    // The type byte at the front, read as it lies, whichever kind the value holds.
    unsigned char tag() const noexcept {
        unsigned char byte;
        std::memcpy(&byte, reinterpret_cast<const unsigned char*>(this), 1);
        return byte;
    }
    // Whether the value is a primitive of the type: one comparison of the type byte, which the
    // interpreter's quick roads make of every operand.
    bool holds(jex::Primitive::Type type) const noexcept {
        static_assert(jex::Primitive::typeTagOffset() == 0 && offsetof(ReferenceSlot, tag) == 0,
                      "a primitive's type tag and a reference's tag must share the value's first byte");
        if (tag() != static_cast<unsigned char>(type))
            return false;
        // What the comparison showed, for the tests of the kind that follow it.
        if (mPrimitive.type() != type)
            __builtin_unreachable();
        return true;
    }

    jex::Primitive& mutablePrimitive() {
        JEX_ASSERT(isPrimitive());
        return mPrimitive;
    }
    // The reference kind's slow paths, out of line so that scalars stay small and fast.
    jex::Primitive unboxed() const;
    void copyReference(const Variant& other);

    union {
        jex::Primitive mPrimitive;
        ReferenceSlot mSlot;
    };
};

static_assert(sizeof(Variant) == sizeof(jex::Primitive), "a reference fits in a primitive's place");

} // namespace jex

// Debug text ("_varExport"): a primitive as its human-readable text; a reference as
// "[<reference id>] - [<serial>] (Local)'<object class>'", where the reference id is issued
// for the text (0 for an empty reference): references carry none.
QTextStream& operator<<(QTextStream& s, const jex::Variant& v);
