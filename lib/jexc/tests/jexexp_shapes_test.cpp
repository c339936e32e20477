// The catalogue generated from shape_errors.def at build time, used as callers use one.

#include "shape_errors.h"

#include "support/files.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using jex::jex_exception;
using jex::namespace_t;
using jex::qname_t;
using jex::string_t;
using jex::symbol_t;
namespace S = jex::exceptions::Shapes;

const namespace_t& category() {
    static const namespace_t ns = namespace_t::fromString(string_t(u"Shapes::Test"));
    return ns;
}

symbol_t sym(const char16_t* text) { return symbol_t(string_t(text)); }

struct Case {
    const char* name;
    std::function<jex_exception()> make;
    std::int64_t code;
    std::int64_t subCode;
    const char16_t* message;
    bool (*test)(const jex_exception&);
};

TEST(JexexpShapes, EverySignatureBuildsItsError) {
    const qname_t qn = qname_t::fromSymbols({sym(u"X"), sym(u"Y"), sym(u"z")});
    const Case cases[] = {
        {"Plain", [] { return S::Kind_Plain(); }, 1, 1, u"Kind_Plain", S::is_Kind_Plain},
        {"Text", [] { return S::Kind_Text(string_t(u"a%2b")); }, 1, 2, u"Kind_Text(a%2b)", S::is_Kind_Text},
        {"TextPacked", [] { return S::Kind_Text(std::tuple<string_t>(u"t")); }, 1, 2, u"Kind_Text(t)", S::is_Kind_Text},
        {"Typed",
         [&] {
             return S::Kind_Typed(sym(u"Sym"), namespace_t::fromString(string_t(u"A::B")), qn, INT64_MIN);
         },
         1, 3, u"Kind_Typed(Sym, A::B, X::Y::z, -9223372036854775808)", S::is_Kind_Typed},
        {"TypedPacked",
         [&] {
             return S::Kind_Typed(std::make_tuple(sym(u"s"), namespace_t(), qn, jex::int_t(42)));
         },
         1, 3, u"Kind_Typed(s, , X::Y::z, 42)", S::is_Kind_Typed},
        // A dummy parameter keeps its marker: it counts, but carries no text.
        {"HiddenFirst", [] { return S::Kind_Hidden(nullptr, u"v"); }, 1, 4, u"Kind_Hidden(!1, v)", S::is_Kind_Hidden},
        {"AllHidden", [] { return S::Kind_Hidden(nullptr, nullptr); }, 1, 4, u"Kind_Hidden(!1, !2)", S::is_Kind_Hidden},
        {"ExtraDefault", [] { return S::Kind_Extra(); }, 1, 5, u"Kind_Extra", S::is_Kind_Extra},
        {"ExtraWithInt", [] { return S::Kind_Extra(7); }, 1, 5, u"Kind_Extra(7)", S::is_Kind_Extra},
        {"EmptyPacked", [] { return S::Kind_Empty(std::tuple<>()); }, 1, 6, u"Kind_Empty", S::is_Kind_Empty},
        {"OtherCategory", [] { return S::Other_Plain(); }, 2, 1, u"Other_Plain", S::is_Other_Plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const jex_exception e = c.make();
        EXPECT_TRUE(e.hitTest(category(), c.code, c.subCode));
        EXPECT_EQ(e.message(), string_t(c.message));
        EXPECT_EQ(e.info()->messageSource(), string_t(c.message));
        EXPECT_TRUE(c.test(e));
        // Each test answers for its own error only.
        for (const Case& other : cases) {
            if (other.test != c.test) {
                EXPECT_FALSE(other.test(e)) << other.name;
            }
        }
    }
}

TEST(JexexpShapes, ExtraInformationIsCarried) {
    const qname_t key = qname_t::fromSymbols({sym(u"spread"), sym(u"errno")});
    jex_exception::extra_info_t extras;
    extras.emplace(key, std::any(4));
    const jex_exception e = S::Kind_Extra(3, std::move(extras));
    ASSERT_TRUE(e.hasExtraInfo(key));
    EXPECT_EQ(std::any_cast<int>(e.info()->extraInfo().at(key)), 4);
    EXPECT_FALSE(S::Kind_Extra().hasExtraInfo(key));
}

// Stands in for an installed translation of the catalogue's messages.
class ShapesTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (QLatin1String(context) == QLatin1String("e-Shapes::Test") &&
            QLatin1String(sourceText) == QLatin1String("Kind_Hidden(!1, %2)"))
            return QStringLiteral("hidden %2");
        return {};
    }
    bool isEmpty() const override { return false; }
};

TEST(JexexpShapes, MessageIsTranslatedInTheCategoryContext) {
    static int argc = 1;
    static char arg0[] = "jexexp_shapes_test";
    static char* argv[] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    ShapesTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    const jex_exception e = S::Kind_Hidden(nullptr, u"x");
    EXPECT_EQ(e.message(), string_t(u"hidden x"));
    EXPECT_EQ(e.info()->messageSource(), string_t(u"Kind_Hidden(!1, x)"));
    QCoreApplication::removeTranslator(&translator);
}

TEST(JexexpShapes, MessageTableListsEverySignature) {
    EXPECT_EQ(jex::test::readBytes(QStringLiteral(JEXEXP_SHAPES_TABLE)),
              QByteArray("\"Shapes::Test-1:1\",\"e-Shapes::Test\",\"Kind_Plain\"\n"
                         "\"Shapes::Test-1:2\",\"e-Shapes::Test\",\"Kind_Text(%1)\"\n"
                         "\"Shapes::Test-1:3\",\"e-Shapes::Test\",\"Kind_Typed(%1, %2, %3, %4)\"\n"
                         "\"Shapes::Test-1:4\",\"e-Shapes::Test\",\"Kind_Hidden(!1, %2)\"\n"
                         "\"Shapes::Test-1:4\",\"e-Shapes::Test\",\"Kind_Hidden(!1, !2)\"\n"
                         "\"Shapes::Test-1:5\",\"e-Shapes::Test\",\"Kind_Extra\"\n"
                         "\"Shapes::Test-1:5\",\"e-Shapes::Test\",\"Kind_Extra(%1)\"\n"
                         "\"Shapes::Test-1:6\",\"e-Shapes::Test\",\"Kind_Empty\"\n"
                         "\"Shapes::Test-2:1\",\"e-Shapes::Test\",\"Other_Plain\"\n"));
}

} // namespace
