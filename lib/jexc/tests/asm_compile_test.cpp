#include "asm_support.h"

#include "support/fatal_log.h"

#include <jexc/common/compiler_errors.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace jex::test;
using jex::Primitive;
using jex::compiler::common::SourceLocation;
using jex::compiler::common::SourceRange;
using jex5::jump_label_t;
using jex5::LabelType;
using jex5::OpCode;
using SectionType = jex5::Bytecode::SectionType;
namespace Compiler = jex::exceptions::Compiler;

QStringList codeTexts(const jex5::Bytecode::CodeSection& code) {
    QStringList out;
    for (const auto& in : code.instructions)
        out << instText(in);
    return out;
}

// 30 comment lines "#a": line n begins at offset 3 * (n - 1).
QString commentLines() {
    QString text;
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("#a\n");
    return text;
}
SourceLocation lineAt(int line, int col = 1) { return SourceLocation(3 * (line - 1) + col - 1); }

class CompileTest : public ::testing::Test {
protected:
    CompileTest() : f(commentLines()) {}

    // A function section filled by `fill`, compiled with the unit's main section.
    const jex5::Bytecode::CodeSection& compileSection(const std::function<void(assemble::Assembler&)>& fill,
                                                      bool isConst = false,
                                                      SourceRange range = SourceRange(lineAt(1), lineAt(20))) {
        auto& sec = f.asmCtx().new_section(SectionType::Function, range, u"f", isConst, jex5::TypeInfo(), f.resolver());
        {
            assemble::Assembler as(f.asmCtx(), sec);
            fill(as);
        }
        mUnit = f.asmCtx().compile();
        return mUnit->codes.at(sec.id().id());
    }

    AsmFixture f;
    jex5::bytecode_ptr_t mUnit;
};

TEST_F(CompileTest, LabelsBecomeRelativeOffsets) {
    const auto S = jump_label_t::issue(LabelType::ForFirst);
    const auto A = jump_label_t::issue(LabelType::IfTrue);
    const auto B = jump_label_t::issue(LabelType::IfFalse);
    const auto C = jump_label_t::issue(LabelType::IfEnd);
    const auto E = jump_label_t::issue(LabelType::Break);
    const auto& code = compileSection([&](assemble::Assembler& as) {
        as.emitLabel(S);
        as.emitJump(A); // 0
        as.emitLabel(A);
        as.emitIL(OpCode::NOP); // 1
        as.emitJt(B);           // 2
        as.emitIL(OpCode::NOP); // 3
        as.emitLabel(B);
        as.emitLabel(C);
        as.emitJump(C); // 4
        as.emitJump(S); // 5
        assemble::ControlScope scope;
        scope.stackDepth = 2;
        scope.thisDepth = 3;
        as.emitJesc(E, scope); // 6
        as.emitSwitch({A, B}, E); // 7
        as.emitJret();            // 8
        as.emitLabel(E);          // stands for the count, 9
    });
    EXPECT_EQ(codeTexts(code), (QStringList{"JUMP 0", "NOP", "JT 1, -", "NOP", "JUMP -1", "JUMP -6", "JESC 2, 2, 3",
                                            "SWITCH 1, -7, -4", "JRET"}));
}

TEST_F(CompileTest, LabelErrorsNameTheLabelKind) {
    const auto L = jump_label_t::issue(LabelType::Case);
    try {
        compileSection([&](assemble::Assembler& as) {
            as.emitLabel(L);
            as.setPosition(lineAt(4, 2));
            as.emitLabel(L);
        });
        FAIL() << "a label placed twice";
    } catch (const jex::jex_exception& e) {
        EXPECT_TRUE(Compiler::is_InternalError_DuplecatedLabel(e));
        EXPECT_TRUE(e.message().q_str().contains(QStringLiteral("case"))) << e.message().q_str().toStdString();
        EXPECT_TRUE(e.message().q_str().contains(QStringLiteral("4, 2"))) << e.message().q_str().toStdString();
    }
}

