#pragma once

// The value of every script expression, argument, property and result: a scalar
// (jex::Primitive) or a local reference to a script object. Scalars live inline and never
// allocate; copying an object value takes one local reference on the same handle and
// moving it touches no count at all, so argument vectors and results are moved.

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
    Variant() noexcept : mType(Type::Primitive), mPrimitive() {}
    Variant(const jex::Primitive& value) : mType(Type::Primitive), mPrimitive(value) {}
    Variant(jex::Primitive&& value) noexcept : mType(Type::Primitive), mPrimitive(std::move(value)) {}
    Variant(const LocalReference& value) : mType(Type::Reference), mReference(value) {}
    Variant(LocalReference&& value) noexcept : mType(Type::Reference), mReference(std::move(value)) {}
    // References to concrete object classes.
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, IJEXObject*> &&
                                                      !std::is_same_v<U, IJEXObject>>>
    Variant(const Reference::Local<U>& value) : mType(Type::Reference), mReference(value) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, IJEXObject*> &&
                                                      !std::is_same_v<U, IJEXObject>>>
    Variant(Reference::Local<U>&& value) noexcept : mType(Type::Reference), mReference(std::move(value)) {}
    Variant(const Variant& other) : mType(other.mType) { assign(other); }
    // The source keeps its kind and is left void or empty.
    Variant(Variant&& other) noexcept : mType(other.mType) { assign(std::move(other)); }
    ~Variant() { release(); }

    Variant& operator=(const Variant& other) {
        if (this != &other) {
            if (mType == Type::Primitive && other.mType == Type::Primitive)
                mPrimitive = other.mPrimitive;
            else
                *this = Variant(other);  // a failed copy leaves this value as it was
        }
        return *this;
    }
    Variant& operator=(Variant&& other) noexcept {
        if (this != &other) {
            release();
            mType = other.mType;
            assign(std::move(other));
        }
        return *this;
    }
    // The argument may be this value's own payload: it is taken before the payload goes.
    Variant& operator=(const jex::Primitive& value) { return *this = jex::Primitive(value); }
    Variant& operator=(jex::Primitive&& value) noexcept {
        jex::Primitive taken(std::move(value));
        release();
        mType = Type::Primitive;
        assign(std::move(taken));
        return *this;
    }
    Variant& operator=(const LocalReference& value) { return *this = LocalReference(value); }
    Variant& operator=(LocalReference&& value) noexcept {
        LocalReference taken(std::move(value));
        release();
        mType = Type::Reference;
        assign(std::move(taken));
        return *this;
    }

    // Void for a primitive, an empty reference for a reference: the kind stays, so a reset
    // reference is a null reference, not void.
    void reset() noexcept {
        if (mType == Type::Primitive)
            mPrimitive.reset();
        else
            resetReference();
    }

    // --- queries that never convert and never call into an object ---
    Type type() const noexcept { return mType; }
    bool isPrimitive() const noexcept { return mType == Type::Primitive; }
    bool isReference() const noexcept { return mType == Type::Reference; }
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
        if (mType == Type::Primitive)
            return mPrimitive.isVoid() || mPrimitive.isNull();
        if (mType == Type::Reference)
            return !mReference;
        unknownTypeOfNullTest();
    }
    // The reference's live object; null for a primitive and for a null reference.
    IJEXObject* object() const noexcept { return isReference() ? mReference.get() : nullptr; }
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
    // isBoolean(), isString() or isVoid() of the same value: GCC does not fold getPrimitive's
    // test of the kind into that question, whose tags it reads as one two-byte word. The
    // primitive's own test of its type does fold.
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
        return mReference;
    }
    const LocalReference& getReference() const& {
        JEX_ASSERT(isReference());
        return mReference;
    }
    LocalReference getReference() && {
        JEX_ASSERT(isReference());
        return std::move(mReference);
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
    // Constructs the payload of the kind in mType into storage that holds nothing; the
    // forms that take a Variant expect it to be of that kind.
    void assign(const Variant& other) {
        if (mType == Type::Primitive)
            new (&mPrimitive) jex::Primitive(other.mPrimitive);
        else
            copyReference(other);
    }
    // The source is left void or empty. Forced inline, as release: every move of a value
    // passes here, and left to itself the compiler keeps it out of line in the longest roads.
    [[gnu::always_inline]] void assign(Variant&& other) noexcept {
        if (mType == Type::Primitive)
            new (&mPrimitive) jex::Primitive(std::move(other.mPrimitive));
        else if (mType == Type::Reference)
            new (&mReference) LocalReference(std::move(other.mReference));
        else
            unknownType();
    }
    void assign(jex::Primitive&& value) noexcept { new (&mPrimitive) jex::Primitive(std::move(value)); }
    void assign(LocalReference&& value) noexcept { new (&mReference) LocalReference(std::move(value)); }
    // Destroys the payload; the storage then holds nothing until the next assign.
    [[gnu::always_inline]] void release() noexcept {
        if (mType == Type::Primitive)
            mPrimitive.~Primitive();
        else if (mType == Type::Reference)
            mReference.~LocalReference();
        else
            unknownType();
    }

    // The unboxed value of one object: its default property followed through further
    // objects until a scalar results; the empty value when there is no object, no default
    // property, or a chain that never ends.
    static jex::Primitive toPrimitive(const LocalReference& reference);

private:
    // Whether the value is a primitive of the type: the kind byte and the primitive's type
    // tag lie side by side (kTagsOffset), so one two-byte comparison answers where two
    // dependent tests would. The interpreter's quick roads ask this of every operand. The
    // bytes are read as they lie; for a reference the second is part of the reference and
    // the first already differs.
    bool holds(jex::Primitive::Type type) const noexcept {
        static_assert(offsetof(Variant, mType) == kTagsOffset && offsetof(Variant, mPrimitive) == kTagsOffset + 1 &&
                          jex::Primitive::typeTagOffset() == 0,
                      "a variant's kind byte must lie right before a primitive's type tag");
        const unsigned char wanted[2] = {static_cast<unsigned char>(Type::Primitive), static_cast<unsigned char>(type)};
        std::uint16_t expected;
        std::memcpy(&expected, wanted, sizeof expected);
        std::uint16_t tags;
        std::memcpy(&tags, reinterpret_cast<const unsigned char*>(this) + kTagsOffset, sizeof tags);
        if (tags != expected)
            return false;
        // What the comparison showed, for the tests of the kind that follow it.
        if (mType != Type::Primitive || mPrimitive.type() != type)
            __builtin_unreachable();
        return true;
    }
    static constexpr std::size_t kTagsOffset = 7;

    jex::Primitive& mutablePrimitive() {
        JEX_ASSERT(isPrimitive());
        return mPrimitive;
    }
    // The reference kind's slow paths, out of line so that scalars stay small and fast.
    jex::Primitive unboxed() const;
    void resetReference() noexcept;
    void copyReference(const Variant& other);
    [[noreturn]] void unknownType() const noexcept;
    [[noreturn]] void unknownTypeOfNullTest() const noexcept;

    // Unused, placing mType right before the payload (see holds).
    unsigned char mUnused[kTagsOffset];
    Type mType;
    union {
        jex::Primitive mPrimitive;
        LocalReference mReference;
    };
};

} // namespace jex

// Debug text ("_varExport"): a primitive as its human-readable text; a reference as
// "[<reference id>] - [<serial>] (Local)'<object class>'".
QTextStream& operator<<(QTextStream& s, const jex::Variant& v);
