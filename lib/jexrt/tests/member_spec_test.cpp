#include <jexrt/runtime/member_spec.h>

#include "support/fatal_log.h"

#include <jex/logging/log.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace jex;

namespace {

symbol_t sym(const char16_t* text) { return symbol_t(string_t(text)); }

MethodSignature sig(const char16_t* text) {
    std::optional<MethodSignature> s = MethodSignature::parse(string_t(text));
    EXPECT_TRUE(s.has_value()) << QString::fromUtf16(text).toStdString();
    return s ? std::move(*s) : MethodSignature::Unspecified(TypeInfo(), 0, 0);
}

MethodSpec method(std::vector<MethodSignature> sigs, MethodModifier mod = MethodModifier::None) {
    return MethodSpec(ApiInfo(1), sym(u"m"), mod, sigs, {});
}

template <std::size_t N>
SignatureText text(const char16_t (&literal)[N]) {
    return SignatureText{literal, N - 1};
}

PropertySpec property(PropertyModifier mod) {
    return PropertySpec(ApiInfo(1), sym(u"p"), mod, TypeInfo::Integer(), Validator(), {});
}

} // namespace

TEST(MethodSpec, BoundsOverAllSignatures) {
    const struct {
        std::vector<const char16_t*> sigs;
        std::uint64_t min;
        std::uint64_t max;
    } cases[] = {
        {{u"int (int a)", u"int (int a, int b)"}, 1, 2},
        {{u"void ()", u"void (int a[, int b])"}, 0, 2},
        {{u"str (str s[, _any param_1, ... param_N])", u"str (str s)"}, 1, MethodSignature::kUnbounded},
    };
    for (const auto& c : cases) {
        std::vector<MethodSignature> sigs;
        for (const char16_t* text : c.sigs)
            sigs.push_back(sig(text));
        const MethodSpec m = method(sigs);
        EXPECT_EQ(m.minArgs(), c.min);
        EXPECT_EQ(m.maxArgs(), c.max);
        EXPECT_EQ(m.returnType(), sigs.front().returnType());
        EXPECT_EQ(m.signatures().size(), sigs.size());
    }
}

// A declaration by texts answers as one by parsed signatures, and copies made before and
// after its first use answer alike.
TEST(MethodSpec, TextsParsedAtFirstUseAnswerAsParsedSignatures) {
    const MethodSpec parsed = method({sig(u"str (int a)"), sig(u"str (int a, str b[, bool c]) hidden")});
    const MethodSpec lazy(ApiInfo(1), sym(u"m"), MethodModifier::None,
                          std::vector<SignatureText>{text(u"str (int a)"), text(u"str (int a, str b[, bool c]) hidden")},
                          {});
    const MethodSpec copiedBefore = lazy;
    const auto same = [&parsed](const MethodSpec& m) {
        EXPECT_EQ(m.minArgs(), parsed.minArgs());
        EXPECT_EQ(m.maxArgs(), parsed.maxArgs());
        EXPECT_EQ(m.returnType(), parsed.returnType());
        ASSERT_EQ(m.signatures().size(), parsed.signatures().size());
        for (std::size_t i = 0; i < m.signatures().size(); ++i) {
            EXPECT_EQ(m.signatures()[i].toSignature(), parsed.signatures()[i].toSignature());
            EXPECT_EQ(m.signatures()[i].hidden(), parsed.signatures()[i].hidden());
        }
        EXPECT_EQ(m.enumParams().size(), parsed.enumParams().size());
    };
    same(lazy);
    const MethodSpec copiedAfter = lazy;
    same(copiedBefore);
    same(copiedAfter);
    MethodSpec moved = MethodSpec(lazy);
    same(moved);
    moved = copiedBefore;
    same(moved);
}

// Threads that read a shared declaration first at the same time all get the one kept result.
TEST(MethodSpec, ThreadsRacingTheFirstUseShareOneResult) {
    static const MethodSpec shared(ApiInfo(1), sym(u"m"), MethodModifier::None, text(u"int (int a[, num b])"), {});
    std::vector<const std::vector<MethodSignature>*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &shared.signatures(); });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto* signatures : seen)
        EXPECT_EQ(signatures, &shared.signatures());
    EXPECT_EQ(shared.minArgs(), 1u);
    EXPECT_EQ(shared.maxArgs(), 2u);
}