TEST_F(CompileTest, LabelsPlacedAgainstTheirIssueOrderResolve) {
    // Placed last to first, each before a NOP; then a jump to each from the end.
    std::vector<jump_label_t> labels;
    for (int i = 0; i < 12; ++i)
        labels.push_back(jump_label_t::issue(LabelType::Case));
    const auto& code = compileSection([&](assemble::Assembler& as) {
        for (std::size_t i = labels.size(); i-- > 0;) {
            as.emitLabel(labels[i]);
            as.emitIL(OpCode::NOP);
        }
        for (const jump_label_t& lbl : labels)
            as.emitJump(lbl);
    });
    QStringList expected;
    for (int i = 0; i < 12; ++i)
        expected << QStringLiteral("NOP");
    // Label i stands before NOP 11 - i; the jump to it is instruction 12 + i.
    for (int i = 0; i < 12; ++i)
        expected << QStringLiteral("JUMP %1").arg((11 - i) - (12 + i) - 1);
    EXPECT_EQ(codeTexts(code), expected);
}

TEST_F(CompileTest, OfTwoLabelsPlacedTwiceTheFirstRepeatInTheSectionIsReported) {
    const auto early = jump_label_t::issue(LabelType::Case);
    const auto late = jump_label_t::issue(LabelType::Break);
    try {
        compileSection([&](assemble::Assembler& as) {
            as.emitLabel(late);
            as.emitLabel(early);
            as.setPosition(lineAt(3, 2));
            as.emitLabel(late);
            as.setPosition(lineAt(5, 2));
            as.emitLabel(early);
        });
        FAIL() << "labels placed twice";
    } catch (const jex::jex_exception& e) {
        EXPECT_TRUE(Compiler::is_InternalError_DuplecatedLabel(e));
        EXPECT_TRUE(e.message().q_str().contains(QStringLiteral("break"))) << e.message().q_str().toStdString();
        EXPECT_TRUE(e.message().q_str().contains(QStringLiteral("3, 2"))) << e.message().q_str().toStdString();
    }
}

TEST_F(CompileTest, JumpToAnUnplacedLabelIsAnError) {
    const auto L = jump_label_t::issue(LabelType::ShortCircuitEnd);
    try {
        compileSection([&](assemble::Assembler& as) { as.emitJnn(L); });
        FAIL() << "a jump to nowhere";
    } catch (const jex::jex_exception& e) {
        EXPECT_TRUE(Compiler::is_InternalError_UnknownLabel(e));
        EXPECT_TRUE(e.message().q_str().contains(QStringLiteral("short-circuit-end")));
    }
}

TEST_F(CompileTest, TryScopeWithoutLabelsReportsTheBeginFirst) {
    try {
        compileSection([&](assemble::Assembler& as) { as.createTryScope(); });
        FAIL() << "a try scope without labels";
    } catch (const jex::jex_exception& e) {
        EXPECT_TRUE(Compiler::is_InternalError_UnknownLabel(e));
        EXPECT_TRUE(e.message().q_str().contains(QStringLiteral("try-begin")));
        EXPECT_FALSE(e.message().q_str().contains(QStringLiteral("try-end")));
    }
}

