// The actor's value region and the evaluation stacks that are windows on it: windows nest and
// close innermost first, cells never move, and a push at the region's end raises the stack
// overflow error without changing the stack.

#include "stack_overflow_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/vm/evaluation_stack.h>
#include <jexrt/vm/value_region.h>

#include <support/fatal_log.h>
#include <support/memory_limit.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

#include <cstddef>
#include <functional>
#include <memory>

namespace jex::test {
namespace {

using vm::EvaluationStack;
using vm::ValueRegion;
using vm::Variable;

long long integerAt(const EvaluationStack& stack, std::size_t i) {
    return const_cast<Variable&>(stack[i]).plainValue()->getPrimitive().toInteger();
}

long long integerAt(Variable& cell) { return cell.plainValue()->getPrimitive().toInteger(); }

void pushIntegers(EvaluationStack& stack, long long first, int count) {
    for (int i = 0; i < count; ++i)
        stack.pushVoid() = Primitive::Integer(first + i);
}

// Each window opens where the one below it ends, whatever that one holds then; closing the
// innermost gives its cells back, so the next window opens in their place. Cells of an outer
// window keep their addresses and values while inner windows come and go.
TEST(ValueRegion, WindowsOpenAtTheTopAndCloseInnermostFirst) {
    ValueRegion region;
    EXPECT_EQ(region.top(), region.base());
    EvaluationStack outer(region);
    outer.open();
    pushIntegers(outer, 10, 3);
    const Variable* held = &outer[0];
    struct Case {
        int innerCells;
        int deeperCells;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {5, 7}, {0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.innerCells);
        EvaluationStack inner(region);
        inner.open();
        EXPECT_EQ(inner.begin(), outer.end());
        pushIntegers(inner, 100, c.innerCells);
        {
            EvaluationStack deeper(region);
            deeper.open();
            EXPECT_EQ(deeper.begin(), inner.end());
            pushIntegers(deeper, 200, c.deeperCells);
            EXPECT_EQ(region.top(), deeper.end());
        }
        EXPECT_EQ(region.top(), inner.end());
        for (int i = 0; i < c.innerCells; ++i)
            EXPECT_EQ(integerAt(inner, static_cast<std::size_t>(i)), 100 + i);
        inner.close();
        EXPECT_FALSE(inner.isOpen());
        EXPECT_EQ(region.top(), outer.end());
    }
    EXPECT_EQ(&outer[0], held);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(integerAt(outer, static_cast<std::size_t>(i)), 10 + i);
    outer.close();
    EXPECT_EQ(region.top(), region.base());
}

// A window may take every cell the region has left, and its cells stay where they are; the
// push past the end raises Script_StackOverFlow and leaves the stack as it was, and popping
// makes room again.
TEST(ValueRegion, APushPastTheEndRaisesTheStackOverflowError) {
    ValueRegion region;
    EvaluationStack below(region);
    below.open();
    pushIntegers(below, 0, 5);
    EvaluationStack stack(region);
    stack.open();
    const std::size_t room = ValueRegion::kCells - 5;
    pushIntegers(stack, 0, static_cast<int>(room));
    const Variable* first = &stack[0];
    ASSERT_EQ(stack.end(), region.limit());
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_TRUE(isStackOverflow([&] { stack.pushVoid(); }));
        EXPECT_TRUE(isStackOverflow([&] { stack.emplace_back(); }));
        EXPECT_TRUE(isStackOverflow([&] { stack.resize(room + 1); }));
        EXPECT_EQ(stack.size(), room);
        EXPECT_EQ(&stack[0], first);
        EXPECT_EQ(integerAt(stack, room - 1), static_cast<long long>(room - 1));
    }
    stack.pop_back();
    stack.pushVoid() = Primitive::Integer(-1);
    EXPECT_EQ(integerAt(stack, room - 1), -1);
    stack.close();
    EXPECT_EQ(region.top(), below.end());
    below.close();
}

// Variables more than the region has cells left take a block of their own: the window opens
// with them all (a window's variables may outnumber the region's cells), its stack in the
// region where the window below ends, and a window opened over arguments takes its parameters
// into the block. Closing gives the region back as before.
TEST(ValueRegion, VariablesBeyondTheRegionsRoomTakeABlockOfTheirOwn) {
    ValueRegion region;
    EvaluationStack big(region);
    const std::size_t many = ValueRegion::kCells + 3;
    big.open(many);
    ASSERT_EQ(big.variableCount(), many);
    EXPECT_EQ(region.top(), region.base());
    big.variables()[many - 1].plainValue()->getPrimitive() = Primitive::Integer(7);
    EXPECT_TRUE(big.variables()[0].plainValue()->isVoid());
    pushIntegers(big, 40, 3);
    EXPECT_EQ(big.begin(), region.base());
    big.pushVoid() = Primitive::Integer(2); // the count cell of a call of two arguments
    struct Case {
        std::size_t parameters;
        std::size_t variables;
        bool apart;
    };
    const Case cases[] = {{2, ValueRegion::kCells, true}, {1, ValueRegion::kCells, true}, {2, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        EvaluationStack callee(region);
        callee.openOver(2, c.parameters, c.variables);
        ASSERT_EQ(callee.variableCount(), c.variables);
        EXPECT_EQ(integerAt(callee.variables()[0]), 41);
        if (c.parameters == 2)
            EXPECT_EQ(integerAt(callee.variables()[1]), 42);
        else
            EXPECT_TRUE(callee.variables()[1].plainValue()->isVoid());
        EXPECT_EQ(big.size(), 1u);
        // The stack of a callee whose variables live apart starts where its arguments were.
        if (c.apart) {
            EXPECT_EQ(callee.begin(), big.end());
        }
        pushIntegers(callee, 0, 2);
        callee.close();
        EXPECT_EQ(region.top(), big.end());
        pushIntegers(big, 41, 2);
        big.pushVoid() = Primitive::Integer(2);
    }
    EXPECT_EQ(integerAt(big.variables()[many - 1]), 7);
    big.destroyVariables();
    EXPECT_EQ(big.variableCount(), 0u);
    big.close();
    EXPECT_EQ(region.top(), region.base());
}

// The process's address space, as the system counts it against `ulimit -v`.
std::size_t addressSpace() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(0).toULongLong() * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// A region costs the address space its stacks reached, not its end: a new one backs its first
// cells alone, and pushes grow it in place (the cells below stay where they are), window after
// window; the stack of a window below, whose end was backed when it opened, goes on past it.
// Back where nothing is open, it gives the address space back. (Before, every region reserved
// its 768 MiB at once.)
TEST(ValueRegion, ItBacksWhatItsStacksReachAndGrowsInPlace) {
    const std::size_t before = addressSpace();
    auto region = std::make_unique<ValueRegion>();
    EXPECT_EQ(static_cast<std::size_t>(region->limit() - region->base()), ValueRegion::kFirstCells);
    EXPECT_LT(addressSpace(), before + (8u << 20));
    EvaluationStack below(*region);
    below.open();
    pushIntegers(below, 0, 5);
    const Variable* const firstBelow = &below[0];
    EvaluationStack stack(*region);
    stack.open(3);
    const int many = 3 * static_cast<int>(ValueRegion::kFirstCells);
    pushIntegers(stack, 100, many);
    EXPECT_GE(static_cast<std::size_t>(region->limit() - region->base()), ValueRegion::kFirstCells * 3);
    EXPECT_EQ(&below[0], firstBelow);
    EXPECT_EQ(stack.begin(), below.end() + 3);
    for (const int i : {0, many / 2, many - 1})
        EXPECT_EQ(integerAt(stack, static_cast<std::size_t>(i)), 100 + i);
    EXPECT_LT(addressSpace(), before + (64u << 20));
    stack.close();
    // The window below goes on past the end it saw when it opened.
    pushIntegers(below, 5, many);
    EXPECT_EQ(integerAt(below, static_cast<std::size_t>(many + 4)), many + 4);
    below.close();
    region->releaseUnused();
    EXPECT_EQ(static_cast<std::size_t>(region->limit() - region->base()), ValueRegion::kFirstCells);
    region.reset();
    EXPECT_LT(addressSpace(), before + (8u << 20));
}

// Under an address-space limit a region starts, and its stack grows as far as the limit lets
// it; the push past that raises the stack overflow error that a script may catch, and leaves the
// stack as it was. (Before, the region could not even be made: std::bad_alloc.)
TEST(ValueRegion, UnderAnAddressSpaceLimitItGrowsAsFarAsTheLimitAndThenOverflows) {
    std::size_t pushed = 0;
    bool overflowed = false;
    {
        const MemoryLimit limit(64u << 20);
        ASSERT_TRUE(limit.applied());
        ValueRegion region;
        EvaluationStack stack(region);
        stack.open();
        overflowed = isStackOverflow([&] {
            for (; pushed < ValueRegion::kCells; ++pushed)
                stack.pushVoid() = Primitive::Integer(static_cast<long long>(pushed));
        });
        EXPECT_EQ(stack.size(), pushed);
        if (pushed > 0) {
            EXPECT_EQ(integerAt(stack, pushed - 1), static_cast<long long>(pushed - 1));
        }
        stack.close();
    }
    EXPECT_TRUE(overflowed);
    // Most of the 64 MiB went to the cells.
    EXPECT_GT(pushed * sizeof(Variable), std::size_t(16) << 20) << pushed;
    EXPECT_LT(pushed, ValueRegion::kCells);
}

// Frames nest: a window that closes while one above it is open is a broken invariant.
TEST(ValueRegionDeathTest, ClosingAWindowBelowAnOpenOneIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            ValueRegion region;
            EvaluationStack outer(region);
            outer.open();
            EvaluationStack inner(region);
            inner.open();
            outer.close();
        },
        "mRegion.mInnermost == this");
}

} // namespace
} // namespace jex::test
