#pragma once

#include <jex/types/exception.h>
#include <jex/types/string.h>

#include <cstdint>
#include <tuple>

// The compiler's errors, category "Compiler". Every error takes the source's URL text,
// the line and column of the offending position and a detail text chosen by the raiser.
// Each factory builds the exception with its message translated in the context
// "e-Compiler" (falling back to the key "<Group>_<Error>(%1, %2, %3, %4)" with the four
// arguments in place); each is_ test matches category, code and sub-code exactly.
namespace jex::exceptions::Compiler {

// Group codes.
constexpr std::int64_t kSyntax = 20;
constexpr std::int64_t kSemantics = 30;
constexpr std::int64_t kInternalError = 900;

// Source, line, column and detail, as the syntax tree and the assembler gather them.
using error_args_t = std::tuple<string_t, std::int64_t, std::int64_t, string_t>;

// X(group, error, sub-code) for every error, ordered by code and sub-code.
#define JEX_COMPILER_ERRORS(X)                      \
    X(Syntax, SyntaxError, 1)                       \
    X(Semantics, DuplecatedDefaultLabel, 1)         \
    X(Semantics, UnhandleableDollarConstantType, 2) \
    X(Semantics, IllegalBreakStatement, 3)          \
    X(Semantics, IllegalContinueStatement, 4)       \
    X(Semantics, IllegalCaseStatement, 5)           \
    X(Semantics, IllegalDefaultStatement, 6)        \
    X(Semantics, IllegalPropertyDeclaration, 10)    \
    X(Semantics, IllegalMethodDeclaration, 11)      \
    X(Semantics, IllegalConstantDeclaration, 12)    \
    X(Semantics, IllegalThrowStatement, 13)         \
    X(Semantics, IllegalDefaultModifier, 20)        \
    X(Semantics, IllegalStaticModifier, 21)         \
    X(Semantics, IllegalAccessModifier, 22)         \
    X(Semantics, IllegalDollarConstantDeclaration, 23) \
    X(Semantics, IllegalForInLoopVariable, 24)      \
    X(Semantics, IllegalParameterPackSpecification, 25) \
    X(Semantics, IllegalAnnotationModifier, 26)     \
    X(Semantics, NonAssignableLHS, 40)              \
    X(Semantics, IllegalSuperOperator, 41)          \
    X(Semantics, NonIteratableValue, 42)            \
    X(Semantics, InvalidDotOperatorRHS, 44)         \
    X(Semantics, InvalidISOFOperatorRHS, 45)        \
    X(Semantics, NotAllowedInReflectRHS, 60)        \
    X(Semantics, NotAllowedExtendsAtMixin, 80)      \
    X(InternalError, StackState, 1)                 \
    X(InternalError, VariableNotFound, 2)           \
    X(InternalError, InvalidUnaryOperator, 3)       \
    X(InternalError, InvalidBinaryOperator, 4)      \
    X(InternalError, DuplecatedLabel, 5)            \
    X(InternalError, UnknownLabel, 6)

#define JEX_DECLARE_COMPILER_ERROR(group, error, subCode)                                       \
    jex_exception group##_##error(const string_t& source, std::int64_t line, std::int64_t column, \
                                  const string_t& detail);                                      \
    jex_exception group##_##error(error_args_t&& args);                                         \
    bool is_##group##_##error(const jex_exception& e);

JEX_COMPILER_ERRORS(JEX_DECLARE_COMPILER_ERROR)

#undef JEX_DECLARE_COMPILER_ERROR

} // namespace jex::exceptions::Compiler