TEST(MethodSpec, UnspecifiedForm) {
    const MethodSpec any(ApiInfo(1), sym(u"f"), MethodModifier::None, TypeInfo::String(), 1, -1, {});
    EXPECT_EQ(any.minArgs(), 1u);
    EXPECT_EQ(any.maxArgs(), MethodSignature::kUnbounded);
    EXPECT_EQ(any.returnType(), TypeInfo::String());
    const MethodSpec fixed(ApiInfo(1), sym(u"f"), MethodModifier::Constant, TypeInfo::Void(), 0, 2, {});
    EXPECT_EQ(fixed.maxArgs(), 2u);
    EXPECT_TRUE(fixed.isConstant());
}

TEST(MethodSpec, EnumParamsInFirstAppearanceOrder) {
    const MethodSpec m = method({sig(u"int (int a)"), sig(u"int (int a, int b)")});
    const auto params = m.enumParams();
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].first.name(), sym(u"a"));
    EXPECT_EQ(params[1].first.name(), sym(u"b"));
    EXPECT_FALSE(params[0].second);
    EXPECT_FALSE(params[1].second);
}

TEST(MethodSpec, EnumParamsHiddenOnlyWhenEveryOwnerIsHidden) {
    const MethodSpec m = method({sig(u"void (int a, int h) hidden"), sig(u"void (int a)"), sig(u"void (int b) hidden")});
    const auto params = m.enumParams();
    ASSERT_EQ(params.size(), 3u);
    const std::vector<std::pair<std::string, bool>> expected = {{"a", false}, {"h", true}, {"b", true}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(params[i].first.name().str().toUtf8(), expected[i].first);
        EXPECT_EQ(params[i].second, expected[i].second) << expected[i].first;
    }
}

TEST(MethodSpec, ModifierQueries) {
    const struct {
        MethodModifier mod;
        bool constant, array, prototype, element, noLonger;
    } cases[] = {
        {MethodModifier::None, false, false, false, false, false},
        {static_cast<MethodModifier>(0x101), true, true, true, false, false},
        {static_cast<MethodModifier>(0x200), false, true, false, true, false},
        {static_cast<MethodModifier>(0x120001), true, false, false, false, true},
    };
    for (const auto& c : cases) {
        const MethodSpec m = method({sig(u"void ()")}, c.mod);
        EXPECT_EQ(m.modifiers(), c.mod);
        EXPECT_EQ(m.isConstant(), c.constant);
        EXPECT_EQ(m.forArray(), c.array);
        EXPECT_EQ(m.forArrayPrototype(), c.prototype);
        EXPECT_EQ(m.forArrayElement(), c.element);
        EXPECT_EQ(m.isNoLongerEffective(), c.noLonger);
    }
}

TEST(MethodSpec, KeepsParameterCandidates) {
    MethodSpec::ParamCandidates candidates;
    candidates[sym(u"a")] = {CandidateInfo::Immediate(Primitive::Integer(10))};
    const MethodSpec m(ApiInfo(1), sym(u"m"), MethodModifier::None, sig(u"void (int a)"), candidates);
    ASSERT_EQ(m.paramCandidates().count(sym(u"a")), 1u);
    EXPECT_EQ(m.paramCandidates().at(sym(u"a")).size(), 1u);
}

