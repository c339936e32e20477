#include "asm_support.h"

#include "support/fatal_log.h"

#include <gtest/gtest.h>

namespace {

using namespace jex::test;
using jex::Primitive;
using jex::compiler::common::SourceLocation;
using jex::compiler::common::SourceRange;
using SectionType = jex5::Bytecode::SectionType;

TEST(AsmContext, FreshContextHoldsVoidAsConstantZeroAndAnEmptyMainSlot) {
    AsmFixture f;
    auto& ctx = f.asmCtx();
    ASSERT_EQ(ctx.consts().size(), 1u);
    EXPECT_TRUE(ctx.consts()[0].isVoid());
    EXPECT_EQ(ctx.regConst(Primitive::Void()).id(), 0);
    EXPECT_EQ(ctx.consts().size(), 1u);
    ASSERT_EQ(ctx.sections().size(), 1u);
    EXPECT_EQ(ctx.sections()[0], nullptr);
    EXPECT_EQ(ctx.optimizeLevel(), assemble::OptimizeLevel::None);
    EXPECT_FALSE(ctx.isBreakPointEnabled());
    EXPECT_FALSE(ctx.isCheckStackEnabled());
    EXPECT_FALSE(ctx.isEncrypted());
    EXPECT_TRUE(ctx.resourceId().empty());
    EXPECT_EQ(ctx.assembleMode(), assemble::AssembleMode::Normal);
}

TEST(AsmContext, SettersStoreTheirValues) {
    AsmFixture f(QStringLiteral("1;"), assemble::AssembleMode::Eval);
    auto& ctx = f.asmCtx();
    ctx.setOptimizeLevel(assemble::OptimizeLevel::Full);
    ctx.setBreakPointEnabled(true);
    ctx.setCheckStackEnabled(true);
    ctx.setEncrypted(true);
    ctx.setResourceId(jex::string_t(u"res/a"));
    EXPECT_EQ(ctx.assembleMode(), assemble::AssembleMode::Eval);
    EXPECT_EQ(ctx.optimizeLevel(), assemble::OptimizeLevel::Full);
    EXPECT_TRUE(ctx.isBreakPointEnabled());
    EXPECT_TRUE(ctx.isCheckStackEnabled());
    EXPECT_TRUE(ctx.isEncrypted());
    EXPECT_EQ(ctx.resourceId(), jex::string_t(u"res/a"));
    EXPECT_EQ(&ctx.astCtx(), &f.script().context());
}

TEST(AsmContext, ConstantsAreSharedOnlyBetweenValuesOfTheSameType) {
    AsmFixture f;
    auto& ctx = f.asmCtx();
    struct Case {
        Primitive value;
        long long id;
    };
    const Case cases[] = {
        {Primitive::Integer(1), 1},
        {Primitive::Number(1.0), 2},
        {Primitive::Integer(1), 1},
        {Primitive::String(jex::string_t(u"a")), 3},
        {Primitive::String(jex::string_t(u"a")), 3},
        {Primitive::Null(), 4},
        {Primitive::Boolean(true), 5},
        {Primitive::Integer(0), 6},
        {Primitive::Void(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ctx.regConst(c.value).id(), c.id) << c.value.toHRString().q_str().toStdString();
    ASSERT_EQ(ctx.consts().size(), 7u);
    EXPECT_EQ(ctx.consts()[2].type(), Primitive::Type::Number);
}

TEST(AsmContext, MainSectionTakesSlotZeroEvenWhenCreatedLast) {
    AsmFixture f;
    auto& ctx = f.asmCtx();
    auto& fn = f.newSection(SectionType::Function);
    auto& lambda = f.newSection(SectionType::Lambda);
    auto& main = f.newSection(SectionType::Main);
    EXPECT_EQ(fn.id().id(), 1u);
    EXPECT_EQ(lambda.id().id(), 2u);
    EXPECT_EQ(main.id().id(), 0u);
    ASSERT_EQ(ctx.sections().size(), 3u);
    EXPECT_EQ(ctx.sections()[0].get(), &main);
    EXPECT_EQ(ctx.sections()[1].get(), &fn);
    EXPECT_EQ(&fn.asmCtx(), &ctx);
    EXPECT_TRUE(main.insts().empty());
    EXPECT_TRUE(main.tryScopeList().empty());
}

TEST(AsmContextDeathTest, SecondMainSectionIsABrokenInvariant) {
    AsmFixture f;
    f.newSection(SectionType::Main);
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            f.newSection(SectionType::Main);
        },
        "mSections\\[0\\] == nullptr");
}

TEST(AsmContextDeathTest, SectionWithoutResolverIsABrokenInvariant) {
    AsmFixture f;
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            f.asmCtx().new_section(SectionType::Lambda, SourceRange(), u"x", false, jex5::TypeInfo(), nullptr);
        },
        "mVariableResolver != nullptr");
}

TEST(AsmContext, CaptionIsNameWithLineAndColumnOfTheRangeBegin) {
    QString text;
    for (int i = 0; i < 11; ++i)
        text += QStringLiteral("\n");
    text += QStringLiteral("    x = 1;\n");
    AsmFixture f(text);
    const SourceLocation line12col5(11 + 4);
    auto& mtd = f.newSection(SectionType::Method, u"mtd'Form1::onLoad'", SourceRange(line12col5, line12col5));
    EXPECT_EQ(mtd.caption(), jex::string_t(u"mtd'Form1::onLoad' @12, 5"));
    EXPECT_EQ(mtd.type(), SectionType::Method);
    EXPECT_EQ(mtd.range().begin(), line12col5);
}

