#pragma once

#include <jexrt/runtime/declaration_lexer.h>

#include <jex/types/primitive.h>
#include <jex/types/symbol.h>

#include <any>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace jex {

// One value a property or method parameter is made for: the members of an enumeration of
// the class, a dollar constant, or a literal value. Candidates name values; they restrict
// nothing.
class CandidateInfo {
public:
    enum class Type : std::int32_t {
        Enum = 0,           // value: symbol_t, the enumeration's name
        DollarConstant = 1, // value: symbol_t, the constant's name with its leading "$"
        Immediate = 2,      // value: Primitive
    };

    static CandidateInfo Enum(const symbol_t& name) { return CandidateInfo(Type::Enum, name); }
    static CandidateInfo DollarConstant(const symbol_t& name) { return CandidateInfo(Type::DollarConstant, name); }
    static CandidateInfo Immediate(const Primitive& value) { return CandidateInfo(Type::Immediate, value); }

    Type type() const noexcept { return mType; }
    const std::any& value() const noexcept { return mValue; }

    // The candidate list of a class library's declaration literal, such as
    // "enum:WindowState" or "const:$KEY, immediate:10". Parsed once per thread and literal;
    // the caller gets its own copy. A malformed text ends the process.
    static std::vector<CandidateInfo> fromStringLiteral(const char16_t* text, std::size_t length);

protected:
    CandidateInfo(Type type, std::any value) : mType(type), mValue(std::move(value)) {}

    // A comma-separated list up to the end of the text; nothing when malformed, with the
    // lexer's current token the offending one.
    static std::optional<std::vector<CandidateInfo>> stageCandidateInfoList(compiler::spec_signature::Lexer& lexer);
    // One "enum:", "const:" or "immediate:" candidate.
    static std::optional<CandidateInfo> stageCandidateInfo(compiler::spec_signature::Lexer& lexer);

private:
    Type mType;
    std::any mValue;
};

} // namespace jex
