#include <jexc/common/compiler_errors.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

using jex::jex_exception;
using jex::namespace_t;
using jex::string_t;
namespace C = jex::exceptions::Compiler;

using Separate = jex_exception (*)(const string_t&, std::int64_t, std::int64_t, const string_t&);
using Packed = jex_exception (*)(C::error_args_t&&);
using Test = bool (*)(const jex_exception&);

struct Error {
    const char* name;
    std::int64_t code;
    std::int64_t subCode;
    Separate make;
    Packed makePacked;
    Test test;
};

#define ERROR_ROW(fn, code, sub) \
    Error{#fn, code, sub, static_cast<Separate>(&C::fn), static_cast<Packed>(&C::fn), &C::is_##fn}

const std::vector<Error>& catalogue() {
    static const std::vector<Error> rows = {
        ERROR_ROW(Syntax_SyntaxError, 20, 1),
        ERROR_ROW(Syntax_NestingTooDeep, 20, 2),
        ERROR_ROW(Semantics_DuplecatedDefaultLabel, 30, 1),
        ERROR_ROW(Semantics_UnhandleableDollarConstantType, 30, 2),
        ERROR_ROW(Semantics_IllegalBreakStatement, 30, 3),
        ERROR_ROW(Semantics_IllegalContinueStatement, 30, 4),
        ERROR_ROW(Semantics_IllegalCaseStatement, 30, 5),
        ERROR_ROW(Semantics_IllegalDefaultStatement, 30, 6),
        ERROR_ROW(Semantics_IllegalPropertyDeclaration, 30, 10),
        ERROR_ROW(Semantics_IllegalMethodDeclaration, 30, 11),
        ERROR_ROW(Semantics_IllegalConstantDeclaration, 30, 12),
        ERROR_ROW(Semantics_IllegalThrowStatement, 30, 13),
        ERROR_ROW(Semantics_DuplicatedClassDeclaration, 30, 14),
        ERROR_ROW(Semantics_IllegalDefaultModifier, 30, 20),
        ERROR_ROW(Semantics_IllegalStaticModifier, 30, 21),
        ERROR_ROW(Semantics_IllegalAccessModifier, 30, 22),
        ERROR_ROW(Semantics_IllegalDollarConstantDeclaration, 30, 23),
        ERROR_ROW(Semantics_IllegalForInLoopVariable, 30, 24),
        ERROR_ROW(Semantics_IllegalParameterPackSpecification, 30, 25),
        ERROR_ROW(Semantics_IllegalAnnotationModifier, 30, 26),
        ERROR_ROW(Semantics_NonAssignableLHS, 30, 40),
        ERROR_ROW(Semantics_IllegalSuperOperator, 30, 41),
        ERROR_ROW(Semantics_NonIteratableValue, 30, 42),
        ERROR_ROW(Semantics_InvalidDotOperatorRHS, 30, 44),
        ERROR_ROW(Semantics_InvalidISOFOperatorRHS, 30, 45),
        ERROR_ROW(Semantics_NotAllowedInReflectRHS, 30, 60),
        ERROR_ROW(Semantics_NotAllowedExtendsAtMixin, 30, 80),
        ERROR_ROW(InternalError_StackState, 900, 1),
        ERROR_ROW(InternalError_VariableNotFound, 900, 2),
        ERROR_ROW(InternalError_InvalidUnaryOperator, 900, 3),
        ERROR_ROW(InternalError_InvalidBinaryOperator, 900, 4),
        ERROR_ROW(InternalError_DuplecatedLabel, 900, 5),
        ERROR_ROW(InternalError_UnknownLabel, 900, 6),
    };
    return rows;
}

string_t u(const char* latin1) { return string_t(QString::fromLatin1(latin1)); }

const namespace_t& compilerCategory() {
    static const namespace_t ns = namespace_t::fromString(string_t(u"Compiler"));
    return ns;
}

TEST(CompilerErrors, EveryErrorHasItsIdentityAndMessage) {
    ASSERT_EQ(catalogue().size(), 33u);
    for (const Error& row : catalogue()) {
        SCOPED_TRACE(row.name);
        const jex_exception e = row.make(u"file:///a/s.jex", 3, 14, u"near 'x'");
        EXPECT_TRUE(e.hitTest(compilerCategory(), row.code, row.subCode));
        EXPECT_EQ(e.category().str(), string_t(u"Compiler"));
        EXPECT_EQ(e.code(), row.code);
        EXPECT_EQ(e.sub_code(), row.subCode);

        const string_t expected = u(row.name) + u"(file:///a/s.jex, 3, 14, near 'x')";
        EXPECT_EQ(e.info()->messageSource(), expected);
        // No translation is installed: the message is the untranslated one.
        EXPECT_EQ(e.message(), expected);
        EXPECT_TRUE(e.info()->extraInfo().empty());

        const std::string what = "Compiler-" + std::to_string(row.code) + "-" + std::to_string(row.subCode) +
                                 "[" + expected.toUtf8() + "]";
        EXPECT_EQ(std::string(e.what()), what);
    }
}

TEST(CompilerErrors, TupleOverloadMatchesSeparateOverload) {
    for (const Error& row : catalogue()) {
        SCOPED_TRACE(row.name);
        const jex_exception separate = row.make(u"s", -2, 0, u"d");
        const jex_exception packed = row.makePacked(C::error_args_t(u"s", -2, 0, u"d"));
        EXPECT_TRUE(packed.hitTest(separate.category(), separate.code(), separate.sub_code()));
        EXPECT_EQ(packed.message(), separate.message());
        EXPECT_EQ(packed.info()->messageSource(), separate.info()->messageSource());
    }
}

TEST(CompilerErrors, EachTestMatchesExactlyItsOwnError) {
    // Also catches two rows sharing a code and sub-code, and the tests of one group
    // answering for another group's error with the same sub-code.
    for (const Error& maker : catalogue()) {
        const jex_exception e = maker.make(u"s", 1, 1, {});
        for (const Error& tester : catalogue()) {
            EXPECT_EQ(tester.test(e), maker.name == tester.name) << tester.name << " on " << maker.name;
        }
    }
}

TEST(CompilerErrors, TestsRequireTheCompilerCategory) {
    const jex_exception foreign(namespace_t::fromString(string_t(u"Other")), 30, 3, u"m", u"m", {});
    EXPECT_FALSE(C::is_Semantics_IllegalBreakStatement(foreign));
    // Categories compare without regard to ASCII case.
    const jex_exception lower(namespace_t::fromString(string_t(u"compiler")), 30, 3, u"m", u"m", {});
    EXPECT_TRUE(C::is_Semantics_IllegalBreakStatement(lower));
}

TEST(CompilerErrors, ArgumentsAreSubstitutedOnceAndVerbatim) {
    struct Case {
        const char16_t* source;
        std::int64_t line;
        std::int64_t column;
        const char16_t* detail;
        const char16_t* message;
    } cases[] = {
        {u"s", 3, 14, u"", u"Syntax_SyntaxError(s, 3, 14, )"},
        {u"s", -1, -20, u"", u"Syntax_SyntaxError(s, -1, -20, )"},
        {u"s", INT64_MIN, INT64_MAX, u"",
         u"Syntax_SyntaxError(s, -9223372036854775808, 9223372036854775807, )"},
        // Placeholders inside arguments are not replaced again.
        {u"a%2b", 1, 2, u"%1 and %2", u"Syntax_SyntaxError(a%2b, 1, 2, %1 and %2)"},
        {u"%4", 7, 8, u"%3%%1", u"Syntax_SyntaxError(%4, 7, 8, %3%%1)"},
        {u"", 0, 0, u"\u30c8\u30fc\u30af\u30f3", u"Syntax_SyntaxError(, 0, 0, \u30c8\u30fc\u30af\u30f3)"},
    };
    for (const Case& c : cases) {
        const jex_exception e = C::Syntax_SyntaxError(c.source, c.line, c.column, c.detail);
        EXPECT_EQ(e.info()->messageSource(), string_t(c.message));
        EXPECT_EQ(e.message(), string_t(c.message));
    }
}

// Stands in for an installed translation of the compiler's messages.
class CompilerTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (QLatin1String(context) != QLatin1String("e-Compiler"))
            return {};
        if (QLatin1String(sourceText) == QLatin1String("InternalError_DuplecatedLabel(%1, %2, %3, %4)"))
            return QStringLiteral("%4 label twice in %1 at %2:%3");
        return {};
    }
    bool isEmpty() const override { return false; }
};

TEST(CompilerErrors, MessageIsTranslatedAndSourceIsNot) {
    static int argc = 1;
    static char arg0[] = "compiler_errors_test";
    static char* argv[] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    CompilerTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));

    const jex_exception dup = C::InternalError_DuplecatedLabel(u"s%2", 5, 6, u"case");
    EXPECT_EQ(dup.message(), string_t(u"case label twice in s%2 at 5:6"));
    EXPECT_EQ(dup.info()->messageSource(), string_t(u"InternalError_DuplecatedLabel(s%2, 5, 6, case)"));
    EXPECT_STREQ(dup.what(), "Compiler-900-5[case label twice in s%2 at 5:6]");

    // Keys without a translation keep the untranslated text.
    const jex_exception unknown = C::InternalError_UnknownLabel(u"s", 1, 2, u"case");
    EXPECT_EQ(unknown.message(), string_t(u"InternalError_UnknownLabel(s, 1, 2, case)"));

    QCoreApplication::removeTranslator(&translator);
}

} // namespace