TEST_F(CompileTest, TryScopesBecomeFramesInCreationOrder) {
    const jex5::variable_id_t var(0);
    const auto& code = compileSection([&](assemble::Assembler& as) {
        auto& outer = as.createTryScope();
        auto& inner = as.createTryScope();
        assemble::TryScope::CatchEntry all;
        all.catchBeginLabel = jump_label_t::issue(LabelType::CatchBegin);
        all.varId = var;
        all.stackDepth = 1;
        all.thisDepth = 2;
        assemble::TryScope::CatchEntry three;
        three.catchBeginLabel = jump_label_t::issue(LabelType::CatchBegin);
        three.varId = var;
        for (int i = 1; i <= 3; ++i)
            three.exceptions.emplace_back(jex::namespace_t::fromString(jex::string_t(u"Cat")), i, 0);
        as.emitLabel(outer.tryBeginLabel);
        as.emitIL(OpCode::NOP); // 0
        as.emitLabel(inner.tryBeginLabel);
        as.emitIL(OpCode::NOP); // 1
        as.emitLabel(inner.tryEndLabel);
        as.emitLabel(outer.tryEndLabel);
        as.emitLabel(all.catchBeginLabel);
        as.emitIL(OpCode::NOP); // 2
        as.emitLabel(three.catchBeginLabel);
        as.emitIL(OpCode::NOP); // 3
        outer.catches.push_back(all);
        inner.catches.push_back(three);
    });
    ASSERT_EQ(code.tryFrames.size(), 2u);
    const auto& outer = code.tryFrames[0];
    EXPECT_EQ(outer.tryBegin, 0u);
    EXPECT_EQ(outer.tryEnd, 2u);
    ASSERT_EQ(outer.catches.size(), 1u);
    EXPECT_TRUE(outer.catches[0].info.category().empty()) << "matches every exception";
    EXPECT_EQ(outer.catches[0].catchBegin, 2u);
    EXPECT_EQ(outer.catches[0].stackDepth, 1u);
    EXPECT_EQ(outer.catches[0].thisDepth, 2u);
    const auto& inner = code.tryFrames[1];
    EXPECT_EQ(inner.tryBegin, 1u);
    EXPECT_EQ(inner.tryEnd, 2u);
    ASSERT_EQ(inner.catches.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(inner.catches[i].catchBegin, 3u);
        EXPECT_EQ(inner.catches[i].info.code(), i + 1);
        EXPECT_EQ(inner.catches[i].expVarId, var);
    }
}

TEST_F(CompileTest, BreakablePointsCoverTheSectionLinesWithoutGaps) {
    f.asmCtx().setBreakPointEnabled(true);
    const jex5::visible_variable_set_id_t set(0);
    const auto& code = compileSection([&](assemble::Assembler& as) {
        as.emitBreakPoint(SourceRange(lineAt(3), lineAt(3, 2)), set);
        as.emitIL(OpCode::NOP);
        as.addBreakPointLevel();
        as.emitBreakPoint(SourceRange(lineAt(7), lineAt(9, 2)), set);
        as.subBreakPointLevel();
        as.emitBreakPoint(SourceRange(lineAt(8), lineAt(8, 2)), set);
    });
    ASSERT_EQ(code.breakablePoints.size(), 3u);
    const std::pair<std::int64_t, std::int64_t> hits[] = {{1, 4}, {4, 8}, {8, 21}};
    const std::uint32_t pcs[] = {1, 4, 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(code.breakablePoints[i].hitLines, hits[i]) << i;
        EXPECT_EQ(code.breakablePoints[i].pc, pcs[i]) << i;
    }
    EXPECT_EQ(code.breakablePoints[1].line, 7);
    EXPECT_EQ(code.breakablePoints[1].level, 1);
    EXPECT_EQ(code.breakablePoints[1].range, SourceRange(lineAt(7), lineAt(9, 2)));
    EXPECT_EQ(codeTexts(code), (QStringList{"_D_VV 0", "_D_BP 0", "NOP", "_D_VV 0", "_D_BP 1", "_D_VV 0", "_D_BP 2"}));
}

// A statement whose range holds the next point (an if around its body) keeps its first line:
// the body's lines before that point go to the point, not to the statement above them.
TEST_F(CompileTest, AStatementHoldingTheNextPointCoversItsFirstLineOnly) {
    f.asmCtx().setBreakPointEnabled(true);
    const jex5::visible_variable_set_id_t set(0);
    const auto& code = compileSection([&](assemble::Assembler& as) {
        as.emitBreakPoint(SourceRange(lineAt(3), lineAt(9, 2)), set);
        as.emitIL(OpCode::NOP);
        as.emitBreakPoint(SourceRange(lineAt(7), lineAt(7, 2)), set);
    });
    ASSERT_EQ(code.breakablePoints.size(), 2u);
    EXPECT_EQ(code.breakablePoints[0].hitLines, (std::pair<std::int64_t, std::int64_t>(1, 4)));
    EXPECT_EQ(code.breakablePoints[1].hitLines, (std::pair<std::int64_t, std::int64_t>(4, 21)));
}