TEST(AsmContext, SectionsFromTheTreeAreNamedAfterTheirDeclarations) {
    AsmFixture f(QStringLiteral("namespace n { class Form1 {\n"
                                "  const K = 2;\n"
                                "  property p { get { return 1; } set(x) { } }\n"
                                "  function onLoad() { }\n"
                                "} }\n"
                                "function g() { }\n"));
    auto& script = f.script();
    ASSERT_EQ(script.statements().size(), 2u);
    const auto* nsStmt = dynamic_cast<const ast::NamespaceDeclStmt*>(script.statements()[0]);
    ASSERT_NE(nsStmt, nullptr);
    const ast::NamespaceDecl& ns = *nsStmt->decl;
    const ast::ClassDecl& cls = *ns.classes[0];
    auto& ctx = f.asmCtx();

    EXPECT_EQ(ctx.new_section(*script.context().rootNode()->section).caption(), jex::string_t(u"main @1, 1"));
    EXPECT_EQ(ctx.new_section(*cls.section).caption().q_str().section(u' ', 0, 0), QStringLiteral("class'Form1'"));
    EXPECT_EQ(ctx.new_section(*cls.methods[0]->section).caption(), jex::string_t(u"mtd'Form1::onLoad' @4, 21"));
    EXPECT_EQ(ctx.new_section(*cls.properties[0]->getter).caption().q_str().section(u' ', 0, 0),
              QStringLiteral("getter'Form1::p'"));
    EXPECT_EQ(ctx.new_section(*cls.properties[0]->setter).caption().q_str().section(u' ', 0, 0),
              QStringLiteral("setter'Form1::p'"));
    EXPECT_EQ(ctx.new_section(*cls.constants[0]->section).caption().q_str().section(u' ', 0, 0),
              QStringLiteral("const'Form1.K'"));
    EXPECT_EQ(ctx.new_section(*ns.section).caption().q_str().section(u' ', 0, 0), QStringLiteral("ns'::n'"));
}

TEST(AsmContext, FindPropertyInfoSearchesTheFirstClassOfThatName) {
    AsmFixture f;
    auto& ctx = f.asmCtx();
    auto prop = [](const char16_t* name) {
        jex5::Bytecode::PropertyInfo info;
        info.name = jex::symbol_t::fromString(jex::string_t(name));
        return info;
    };
    auto& a = ctx.new_class();
    a.name = jex::qname_t::fromStringLiteral(u"n::A", 4);
    a.properties = {prop(u"x")};
    auto& b = ctx.new_class();
    b.name = jex::qname_t::fromStringLiteral(u"n::B", 4);
    b.properties = {prop(u"p"), prop(u"q"), prop(u"Third"), prop(u"third")};

    const jex5::qname_id_t bName({jex::symbol_t::fromString(jex::string_t(u"n")),
                                  jex::symbol_t::fromString(jex::string_t(u"B"))},
                                 false);
    auto [info, cls, pos] = ctx.findPropertyInfo(bName, jex::symbol_t::fromString(jex::string_t(u"THIRD")));
    EXPECT_EQ(info, &b.properties[2]);
    EXPECT_EQ(cls, 1u);
    EXPECT_EQ(pos, 2u);

    const jex5::qname_id_t missing({jex::symbol_t::fromString(jex::string_t(u"C"))}, true);
    EXPECT_EQ(ctx.findPropertyInfo(missing, jex::symbol_t::fromString(jex::string_t(u"p"))),
              std::make_tuple(nullptr, std::size_t(0), std::size_t(0)));
    EXPECT_EQ(ctx.findPropertyInfo(bName, jex::symbol_t::fromString(jex::string_t(u"none"))),
              std::make_tuple(nullptr, std::size_t(0), std::size_t(0)));
}

TEST(AsmContext, NewNamespaceReportsItsIdAndSectionsStayPut) {
    AsmFixture f;
    auto& ctx = f.asmCtx();
    jex5::ns_section_id_t id;
    auto& first = ctx.new_namespace(&id);
    EXPECT_EQ(id.id(), 0u);
    ctx.new_namespace(nullptr);
    auto& third = ctx.new_namespace(&id);
    EXPECT_EQ(id.id(), 2u);
    EXPECT_EQ(&first, ctx.namespaceSections()[0].get());
    EXPECT_EQ(&third, ctx.namespaceSections()[2].get());
    EXPECT_EQ(ctx.new_class().classType, jex5::Bytecode::ClassType::Normal);
    EXPECT_EQ(ctx.classSections().size(), 1u);
}

TEST(AsmContext, SetTryScopeListTakesOverAndEmptiesItsArgument) {
    AsmFixture f;
    auto& sec = f.newSection(SectionType::Function);
    assemble::try_scope_list_t list;
    list.emplace_back();
    list.emplace_back();
    const auto firstBegin = list.front().tryBeginLabel;
    sec.setTryScopeList(std::move(list));
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(sec.tryScopeList().size(), 2u);
    EXPECT_EQ(sec.tryScopeList().front().tryBeginLabel, firstBegin);

    assemble::try_scope_list_t other;
    other.emplace_back();
    sec.setTryScopeList(std::move(other));
    EXPECT_EQ(sec.tryScopeList().size(), 1u) << "the previous scopes are replaced";
}

} // namespace
