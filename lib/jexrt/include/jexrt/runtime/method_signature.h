#pragma once

#include <jexrt/runtime/declaration_text.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace jex {

// One parameter of a method signature. The optional level counts the optional groups
// around the parameter (one more for a variable-parameters parameter); 0 means required.
class ParamSignature {
public:
    ParamSignature() = default;
    ParamSignature(symbol_t name, TypeInfo type, std::uint64_t optionalLevel)
        : mName(std::move(name)), mType(std::move(type)), mOptionalLevel(optionalLevel) {}

    const symbol_t& name() const noexcept { return mName; }
    const TypeInfo& type() const noexcept { return mType; }
    std::uint64_t optionalLevel() const noexcept { return mOptionalLevel; }

    // Name and type; the optional level is not compared.
    bool operator==(const ParamSignature& other) const noexcept {
        return mName == other.mName && mType == other.mType;
    }
    bool operator!=(const ParamSignature& other) const noexcept { return !(*this == other); }

private:
    symbol_t mName;
    TypeInfo mType;
    std::uint64_t mOptionalLevel = 0;
};

// A signature as a class library writes it in its declaration, such as
// "void (int year, int month[, int day]) hidden": a literal that lives as long as the library.
struct SignatureText {
    const char16_t* text;
    std::size_t length;
};

// One overload of a script method: result type, parameters and argument bounds.
// Immutable once made.
class MethodSignature {
public:
    // The maximum argument count of a signature that takes any number of arguments.
    static constexpr std::uint64_t kUnbounded = ~std::uint64_t(0);

    // The signature written in a class library's declaration text, such as
    // "void (int year, int month[, int day]) hidden", for a holder that keeps the value. A
    // malformed text is a defect of the class library and ends the process.
    static MethodSignature fromText(SignatureText text);
    // The same grammar for texts of any origin: a malformed text gives no value and, when
    // asked, where it went wrong. Nothing is cached.
    static std::optional<MethodSignature> parse(const string_t& text, DeclarationTextError* error = nullptr);

    // A signature known only by its result type and argument counts; maxArg -1 means no
    // maximum. The parameters are named "__param1__" ... and "__params__".
    static MethodSignature Unspecified(const TypeInfo& returnType, int minArg, int maxArg);
    // The signature of a function a script declares: its parameters are listed, yet it
    // accepts any number of arguments.
    static MethodSignature fromUserDefinedFunction(const TypeInfo& returnType,
                                                   const std::vector<std::pair<symbol_t, TypeInfo>>& params);

    bool isUnspecified() const noexcept { return mUnspecified; }
    bool hidden() const noexcept { return mHidden; }
    const TypeInfo& returnType() const noexcept { return mReturnType; }
    const std::vector<ParamSignature>& paramTypes() const noexcept { return mParams; }
    std::uint64_t minArgs() const noexcept { return mMinArgs; }
    // kUnbounded when any number of arguments is accepted.
    std::uint64_t maxArgs() const noexcept { return mMaxArgs; }

    // Types only, optional groups in brackets: "void (int, int[, int])".
    string_t toSignature() const;
    // Readable, with parameter names: "void setDate(integer year[, integer day])", or
    // "new Form(...)" for the constructor "<init>".
    string_t toString(const qname_t& cls, const symbol_t& method) const;

protected:
    // Computes the argument bounds; the parameter levels must never drop and rise by at
    // most one per parameter, and only the last parameter may be the variable part.
    MethodSignature(bool unspecified, bool hidden, TypeInfo returnType, std::vector<ParamSignature>&& params);

    // Read from the declaration lexer; no value means a malformed text, with the lexer's
    // current token the offending one.
    static std::optional<MethodSignature> stageMethodSignature(compiler::spec_signature::Lexer& lexer);
    // A type and a name. The parameter stands inside `depth` open optional groups after a
    // parameter of level `prevLevel`.
    static std::optional<ParamSignature> stageParamSignature(compiler::spec_signature::Lexer& lexer,
                                                             std::uint64_t depth, std::uint64_t prevLevel);

private:
    struct fixed_bounds {};
    // Parameters taken as they are, with the given bounds.
    MethodSignature(fixed_bounds, TypeInfo returnType, std::vector<ParamSignature>&& params, std::uint64_t minArgs,
                    std::uint64_t maxArgs);

    // Parameters with their type texts and, for the readable form, their names.
    template <class Write>
    void writeParams(string_t& out, Write&& write) const;

    bool mUnspecified = false;
    bool mHidden = false;
    TypeInfo mReturnType;
    std::vector<ParamSignature> mParams;
    std::uint64_t mMinArgs = 0;
    std::uint64_t mMaxArgs = 0;
};

} // namespace jex