TEST_F(CompileTest, SingleBreakablePointCoversTheWholeSection) {
    f.asmCtx().setBreakPointEnabled(true);
    const auto& code = compileSection(
        [&](assemble::Assembler& as) {
            as.emitBreakPoint(SourceRange(lineAt(5), lineAt(5, 2)), jex5::visible_variable_set_id_t(0));
        },
        false, SourceRange(lineAt(2), lineAt(10)));
    ASSERT_EQ(code.breakablePoints.size(), 1u);
    EXPECT_EQ(code.breakablePoints[0].hitLines, (std::pair<std::int64_t, std::int64_t>(2, 11)));
}

TEST_F(CompileTest, PureSections) {
    struct Case {
        const char* name;
        std::function<void(assemble::Assembler&)> body;
        bool isConst;
        bool pure;
    };
    const Case cases[] = {
        {"empty", [](assemble::Assembler&) {}, false, true},
        {"arithmetic",
         [](assemble::Assembler& as) {
             as.emitPush(Primitive::Integer(1));
             as.emitLoad(jex5::variable_id_t(0));
             as.emitIL(OpCode::ADD);
         },
         false, true},
        {"call", [](assemble::Assembler& as) { as.emitCall(0); }, false, false},
        {"set", [](assemble::Assembler& as) { as.emitSet(); }, false, false},
        {"constant section", [](assemble::Assembler& as) { as.emitCall(0); }, true, true},
    };
    for (const Case& c : cases) {
        AsmFixture fresh(commentLines());
        auto& sec =
            fresh.asmCtx().new_section(SectionType::Function, SourceRange(), u"f", c.isConst, jex5::TypeInfo(),
                                       fresh.resolver());
        {
            assemble::Assembler as(fresh.asmCtx(), sec);
            c.body(as);
        }
        const auto unit = fresh.asmCtx().compile();
        EXPECT_EQ(unit->codes.at(sec.id().id()).pure, c.pure) << c.name;
    }
}

TEST_F(CompileTest, UnitTakesOverTheContextTables) {
    f.asmCtx().setResourceId(jex::string_t(u"res:1"));
    f.asmCtx().setEncrypted(true);
    f.asmCtx().new_class().name = jex::qname_t::fromStringLiteral(u"A", 1);
    const auto& code = compileSection([&](assemble::Assembler& as) {
        as.emitPush(Primitive::String(jex::string_t(u"text")));
        as.emitGetAny(jex::symbol_t::fromString(jex::string_t(u"sym")));
    });
    EXPECT_EQ(code.name, jex::string_t(u"f @1, 1"));
    EXPECT_EQ(code.type, SectionType::Function);
    EXPECT_EQ(mUnit->src.resourceId, jex::string_t(u"res:1"));
    EXPECT_TRUE(mUnit->encrypted);
    ASSERT_EQ(mUnit->classes.size(), 1u);
    EXPECT_TRUE(f.asmCtx().classSections().empty());
    EXPECT_TRUE(f.asmCtx().consts().empty());
    EXPECT_TRUE(mUnit->src.constants[0].isVoid());
    EXPECT_NE(std::find(mUnit->src.constants.begin(), mUnit->src.constants.end(),
                        Primitive::String(jex::string_t(u"text"))),
              mUnit->src.constants.end());
    EXPECT_EQ(mUnit->codes.size(), f.asmCtx().sections().size());
    EXPECT_TRUE(f.asmCtx().sections()[1]->insts().empty()) << "instructions are moved out";
    EXPECT_TRUE(mUnit->codes[0].name.q_str().startsWith(QStringLiteral("main @")));
}

TEST_F(CompileTest, MalformedGeneratedCodeIsABrokenInvariant) {
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            compileSection([&](assemble::Assembler& as) {
                auto& scope = as.createTryScope();
                as.emitLabel(scope.tryEndLabel);
                as.emitIL(OpCode::NOP);
                as.emitLabel(scope.tryBeginLabel);
            });
        },
        "tf.tryBegin <= tf.tryEnd");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            compileSection([&](assemble::Assembler& as) {
                as.emitIL(OpCode::SWITCH, jex5::Instruction::operands_t{Primitive::Integer(1), Primitive::Integer(0),
                                                                        Primitive::Integer(2)});
            });
        },
        "size\\(\\) % 2 == 0");
}

} // namespace
