#include <jexrt/runtime/method_signature.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <utility>
#include <vector>

using jex::DeclarationTextError;
using jex::MethodSignature;
using jex::ParamSignature;
using jex::qname_t;
using jex::string_t;
using jex::symbol_t;
using jex::TypeInfo;

namespace {

constexpr std::uint64_t kUnbounded = MethodSignature::kUnbounded;

std::string u8(const string_t& s) { return s.toUtf8(); }
symbol_t sym(const char16_t* text) { return symbol_t(string_t(text)); }
qname_t name(const char16_t* text) { return qname_t::fromString(string_t(text)); }

MethodSignature parsed(const char16_t* text) {
    DeclarationTextError error;
    std::optional<MethodSignature> s = MethodSignature::parse(string_t(text), &error);
    EXPECT_TRUE(s.has_value()) << QString::fromUtf16(text).toStdString() << " refused at " << error.offset;
    return s ? std::move(*s) : MethodSignature::Unspecified(TypeInfo(), 0, 0);
}

std::vector<std::uint64_t> levels(const MethodSignature& s) {
    std::vector<std::uint64_t> out;
    for (const ParamSignature& p : s.paramTypes())
        out.push_back(p.optionalLevel());
    return out;
}

std::vector<std::string> names(const MethodSignature& s) {
    std::vector<std::string> out;
    for (const ParamSignature& p : s.paramTypes())
        out.push_back(u8(p.name().str()));
    return out;
}

TEST(MethodSignature, WellFormedTexts) {
    const struct {
        const char16_t* text;
        std::vector<std::uint64_t> levels;
        std::uint64_t min;
        std::uint64_t max;
        bool hidden;
        const char* compact;
    } cases[] = {
        {u"void (int year, int month, int day[, int hour[, int min[, int sec[, int msec]]]])",
         {0, 0, 0, 1, 2, 3, 4}, 3, 7, false, "void (int, int, int[, int[, int[, int[, int]]]])"},
        {u"void (str url[, _any param_1, ... param_N])", {0, 1, 2}, 1, kUnbounded, false, "void (str[, ?[, ...]])"},
        {u"void (num sec[, bool flag]) hidden", {0, 1}, 1, 2, true, "void (num[, bool])"},
        {u"_ref?(_cls cls  [, int rule])", {0, 1}, 1, 2, false, "_ref? (_cls[, int])"},
        {u"void ([num value])", {1}, 0, 1, false, "void ([num])"},
        {u"num  (... values)", {1}, 0, kUnbounded, false, "num ([...])"},
        {u"void ()", {}, 0, 0, false, "void ()"},
        {u"void (... args)", {1}, 0, kUnbounded, false, "void ([...])"},
        {u"int (_any item1, ... itemN)", {0, 1}, 1, kUnbounded, false, "int (?[, ...])"},
        {u"void ([int type])", {1}, 0, 1, false, "void ([int])"},
        {u"bin (bin data, str password, int calg)", {0, 0, 0}, 3, 3, false, "bin (bin, str, int)"},
        {u"void () HIDDEN", {}, 0, 0, true, "void ()"},
        {u"void () Hidden", {}, 0, 0, true, "void ()"},
        {u"Number[]? (Color? c, JEX::X::Y[] list)", {0, 0}, 2, 2, false,
         "JEX::Common::Core::Number[]? (JEX::Common::UI::Color?, JEX::X::Y[])"},
        {u"void ([int a[, int b]])", {1, 2}, 0, 2, false, "void ([int[, int]])"},
        {u"void (int a[, int b, int c])", {0, 1, 1}, 1, 3, false, "void (int[, int, int])"},
        // The variable part in a group of its own: the group adds nothing.
        {u"void (int a[, ... rest])", {0, 1}, 1, kUnbounded, false, "void (int[, ...])"},
        {u"void ([... rest])", {1}, 0, kUnbounded, false, "void ([...])"},
        {u"void (str a[, ? b[, ... c]])", {0, 1, 2}, 1, kUnbounded, false, "void (str[, ?[, ...]])"},
        {u"void(int`hidden`)`hidden`", {0}, 1, 1, true, "void (int)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const MethodSignature s = parsed(c.text);
        EXPECT_EQ(levels(s), c.levels);
        EXPECT_EQ(s.minArgs(), c.min);
        EXPECT_EQ(s.maxArgs(), c.max);
        EXPECT_EQ(s.hidden(), c.hidden);
        EXPECT_FALSE(s.isUnspecified());
        EXPECT_EQ(u8(s.toSignature()), c.compact);
    }
}

TEST(MethodSignature, ParameterNamesAndTypes) {
    const MethodSignature s = parsed(u"_ref?(_cls cls  [, int rule])");
    EXPECT_EQ(s.returnType(), TypeInfo::Nullable(qname_t()));
    ASSERT_EQ(s.paramTypes().size(), 2u);
    EXPECT_EQ(s.paramTypes()[0], ParamSignature(sym(u"cls"), TypeInfo::ClassInstance(), 0));
    EXPECT_EQ(s.paramTypes()[1], ParamSignature(sym(u"RULE"), TypeInfo::Integer(), 7)); // level not compared
    EXPECT_NE(s.paramTypes()[1], ParamSignature(sym(u"rule"), TypeInfo::Integer(true), 1));
    EXPECT_NE(s.paramTypes()[1], ParamSignature(sym(u"rules"), TypeInfo::Integer(), 1));
    const ParamSignature none;
    EXPECT_TRUE(none.name().empty());
    EXPECT_EQ(none.type(), TypeInfo::Unspecified());
    EXPECT_EQ(none.optionalLevel(), 0u);
    EXPECT_EQ(names(parsed(u"void (int `the year`, ... `$rest`)")), (std::vector<std::string>{"the year", "$rest"}));
}

struct MalformedCase {
    const char16_t* text;
    std::int64_t offset;
    std::int64_t length;
};

TEST(MethodSignature, MalformedTextsAndWhere) {
    const MalformedCase cases[] = {
        {u"void (int a])", 11, 1},                 // stray bracket
        {u"void (int a[, int b)", 19, 1},          // group never closed: its ")"
        {u"void (int a[, int b], int c)", 20, 1},  // parameter after the closing brackets
        {u"void (... a, int b)", 13, 3},           // parameter after the variable part
        {u"void (int)", 9, 1},                     // no name
        {u"void () shown", 8, 5},                  // only "hidden" may follow
        {u"void () hidden x", 15, 1},
        {u"void int a)", 5, 3},                    // "(" missing
        {u"void (int a[, int b[, int c])", 28, 1}, // a bracket too few
        {u"void (int a[, int b]])", 20, 1},        // a bracket too many
        {u"void (int a int b)", 12, 3},            // comma due
        {u"void (int a,", 12, 0},
        {u"void (", 6, 0},
        {u"", 0, 0},
        {u"(int a)", 0, 1},                        // no result type
        {u"void (int ``)", 10, 2},                 // empty name
        {u"void (int a, [int b])", 13, 1},         // "[" belongs before the comma
        {u"void ([[int a]])", 7, 1},
        {u"void (int a[, int b]) [", 22, 1},
        {u"void (str[] a)", 9, 1},
        {u"void (int a) )", 13, 1},
        {u"void (int 1)", 10, 1},
        {u"void (])", 6, 1},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        DeclarationTextError error{-1, -1};
        EXPECT_FALSE(MethodSignature::parse(string_t(c.text), &error).has_value());
        EXPECT_EQ(error.offset, c.offset);
        EXPECT_EQ(error.length, c.length);
    }
}

TEST(MethodSignature, UnspecifiedFromCounts) {
    const MethodSignature s = MethodSignature::Unspecified(TypeInfo::Integer(), 1, 3);
    EXPECT_TRUE(s.isUnspecified());
    EXPECT_FALSE(s.hidden());
    EXPECT_EQ(names(s), (std::vector<std::string>{"__param1__", "__param2__", "__param3__"}));
    EXPECT_EQ(levels(s), (std::vector<std::uint64_t>{0, 1, 2}));
    for (const ParamSignature& p : s.paramTypes())
        EXPECT_TRUE(p.type().isUnspecified());
    EXPECT_EQ(s.minArgs(), 1u);
    EXPECT_EQ(s.maxArgs(), 3u);
    EXPECT_EQ(u8(s.toSignature()), "int (?[, ?[, ?]])");
    EXPECT_EQ(u8(s.toString(name(u"A::B"), sym(u"m"))), "integer m(__param1__[, __param2__[, __param3__]])");

    const MethodSignature any = MethodSignature::Unspecified(TypeInfo::Void(), 0, -1);
    EXPECT_EQ(names(any), (std::vector<std::string>{"__params__"}));
    EXPECT_EQ(levels(any), (std::vector<std::uint64_t>{1}));
    EXPECT_TRUE(any.paramTypes()[0].type().isVariableParams());
    EXPECT_EQ(any.minArgs(), 0u);
    EXPECT_EQ(any.maxArgs(), kUnbounded);

    const MethodSignature some = MethodSignature::Unspecified(TypeInfo::Void(), 2, -1);
    EXPECT_EQ(names(some), (std::vector<std::string>{"__param1__", "__param2__", "__params__"}));
    EXPECT_EQ(levels(some), (std::vector<std::uint64_t>{0, 0, 1}));
    EXPECT_EQ(some.minArgs(), 2u);
    EXPECT_EQ(some.maxArgs(), kUnbounded);

    const MethodSignature fixed = MethodSignature::Unspecified(TypeInfo::Void(), 2, 2);
    EXPECT_EQ(levels(fixed), (std::vector<std::uint64_t>{0, 0}));
    EXPECT_EQ(fixed.maxArgs(), 2u);
    const MethodSignature none = MethodSignature::Unspecified(TypeInfo::Void(), 0, 0);
    EXPECT_TRUE(none.paramTypes().empty());
    EXPECT_EQ(u8(none.toSignature()), "void ()");
}

TEST(MethodSignature, UserDefinedFunctionTakesAnyNumberOfArguments) {
    const MethodSignature s = MethodSignature::fromUserDefinedFunction(
        TypeInfo::String(), {{sym(u"a"), TypeInfo::Integer()}, {sym(u"b"), TypeInfo()}});
    EXPECT_FALSE(s.isUnspecified());
    EXPECT_FALSE(s.hidden());
    EXPECT_EQ(levels(s), (std::vector<std::uint64_t>{0, 0}));
    EXPECT_EQ(s.minArgs(), 0u);
    EXPECT_EQ(s.maxArgs(), kUnbounded);
    EXPECT_EQ(u8(s.toString(name(u"A::B"), sym(u"f"))), "string f(integer a, b)");

    // Whatever a script declares, making its signature never ends the process.
    const TypeInfo variable = *TypeInfo::parse(string_t(u"..."));
    const MethodSignature odd = MethodSignature::fromUserDefinedFunction(
        TypeInfo(), {{sym(u"rest"), variable}, {sym(u"last"), TypeInfo::Integer()}});
    EXPECT_EQ(odd.minArgs(), 0u);
    EXPECT_EQ(odd.maxArgs(), kUnbounded);
    EXPECT_EQ(u8(odd.toSignature()), "? (..., int)");
}

TEST(MethodSignature, ReadableText) {
    EXPECT_EQ(u8(parsed(u"void (int year, int month, int day[, int hour[, int min[, int sec[, int msec]]]])")
                     .toString(name(u"X::Y"), sym(u"setDate"))),
              "void setDate(integer year, integer month, integer day[, integer hour[, integer min[, integer sec[, "
              "integer msec]]]])");
    EXPECT_EQ(u8(parsed(u"void ([int type])").toString(name(u"X::Y"), sym(u"f"))), "void f([integer type])");
    EXPECT_EQ(u8(parsed(u"? (_any x, ... rest)").toString(name(u"X::Y"), sym(u"g"))), " g(x[, ... rest])");
    EXPECT_EQ(u8(parsed(u"void (Color? c[, Number[] n])").toString(name(u"JEX::Common::UI::Form"), sym(u"<init>"))),
              "new Form(JEX::Common::UI::Color c[, JEX::Common::Core::Number[] n])");
    EXPECT_EQ(u8(parsed(u"_ref ()").toString(name(u"JEX::Common::UI::Form"), sym(u"<INIT>"))), "new Form()");
    EXPECT_EQ(u8(parsed(u"_ref ()").toString(name(u"JEX::Common::UI::Form"), sym(u"make"))), "reference make()");
}

// Builds signatures from arbitrary parameter lists, as only the class's own code can.
class RawSignature : public MethodSignature {
public:
    RawSignature(std::vector<ParamSignature>&& params) : MethodSignature(false, false, TypeInfo(), std::move(params)) {}
};

TEST(MethodSignature, RawListsThatKeepTheRules) {
    const TypeInfo variable = *TypeInfo::parse(string_t(u"..."));
    const RawSignature s({ParamSignature(sym(u"a"), TypeInfo(), 0), ParamSignature(sym(u"b"), TypeInfo(), 1),
                          ParamSignature(sym(u"c"), TypeInfo(), 1), ParamSignature(sym(u"d"), variable, 2)});
    EXPECT_EQ(s.minArgs(), 1u);
    EXPECT_EQ(s.maxArgs(), kUnbounded);
}

class MethodSignatureDeathTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(MethodSignatureDeathTest, BrokenRulesAreFatal) {
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            (void)MethodSignature::Unspecified(TypeInfo(), -1, 0);
        },
        "assert\\(minArg >= 0\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            (void)MethodSignature::Unspecified(TypeInfo(), 3, 2);
        },
        "assert\\(maxArg == -1 \\|\\| minArg <= maxArg\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            (void)MethodSignature::Unspecified(TypeInfo(), 0, -2);
        },
        "assert\\(maxArg == -1 \\|\\| minArg <= maxArg\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            RawSignature({ParamSignature(sym(u"a"), TypeInfo(), 0), ParamSignature(sym(u"b"), TypeInfo(), 2)});
        },
        "assert\\(prevOptLevel == pi\\.optionalLevel\\(\\) \\|\\| prevOptLevel\\+1 == pi\\.optionalLevel\\(\\)\\) "
        "failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            RawSignature({ParamSignature(sym(u"a"), TypeInfo(), 1), ParamSignature(sym(u"b"), TypeInfo(), 0)});
        },
        "assert\\(prevOptLevel == pi\\.optionalLevel\\(\\)");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            const TypeInfo variable = *TypeInfo::parse(string_t(u"..."));
            RawSignature({ParamSignature(sym(u"a"), variable, 1), ParamSignature(sym(u"b"), TypeInfo(), 1)});
        },
        "assert\\(!ti\\.isVariableParams\\(\\)\\) failed\\.");
}

} // namespace