TEST(PropertySpec, ModifierQueries) {
    const struct {
        std::uint32_t mod;
        bool readable, writable, isVolatile, array, prototype, element, noLonger;
    } cases[] = {
        {0x1, true, false, false, false, false, false, false},
        {0x103, true, true, false, true, true, false, false},
        {0x201, true, false, false, true, false, true, false},
        {0x100003, true, true, false, false, false, false, true},
        {0x4, false, false, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        const PropertySpec p = property(static_cast<PropertyModifier>(c.mod));
        EXPECT_EQ(p.isReadable(), c.readable) << c.mod;
        EXPECT_EQ(p.isWritable(), c.writable) << c.mod;
        EXPECT_EQ(p.isVolatile(), c.isVolatile) << c.mod;
        EXPECT_EQ(p.forArray(), c.array) << c.mod;
        EXPECT_EQ(p.forArrayPrototype(), c.prototype) << c.mod;
        EXPECT_EQ(p.forArrayElement(), c.element) << c.mod;
        EXPECT_EQ(p.isNoLongerEffective(), c.noLonger) << c.mod;
    }
    const PropertySpec p = property(PropertyModifier::Readable);
    EXPECT_EQ(p.type(), TypeInfo::Integer());
    EXPECT_FALSE(static_cast<bool>(p.validator()));
    EXPECT_TRUE(p.candidates().empty());
}

TEST(ConstantSpec, EqualityNeedsSameTypeAndValue) {
    const ConstantSpec one(ApiInfo(1), sym(u"ONE"), Primitive::Integer(1));
    EXPECT_EQ(one, ConstantSpec(ApiInfo(1), sym(u"ONE"), Primitive::Integer(1)));
    EXPECT_NE(one, ConstantSpec(ApiInfo(1), sym(u"ONE"), Primitive::Number(1.0)));
    EXPECT_NE(one, ConstantSpec(ApiInfo(1), sym(u"TWO"), Primitive::Integer(1)));
    EXPECT_NE(one, ConstantSpec(ApiInfo(2), sym(u"ONE"), Primitive::Integer(1)));
    const ConstantSpec text(ApiInfo(1), sym(u"T"), string_t(u"x"));
    EXPECT_TRUE(text.value().isString());
    EXPECT_EQ(text, ConstantSpec(ApiInfo(1), sym(u"T"), Primitive::String(string_t(u"x"))));
}

TEST(EnumSpec, EqualityComparesConstantsInOrder) {
    const auto constants = [](bool swapped) {
        std::vector<ConstantSpec> c{ConstantSpec(ApiInfo(1), sym(u"A"), Primitive::Integer(0)),
                                    ConstantSpec(ApiInfo(1), sym(u"B"), Primitive::Integer(1))};
        if (swapped)
            std::swap(c[0], c[1]);
        return c;
    };
    const EnumSpec e(ApiInfo(1), sym(u"E"), EnumType::Enum, constants(false));
    EXPECT_EQ(e, EnumSpec(ApiInfo(1), sym(u"E"), EnumType::Enum, constants(false)));
    EXPECT_NE(e, EnumSpec(ApiInfo(1), sym(u"E"), EnumType::Enum, constants(true)));
    EXPECT_NE(e, EnumSpec(ApiInfo(1), sym(u"E"), EnumType::Flag, constants(false)));
    EXPECT_NE(e, EnumSpec(ApiInfo(1), sym(u"E"), EnumType::Enum, {}));
    EXPECT_EQ(e.constants().size(), 2u);
}

TEST(EventSpec, KeepsNameAndModel) {
    const EventSpec e(ApiInfo(1), sym(u"onClick"), EventModel::Send);
    EXPECT_EQ(e.name(), sym(u"onClick"));
    EXPECT_EQ(e.model(), EventModel::Send);
}

class MemberSpecDeathTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A broken text is found where its method is first used, with the report of a broken
// literal; declaring it costs nothing and ends nothing.
TEST_F(MemberSpecDeathTest, BrokenTextsAreFatalAtFirstUse) {
    const MethodSpec malformed(ApiInfo(1), sym(u"m"), MethodModifier::None, text(u"void (int a])"), {});
    const MethodSpec mixed(ApiInfo(1), sym(u"m"), MethodModifier::None,
                           std::vector<SignatureText>{text(u"void ()"), text(u"int (int a)")}, {});
    EXPECT_EQ(malformed.name(), sym(u"m"));
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            jex::Log::setLogLevel(jex::LogType::Runtime, jex::LogLevel::Fatal);
            (void)malformed.minArgs();
        },
        "invalid signature \n'void \\(int a\\]\\)' @11\n            \\^\n");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            (void)mixed.signatures();
        },
        "assert\\(\\*isVoidFunction == sig\\.returnType\\(\\)\\.isVoid\\(\\)\\) failed\\.");
}

TEST_F(MemberSpecDeathTest, BrokenDeclarationsAreFatal) {
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            method({sig(u"void ()"), sig(u"int (int a)")});
        },
        "assert\\(\\*isVoidFunction == sig\\.returnType\\(\\)\\.isVoid\\(\\)\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            method({sig(u"int (int a)"), sig(u"int (str a)")});
        },
        "assert\\(\\*found->second == param\\) failed \\[different param type \\(mtd='m', name='a', "
        "type='int'<->'str'\\)\\]\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            method({});
        },
        "assert\\(!signatures\\.empty\\(\\)\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            MethodSpec(ApiInfo(1), symbol_t(), MethodModifier::None, sig(u"void ()"), {});
        },
        "assert\\(!name\\.empty\\(\\)\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            method({sig(u"void ()")}, static_cast<MethodModifier>(0x300));
        },
        "assert\\(!\\(flagged\\(mtdMod&MethodModifier::EnableIfArrayPrototype\\) && "
        "flagged\\(mtdMod&MethodModifier::EnableIfArrayElement\\)\\)\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            property(static_cast<PropertyModifier>(0x300));
        },
        "assert\\(!\\(flagged\\(propMod&PropertyModifier::EnableIfArrayPrototype\\) && "
        "flagged\\(propMod&PropertyModifier::EnableIfArrayElement\\)\\)\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            EventSpec(ApiInfo(1), symbol_t(), EventModel::Post);
        },
        "assert\\(!name\\.empty\\(\\)\\) failed\\.");
}
