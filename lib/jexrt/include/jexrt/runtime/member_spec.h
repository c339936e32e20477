#pragma once

// Declarations of the members of a script class: methods with their overloads, properties,
// events, enumerations and constants. All are values that never change once built.

#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/spec_base.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jex {

class ActorContext;
class Variant;

enum class MethodModifier : std::uint32_t {
    None = 0,
    Constant = 0x1,
    EnableIfArrayPrototype = 0x100,
    EnableIfArrayElement = 0x200,
    DisablePropagation = 0x400,
    OverrideNoImpl = 0x20000,
    Operator = 0x40000,
    NoLongerEffective = 0x100000,
    NoEffectInDesignMode = 0x200000,
    NoEffectInPreviewMode = 0x400000,
};
JEX_FLAG_SET_OPERATORS(MethodModifier)

enum class PropertyModifier : std::uint32_t {
    None = 0,
    Readable = 0x1,
    Writable = 0x2,
    Volatile = 0x4,
    EnableIfArrayPrototype = 0x100,
    EnableIfArrayElement = 0x200,
    DisablePropagation = 0x400,
    NoCoreDump = 0x10000,
    DisableSetterTypeCast = 0x20000,
    OverrideNoImpl = 0x40000,
    NoLongerEffective = 0x100000,
    NoSave = 0x400000,
};
JEX_FLAG_SET_OPERATORS(PropertyModifier)

enum class EventModel : std::int32_t { Post = 0, Send = 1 };

// Only labels a group of constants; the constants are what the class exposes.
enum class EnumType : std::int32_t { Value = 0, Enum = 1, Flag = 2, Mixed = 3 };

// A method with its overloads in declaration order. All overloads return void or none
// does, and a parameter name means the same parameter in every overload.
//
// A class library declares its methods by their signature texts (SignatureText); those are
// parsed when the method is first asked about them, not when the declaration is built: a
// library declares hundreds of methods and a run calls a few. The parsed overloads are then
// shared by every thread that reads the declaration.
class MethodSpec : public SpecBase {
public:
    using ParamCandidates = std::unordered_map<symbol_t, std::vector<CandidateInfo>>;

    MethodSpec(const ApiInfo& apiInfo, const symbol_t& name, MethodModifier mtdMod,
               std::vector<MethodSignature> signatures, ParamCandidates candidates);
    MethodSpec(const ApiInfo& apiInfo, const symbol_t& name, MethodModifier mtdMod, const MethodSignature& signature,
               ParamCandidates candidates);
    // A method known only by its result and argument counts (maxArg -1: no maximum).
    MethodSpec(const ApiInfo& apiInfo, const symbol_t& name, MethodModifier mtdMod, const TypeInfo& returnType,
               int minArg, int maxArg, ParamCandidates candidates);
    // Overloads written as texts, parsed on first use; a malformed text then ends the process.
    MethodSpec(const ApiInfo& apiInfo, const symbol_t& name, MethodModifier mtdMod, std::vector<SignatureText> texts,
               ParamCandidates candidates);
    MethodSpec(const ApiInfo& apiInfo, const symbol_t& name, MethodModifier mtdMod, SignatureText text,
               ParamCandidates candidates);
    MethodSpec(const MethodSpec& other);
    MethodSpec(MethodSpec&& other) noexcept;
    MethodSpec& operator=(const MethodSpec& other);
    MethodSpec& operator=(MethodSpec&& other) noexcept;
    ~MethodSpec();

    const symbol_t& name() const noexcept { return mName; }
    const TypeInfo& returnType() const { return overloads().returnType; }
    const std::vector<MethodSignature>& signatures() const { return overloads().signatures; }
    MethodModifier modifiers() const noexcept { return mModifiers; }
    std::uint64_t minArgs() const { return overloads().minArgs; }
    // MethodSignature::kUnbounded when some overload takes any number of arguments.
    std::uint64_t maxArgs() const { return overloads().maxArgs; }
    const ParamCandidates& paramCandidates() const noexcept { return mParamCandidates; }

    bool isConstant() const noexcept { return flagged(mModifiers & MethodModifier::Constant); }
    bool forArray() const noexcept {
        return flagged(mModifiers & (MethodModifier::EnableIfArrayPrototype | MethodModifier::EnableIfArrayElement));
    }
    bool forArrayPrototype() const noexcept { return flagged(mModifiers & MethodModifier::EnableIfArrayPrototype); }
    bool forArrayElement() const noexcept { return flagged(mModifiers & MethodModifier::EnableIfArrayElement); }
    bool isNoLongerEffective() const noexcept { return flagged(mModifiers & MethodModifier::NoLongerEffective); }

    // Every parameter name once, in order of first appearance; hidden only when every
    // overload that has it is hidden.
    std::vector<std::pair<ParamSignature, bool>> enumParams() const;

