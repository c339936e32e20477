#include <jexrt/runtime/declaration_lexer.h>
#include <jexrt/runtime/declaration_text.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/typeinfo.h>

#include "support/fatal_log.h"

#include <jexc/common/source_holder.h>
#include <jexc/common/token_type.h>

#include <jex/logging/log.h>

#include <gtest/gtest.h>

#include <QUrl>

#include <string>
#include <thread>
#include <vector>

using jex::DeclarationTextError;
using jex::MethodSignature;
using jex::qname_t;
using jex::string_t;
using jex::TypeInfo;
using jex::compiler::common::TokenType;

namespace {

std::string u8(const string_t& s) { return s.toUtf8(); }

qname_t name(const char16_t* text) { return qname_t::fromString(string_t(text)); }

TypeInfo parsed(const char16_t* text) {
    DeclarationTextError error;
    const std::optional<TypeInfo> type = TypeInfo::parse(string_t(text), &error);
    EXPECT_TRUE(type.has_value()) << QString::fromUtf16(text).toStdString() << " refused at " << error.offset;
    return type.value_or(TypeInfo());
}

TEST(DeclarationLexer, EveryWordIsAnIdentifier) {
    const jex::compiler::common::SourceHolder source(QUrl(), string_t(u"void null true false if class $x `a b` 12"));
    jex::compiler::spec_signature::Lexer lexer(source);
    std::vector<TokenType> kinds;
    for (;;) {
        const auto t = lexer.nextToken();
        kinds.push_back(t.type);
        if (t.type == TokenType::Eof)
            break;
    }
    const std::vector<TokenType> expected = {TokenType::Symbol, TokenType::Symbol, TokenType::Symbol,
                                             TokenType::Symbol, TokenType::Symbol, TokenType::Symbol,
                                             TokenType::DollarName, TokenType::Symbol, TokenType::Integer,
                                             TokenType::Eof};
    EXPECT_EQ(kinds, expected);
}

TEST(TypeKeywords, SpecialKeywords) {
    const struct {
        const char16_t* word;
        TypeInfo type;
    } cases[] = {
        {u"_any", TypeInfo::Unspecified()},   {u"_prim", TypeInfo::Primitive()},
        {u"void", TypeInfo::Void()},          {u"null", TypeInfo::Null()},
        {u"bool", TypeInfo::Boolean()},       {u"int", TypeInfo::Integer()},
        {u"num", TypeInfo::Number()},         {u"fx", TypeInfo::Fixed()},
        {u"dt", TypeInfo::Date()},            {u"str", TypeInfo::String()},
        {u"native_str", TypeInfo::NativeString()}, {u"bin", TypeInfo::Binary()},
        {u"readable", TypeInfo::Readable()},  {u"writable", TypeInfo::Writable()},
        {u"table", TypeInfo::Table()},        {u"_cls", TypeInfo::ClassInstance()},
        {u"_ref", TypeInfo::NonNullable(qname_t())},
    };
    for (const auto& c : cases) {
        const QString word = QString::fromUtf16(c.word);
        SCOPED_TRACE(word.toStdString());
        EXPECT_EQ(parsed(c.word), c.type);
        // Letter case does not matter.
        EXPECT_EQ(TypeInfo::parse(string_t(word.toUpper())), c.type);
    }
}

TEST(TypeKeywords, ClassKeywords) {
    const struct {
        const char* ns;
        std::vector<const char*> words;
    } groups[] = {
        {"JEX::Common::Core::",
         {"Object", "Event", "Exception", "Array", "Map", "Record", "Number", "Fixed", "String", "NativeString",
          "ByteArray", "RegexPattern", "File", "FileSystem", "CsvDocument", "JsonDocument", "XmlNode", "XmlElement",
          "XmlDocument", "XmlNodeList", "XmlNamedNodeMap", "XmlAttr", "XmlCDATASection", "XmlComment",
          "XmlDocumentFragment", "XmlEntityReference", "XmlProcessingInstruction", "XmlText", "ExcelDocument",
          "ExcelSheet"}},
        {"JEX::Common::Net::", {"HttpSession", "HttpRequest", "HttpResponse"}},
        {"JEX::Common::UI::",
         {"Font", "Color", "Brush", "Gradient", "Border", "Image", "Margin", "Placement", "DisplayObject", "FlexRow",
          "FlexCell"}},
        {"JEX::Common::Charts::", {"ChartAxis", "ChartSeries"}},
    };
    std::size_t count = 0;
    for (const auto& g : groups) {
        for (const char* word : g.words) {
            SCOPED_TRACE(word);
            const QString full = QString::fromLatin1(g.ns) + QString::fromLatin1(word);
            const std::optional<TypeInfo> type = TypeInfo::parse(string_t(QString::fromLatin1(word)));
            ASSERT_TRUE(type.has_value());
            EXPECT_EQ(*type, TypeInfo::NonNullable(qname_t::fromString(string_t(full))));
            EXPECT_EQ(u8(type->toString()), full.toStdString());
            EXPECT_EQ(TypeInfo::parse(string_t(QString::fromLatin1(word).toLower())), type);
            ++count;
        }
    }
    EXPECT_EQ(count, 46u);
    EXPECT_EQ(parsed(u"iter"), TypeInfo::NonNullable(name(u"__builtin::__Iterator")));
    EXPECT_EQ(parsed(u"PEN"), TypeInfo::NonNullable(name(u"JEX::Experimental::UI::Pen")));
}

TEST(TypeGrammar, WellFormedTexts) {
    const struct {
        const char16_t* text;
        TypeInfo type;
    } cases[] = {
        {u"int", TypeInfo::Integer()},
        {u"INT", TypeInfo::Integer()},
        {u"iNt?", TypeInfo::Integer(true)},
        {u"?", TypeInfo::Unspecified()},
        {u"...", TypeInfo::parse(string_t(u"...")).value()},
        {u"Number[]?", TypeInfo::NullableArray(name(u"JEX::Common::Core::Number"))},
        {u"Object ?", TypeInfo::Nullable(name(u"JEX::Common::Core::Object"))},
        {u"Object?", TypeInfo::Nullable(name(u"JEX::Common::Core::Object"))},
        {u"  Image [ ] ? ", TypeInfo::NullableArray(name(u"JEX::Common::UI::Image"))},
        {u"_ref?", TypeInfo::Nullable(qname_t())},
        {u"_ref[]", TypeInfo::NonNullableArray(qname_t())},
        {u"readable[]?", TypeInfo::parse(string_t(u"readable[]?")).value()},
        {u"Foo::Bar", TypeInfo::NonNullable(name(u"Foo::Bar"))},
        {u"a :: b :: c[]", TypeInfo::NonNullableArray(name(u"a::b::c"))},
        {u"int::x", TypeInfo::NonNullable(name(u"int::x"))},
        {u"`my type`::`x`?", TypeInfo::Nullable(qname_t::fromSymbols(std::vector<jex::symbol_t>{
                                  jex::symbol_t(string_t(u"my type")), jex::symbol_t(string_t(u"x"))}))},
        {u"/* any */ int /* or null */ ?", TypeInfo::Integer(true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(parsed(c.text), c.type);
    }
    EXPECT_TRUE(parsed(u"...").isVariableParams());
    const TypeInfo readable = parsed(u"readable[]?");
    EXPECT_TRUE(readable.isReadable() && readable.isArray() && readable.isNullable());
}

struct MalformedCase {
    const char16_t* text;
    std::int64_t offset;
    std::int64_t length;
};

TEST(TypeGrammar, MalformedTextsAndWhere) {
    const MalformedCase cases[] = {
        {u"str[]", 3, 1},       // primitives take no array mark
        {u"Number?[]", 7, 1},   // the array mark comes first
        {u"_cls?", 4, 1},       // no marks on a class object
        {u"_prim[]", 5, 1},     // nor on any primitive
        {u"?[]", 1, 1},
        {u"...?", 3, 1},
        {u"Foo", 0, 3},         // no keyword
        {u"true", 0, 4},
        {u"", 0, 0},
        {u"   ", 3, 0},
        {u"Foo::", 5, 0},       // a name part is missing
        {u"Foo::1", 5, 1},
        {u"Foo::?", 5, 1},
        {u"int int", 4, 3},     // trailing token
        {u"int?  ?", 6, 1},
        {u"Number[", 7, 0},
        {u"Number[?", 7, 1},
        {u"Number[][]", 8, 1},
        {u"[]", 0, 1},
        {u"(", 0, 1},
        {u"$x", 0, 2},
        {u"\"int\"", 0, 5},
        {u"``", 0, 2},          // empty backquotes name nothing
        {u"``::a", 0, 2},
        {u"a::``", 3, 2},
        {u"%", 0, 1},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        DeclarationTextError error{-1, -1};
        EXPECT_FALSE(TypeInfo::parse(string_t(c.text), &error).has_value());
        EXPECT_EQ(error.offset, c.offset);
        EXPECT_EQ(error.length, c.length);
    }
}

// The tokenizer stops at a NUL or U+001A; the text does not end there.
TEST(TypeGrammar, EarlyEndMarkInsideTheTextIsMalformed) {
    for (const char16_t mark : {u'\0', char16_t(0x1A)}) {
        string_t text(u"int");
        text += mark;
        text += u"junk";
        DeclarationTextError error;
        EXPECT_FALSE(TypeInfo::parse(text, &error).has_value());
        EXPECT_EQ(error.offset, 3);
        EXPECT_FALSE(MethodSignature::parse(string_t(u"void ()") + text.substr(3), &error).has_value());
        EXPECT_EQ(error.offset, 7);
    }
}

TEST(DeclarationReport, ThreeLinesWithMarksUnderTheToken) {
    const struct {
        const char16_t* text;
        DeclarationTextError error;
        const char* report;
    } cases[] = {
        {u"str[]", {3, 1}, "invalid signature \n'str[]' @3\n    ^"},
        {u"", {0, 0}, "invalid signature \n'' @0\n ^"},
        {u"Foo", {0, 3}, "invalid signature \n'Foo' @0\n ^^^"},
        {u"void (int a[, int b], int c)", {20, 1}, "invalid signature \n'void (int a[, int b], int c)' @20\n"
                                                   "                     ^"},
        {u"int x", {5, 0}, "invalid signature \n'int x' @5\n      ^"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        EXPECT_EQ(u8(jex::describeInvalidDeclaration(string_t(c.text), c.error)), c.report);
    }
}

TEST(TypeLiteralCache, RepeatedLiteralGivesTheParsedValue) {
    static const char16_t kText[] = u"Number[]?";
    const TypeInfo first = TypeInfo::fromStringLiteral(kText, 9);
    EXPECT_EQ(first, TypeInfo::NullableArray(name(u"JEX::Common::Core::Number")));
    EXPECT_EQ(TypeInfo::fromStringLiteral(kText, 9), first);
    // Another literal with the same text parses to an equal value.
    static const char16_t kOther[] = u"Number[]?";
    EXPECT_EQ(TypeInfo::fromStringLiteral(kOther, 9), first);
}

// A literal's address alone is no key: a shorter view of it, or another text placed at
// the same address later (a module unloaded and another loaded), must not be answered
// with the earlier value.
TEST(TypeLiteralCache, KeyedByAddressLengthAndText) {
    char16_t buffer[] = u"int?";
    EXPECT_EQ(TypeInfo::fromStringLiteral(buffer, 4), TypeInfo::Integer(true));
    EXPECT_EQ(TypeInfo::fromStringLiteral(buffer, 3), TypeInfo::Integer(false));
    buffer[0] = u'd';
    buffer[1] = u't';
    buffer[2] = u'?';
    EXPECT_EQ(TypeInfo::fromStringLiteral(buffer, 3), TypeInfo::Date(true));
    buffer[0] = u'i';
    buffer[1] = u'n';
    buffer[2] = u't';
    EXPECT_EQ(TypeInfo::fromStringLiteral(buffer, 4), TypeInfo::Integer(true));
    EXPECT_EQ(TypeInfo::fromStringLiteral(buffer, 3), TypeInfo::Integer(false));
}

TEST(TypeLiteralCache, EachThreadParsesForItself) {
    static const char16_t kType[] = u"Color?";
    const TypeInfo here = TypeInfo::fromStringLiteral(kType, 6);
    std::vector<std::thread> threads;
    std::vector<int> ok(4, 0);
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            for (int n = 0; n < 100; ++n) {
                if (TypeInfo::fromStringLiteral(kType, 6) == here)
                    ++ok[static_cast<std::size_t>(i)];
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ok, std::vector<int>(4, 100));
}

class DeclarationDeathTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void routeRuntimeFatal() {
    jex::test::routeFatalLogToStderr();
    jex::Log::setLogLevel(jex::LogType::Runtime, jex::LogLevel::Fatal);
}

TEST_F(DeclarationDeathTest, MalformedTypeLiteralEndsTheProcessWithTheReport) {
    EXPECT_DEATH(
        {
            routeRuntimeFatal();
            (void)TypeInfo::fromStringLiteral(u"str[]", 5);
        },
        "invalid signature \n'str\\[\\]' @3\n    \\^\n");
    EXPECT_DEATH(
        {
            routeRuntimeFatal();
            (void)TypeInfo::fromStringLiteral(u"", 0);
        },
        "invalid signature \n'' @0\n \\^\n");
    EXPECT_DEATH(
        {
            routeRuntimeFatal();
            (void)TypeInfo::fromStringLiteral(u"Foo", 3);
        },
        "invalid signature \n'Foo' @0\n \\^\\^\\^\n");
}

TEST_F(DeclarationDeathTest, MalformedSignatureLiteralEndsTheProcessWithTheReport) {
    EXPECT_DEATH(
        {
            routeRuntimeFatal();
            (void)MethodSignature::fromText(jex::SignatureText{u"void (int a])", 13});
        },
        "invalid signature \n'void \\(int a\\]\\)' @11\n            \\^\n");
    EXPECT_DEATH(
        {
            routeRuntimeFatal();
            (void)MethodSignature::fromText(jex::SignatureText{u"void (int) hidden", 17});
        },
        "'void \\(int\\) hidden' @9\n          \\^\n");
}

} // namespace
