#include "asm_support.h"
#include "jex5_script.h"

#include <jexc/jex5/asm/context.h>
#include <jexc/jex5/instruction.h>
#include <jexc/jex5/operand_pool.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace {

using jex::Primitive;
using jex::string_t;
using jex::compiler::common::SourceLocation;
using jex::compiler::jex5::Instruction;
using jex::compiler::jex5::OpCode;
using jex::compiler::jex5::OperandPool;
using jex::compiler::jex5::OpFlags;

Primitive text(int i) { return Primitive::String(string_t(QStringLiteral("operand %1").arg(i))); }

TEST(OperandPool, RunsNeverOverlapAndStayWhereTheyAre) {
    // Small runs across several blocks, and runs larger than any block between them.
    const std::vector<std::size_t> sizes = {1, 2, 3, 1, 40, 9000, 2, 70, 1, 20000, 3, 500, 1};
    OperandPool pool;
    std::vector<Primitive*> runs;
    int next = 0;
    for (int round = 0; round < 20; ++round) {
        for (std::size_t size : sizes) {
            Primitive* run = pool.take(size);
            for (std::size_t i = 0; i < size; ++i)
                new (run + i) Primitive(Primitive::Integer(next++));
            runs.push_back(run);
        }
    }
    int expected = 0;
    std::size_t r = 0;
    for (int round = 0; round < 20; ++round) {
        for (std::size_t size : sizes) {
            for (std::size_t i = 0; i < size; ++i) {
                ASSERT_EQ(runs[r][i].getInteger(), expected++);
                runs[r][i].~Primitive();
            }
            ++r;
        }
    }
}

TEST(OperandPool, AMovedOverPoolKeepsItsOwnBlocksAlive) {
    OperandPool target;
    Instruction placed(target, OpCode::STO, OpFlags::None, SourceLocation(3), text(1), text(2));
    OperandPool other;
    Instruction taken(other, OpCode::PUSH, OpFlags::None, SourceLocation(4), text(3));
    target = std::move(other);
    // Both instructions live on in the target's blocks; new runs come after them.
    Instruction fresh(target, OpCode::PUSH, OpFlags::None, SourceLocation(5), text(4));
    EXPECT_EQ(placed.opr(1), text(2));
    EXPECT_EQ(taken.opr(0), text(3));
    EXPECT_EQ(fresh.opr(0), text(4));
    Instruction later(other, OpCode::PUSH, OpFlags::None, SourceLocation(6), text(5));
    EXPECT_EQ(later.opr(0), text(5));
}

TEST(Instruction, PlacedInAPoolItsCopiesAndEditsOwnTheirOperands) {
    auto pool = std::make_unique<OperandPool>();
    Instruction placed(*pool, OpCode::SWITCH, OpFlags::None, SourceLocation(7),
                       Instruction::operands_t{text(1), text(2), text(3)});
    Instruction copy = placed;
    Instruction edited(*pool, OpCode::STO, OpFlags::None, SourceLocation(8), text(4), text(5));
    edited.append(text(6));
    edited.remove(0);
    Instruction assigned = Instruction::make(OpCode::NOP, SourceLocation());
    assigned = copy;
    {
        const Instruction moved = std::move(placed);
        EXPECT_EQ(placed.size(), 0u);
        EXPECT_EQ(moved.opr(1), text(2));
    }
    // The pool goes now: the copies and the edited instruction no longer lie in it.
    pool.reset();
    for (const Instruction* in : {static_cast<const Instruction*>(&copy), static_cast<const Instruction*>(&assigned)}) {
        ASSERT_EQ(in->size(), 3u);
        EXPECT_EQ(in->opr(0), text(1));
        EXPECT_EQ(in->opr(2), text(3));
        EXPECT_EQ(in->position(), SourceLocation(7));
    }
    ASSERT_EQ(edited.size(), 2u);
    EXPECT_EQ(edited.opr(0), text(5));
    EXPECT_EQ(edited.opr(1), text(6));
}

// The fixed-length forms code generation writes take one pool run each, right after the one
// before: no block of their own. A move over a placed instruction puts the other's in its place.
TEST(Instruction, TheFixedFormsLieInThePoolRunAfterRun) {
    OperandPool pool;
    Instruction jump(pool, OpCode::JESC, OpFlags::None, SourceLocation(2),
                     {text(1), Primitive::Integer(2), Primitive::Integer(3), text(4)});
    Instruction push(pool, OpCode::PUSH, OpFlags::None, SourceLocation(3), text(5));
    Instruction none(pool, OpCode::NOP, OpFlags::None, SourceLocation(4), {});
    ASSERT_EQ(jump.size(), 4u);
    EXPECT_EQ(&push.opr(0), &jump.opr(0) + 4);
    EXPECT_EQ(jump.opr(0), text(1));
    EXPECT_EQ(jump.opr(2), Primitive::Integer(3));
    EXPECT_EQ(jump.opr(3), text(4));
    EXPECT_EQ(none.size(), 0u);

    Instruction moved = std::move(jump);
    EXPECT_EQ(jump.size(), 0u);
    moved = std::move(push);
    EXPECT_EQ(push.size(), 0u);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.opc(), OpCode::PUSH);
    EXPECT_EQ(moved.opr(0), text(5));
    EXPECT_EQ(moved.position(), SourceLocation(3));
}

// The unit takes over the operands of its code: it outlives the contexts that compiled it.
TEST(OperandPool, ACompiledUnitOutlivesItsContexts) {
    jex::compiler::jex5::bytecode_ptr_t unit;
    QStringList whileCompiling;
    {
        jex::test::Script script(QStringLiteral("function f(a, b) { var s = \"x\" + a; if (a > b) return s; "
                                                "switch (b) { case 1: return 2; case 3: return 4; } return f(b, a); }\n"
                                                "print(f(1, 2));\n"));
        ASSERT_TRUE(script.parse());
        jex::compiler::jex5::assemble::Context ctx(script.context(), jex::compiler::jex5::assemble::AssembleMode::Normal);
        ctx.setOptimizeLevel(jex::compiler::jex5::assemble::OptimizeLevel::Full);
        unit = ctx.compile();
        for (const auto& code : unit->codes)
            for (const Instruction& in : code.instructions)
                whileCompiling << jex::test::instText(in);
    }
    QStringList after;
    for (const auto& code : unit->codes)
        for (const Instruction& in : code.instructions)
            after << jex::test::instText(in);
    EXPECT_GT(after.size(), 10);
    EXPECT_EQ(after, whileCompiling);
}

} // namespace