    // A call's result fitted to the return types in declaration order: the first that
    // accepts it wins, only the last converts; none throws Type_InvalidCast.
    Variant estimate(ActorContext& context, Variant&& value) const;

private:
    // The overloads with what follows from them, checked once when made.
    struct Overloads {
        TypeInfo returnType;
        std::vector<MethodSignature> signatures;
        std::uint64_t minArgs;
        std::uint64_t maxArgs;
    };
    static const Overloads* makeOverloads(const symbol_t& name, std::vector<MethodSignature>&& signatures);

    const Overloads& overloads() const {
        if (const Overloads* made = mOverloads.load(std::memory_order_acquire))
            return *made;
        return parseOverloads();
    }
    // Parses the texts; of two threads that race here one's result is kept.
    const Overloads& parseOverloads() const;

    symbol_t mName;
    MethodModifier mModifiers;
    ParamCandidates mParamCandidates;
    // The texts of a declaration by texts; empty for one given parsed signatures.
    std::vector<SignatureText> mTexts;
    mutable std::atomic<const Overloads*> mOverloads{nullptr};
};

class PropertySpec : public SpecBase {
public:
    PropertySpec(const ApiInfo& apiInfo, const symbol_t& name, PropertyModifier propMod, const TypeInfo& type,
                 const Validator& validator, const std::vector<CandidateInfo>& candidates);

    const symbol_t& name() const noexcept { return mName; }
    const TypeInfo& type() const noexcept { return mType; }
    PropertyModifier modifiers() const noexcept { return mModifiers; }
    // An empty validator accepts every value.
    const Validator& validator() const noexcept { return mValidator; }
    const std::vector<CandidateInfo>& candidates() const noexcept { return mCandidates; }

    bool isReadable() const noexcept { return flagged(mModifiers & PropertyModifier::Readable); }
    bool isWritable() const noexcept { return flagged(mModifiers & PropertyModifier::Writable); }
    bool isVolatile() const noexcept { return flagged(mModifiers & PropertyModifier::Volatile); }
    bool forArray() const noexcept {
        return flagged(mModifiers &
                       (PropertyModifier::EnableIfArrayPrototype | PropertyModifier::EnableIfArrayElement));
    }
    bool forArrayPrototype() const noexcept { return flagged(mModifiers & PropertyModifier::EnableIfArrayPrototype); }
    bool forArrayElement() const noexcept { return flagged(mModifiers & PropertyModifier::EnableIfArrayElement); }
    bool isNoLongerEffective() const noexcept { return flagged(mModifiers & PropertyModifier::NoLongerEffective); }

private:
    symbol_t mName;
    TypeInfo mType;
    PropertyModifier mModifiers;
    Validator mValidator;
    std::vector<CandidateInfo> mCandidates;
};

class EventSpec : public SpecBase {
public:
    EventSpec(const ApiInfo& apiInfo, const symbol_t& name, EventModel model);

    const symbol_t& name() const noexcept { return mName; }
    EventModel model() const noexcept { return mModel; }

private:
    symbol_t mName;
    EventModel mModel;
};

class ConstantSpec : public SpecBase {
public:
    ConstantSpec(const ApiInfo& apiInfo, const symbol_t& name, const Primitive& value)
        : SpecBase(apiInfo), mName(name), mValue(value) {}
    // The text becomes a string primitive.
    ConstantSpec(const ApiInfo& apiInfo, const symbol_t& name, const string_t& value)
        : SpecBase(apiInfo), mName(name), mValue(Primitive::String(value)) {}

    const symbol_t& name() const noexcept { return mName; }
    const Primitive& value() const noexcept { return mValue; }

    // The primitives must have the same type as well: the integer 1 is not the number 1.0.
    bool operator==(const ConstantSpec& other) const {
        return SpecBase::operator==(other) && mName == other.mName && mValue.type() == other.mValue.type() &&
               mValue == other.mValue;
    }
    bool operator!=(const ConstantSpec& other) const { return !(*this == other); }

private:
    symbol_t mName;
    Primitive mValue;
};

class EnumSpec : public SpecBase {
public:
    EnumSpec(const ApiInfo& apiInfo, const symbol_t& name, EnumType type, std::vector<ConstantSpec>&& constants)
        : SpecBase(apiInfo), mName(name), mType(type), mConstants(std::move(constants)) {}

    const symbol_t& name() const noexcept { return mName; }
    EnumType type() const noexcept { return mType; }
    const std::vector<ConstantSpec>& constants() const noexcept { return mConstants; }

    // Constants compare pairwise in order.
    bool operator==(const EnumSpec& other) const {
        return SpecBase::operator==(other) && mName == other.mName && mType == other.mType &&
               mConstants == other.mConstants;
    }
    bool operator!=(const EnumSpec& other) const { return !(*this == other); }

private:
    symbol_t mName;
    EnumType mType;
    std::vector<ConstantSpec> mConstants;
};

} // namespace jex
