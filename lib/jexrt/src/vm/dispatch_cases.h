#pragma once

// The short roads of the dispatch loops (dispatch_roads.h) that both loops run alike: the
// interpreter's own, over a frame (interpreter.cpp), and the one of calls in a window
// (interpreter_window.cpp). A loop that includes this names its state as both do: `stack`,
// `vars`, `code`, `ip`, `d`, `framePc`, `compat`, the tests `below`, `atMost`, `above` and
// `atLeast`, and `JEX_AFTER_STEP`, what a step whose post-instruction work waits runs (so does a
// backward jump when the abort or the shell's repaint waits). A road that does not take its
// instruction leaves the switch (`break`) with nothing done, for the loop to run it another way.
// Both loops ask alike whether post-instruction work waits.

#include "dispatch_roads.h"
#include "fast_operands.h"

#include <jexrt/vm/interpreter.h>

#include <jexrt/runtime/reference_manager.h>

namespace jex::vm {

// Property observation, garbage collection and repaint: inline, as all three are mostly idle.
// The first two wait behind the actor's safe-point flag, which both raise when they may have
// work; the repaint request of the shell's timer, the IDE's pause or stop and the abort share
// the actor's slow-road byte. The flag and the byte lie in different objects, so they are two loads, but one branch.
[[gnu::always_inline]] inline bool Interpreter::postInstructionWorkWaits() const noexcept {
    // As integers, so that both loads are made and or-ed: a logical or would be a second branch.
    return __builtin_expect(int(mReferences.safePointWorkWaits()) |
                                int(mSlowRoad.any(SlowRoad::kRepaint | SlowRoad::kDebugger | SlowRoad::kStops)),
                            0) != 0;
}

} // namespace jex::vm

// Where each road's code starts. Under GCC and Clang it is a label as well as a case, and a loop
// dispatches by a table of the labels' addresses in the roads' order (JEX_ROAD_TABLE,
// JEX_DISPATCH): an indirect jump after every instruction's own code, without the switch's range
// test and its jump back to the loop's head. A loop names every road with JEX_CASE, the shared
// cases' roads here and its own.
#if defined(__GNUC__)
#define JEX_CASE(Name)                                                                                         \
    case Road::Name:                                                                                           \
    road##Name:
#define JEX_ROAD_ADDRESS(Name) &&road##Name,
#define JEX_ROAD_TABLE static const void* const kRoadCode[] = {JEX_ROADS(JEX_ROAD_ADDRESS)}
#define JEX_DISPATCH(d) goto* kRoadCode[(d).road]
#else
#define JEX_CASE(Name) case Road::Name:
#define JEX_ROAD_TABLE
#define JEX_DISPATCH(d)
#endif

// The roads of an operator or comparison, one for each operand shape (dispatch_roads.h):
// `Body` is given the sources of the right and the left operand, then `argument`.
#define JEX_SHAPED_CASES(Name, Body, argument)                                                                   \
    JEX_CASE(Name)                                                                                           \
        Body(Source::Any, Source::Any, argument);                                                              \
    JEX_CASE(Name##StackStack)                                                                               \
        Body(Source::Stack, Source::Stack, argument);                                                          \
    JEX_CASE(Name##ConstantStack)                                                                            \
        Body(Source::Constant, Source::Stack, argument);                                                       \
    JEX_CASE(Name##ConstantVariable)                                                                         \
        Body(Source::Constant, Source::Variable, argument);                                                    \
    JEX_CASE(Name##VariableVariable)                                                                         \
        Body(Source::Variable, Source::Variable, argument);

// Each body leaves the switch for the handler when its operands are not plain integers.
#define JEX_ARITHMETIC(Right, Left, kind)                                                                      \
    if (!integerArithmeticInPlace<Right, Left>(stack, vars, d, kind))                                          \
        break;                                                                                                 \
    continue
#define JEX_ARITHMETIC_TO_VARIABLE(Right, Left, kind)                                                          \
    if (!arithmeticToVariable<Right, Left>(stack, vars, d, kind, ip))                                          \
        break;                                                                                                 \
    continue
#define JEX_COMPARISON(Right, Left, test)                                                                      \
    if (compat || !compareIntegers<Right, Left>(stack, vars, d, test))                                        \
        break;                                                                                                 \
    continue
// The jump taken with a comparison may go backwards.
#define JEX_COMPARISON_AND_JUMP(Right, Left, test)                                                             \
    if (compat || !compareIntegersAndJump<Right, Left>(stack, vars, d, ip, test))                             \
        break;                                                                                                 \
    if (ip <= &d && stopsOrRepaints())                                                                         \
        JEX_AFTER_STEP;                                                                                        \
    continue

// A plain LOAD when the three instructions do not take their short road together: never the
// road of another operand shape, which would read the operands from the wrong sources.
#define JEX_LOAD_AND_OPERATE(Right, Left)                                                                      \
    if (loadAndOperate<Right, Left>(stack, vars, d.result, ip[0], ip[1])) {                                   \
        ip += 2;                                                                                               \
        continue;                                                                                              \
    }                                                                                                          \
    goto plainLoad

// JT or JF on a popped boolean, `sense` the condition that jumps.
#define JEX_JUMP_ON_BOOLEAN(sense)                                                                             \
    {                                                                                                          \
        bool condition = false;                                                                                \
        if (!popPlainBoolean(stack, condition))                                                                \
            break;                                                                                             \
        if (condition == (sense)) {                                                                            \
            ip += d.operand0;                                                                                  \
            if (d.operand0 < 0 && stopsOrRepaints())                                                           \
                JEX_AFTER_STEP;                                                                                \
        }                                                                                                      \
        continue;                                                                                              \
    }

// A plain LOAD when the five instructions do not take their short road together.
#define JEX_LOAD_OPERATE_AND_STORE(Right, Left)                                                                \
    if (loadOperateAndStore<Right, Left>(stack, vars, d.result, ip[0], ip[1], ip[2])) {                        \
        ip += 4;                                                                                               \
        continue;                                                                                              \
    }                                                                                                          \
    goto plainLoad

// The five as one on the chain roads: Outer and Last the kinds of the third and fifth
// instructions, the second a product and the fifth's right operand a constant.
#define JEX_CHAIN_CASE(Outer, Last, outerKind, lastKind, Right, Left)                                          \
    JEX_CASE(LoadMul##Outer##Last##Sto##Right##Left)                                                         \
        if (loadOperateAndStore<Source::Right, Source::Left, kCompoundMultiply, outerKind, lastKind,           \
                                Source::Constant>(stack, vars, d.result, ip[0], ip[1], ip[2])) {               \
            ip += 4;                                                                                           \
            continue;                                                                                          \
        }                                                                                                      \
        goto plainLoad;
#define JEX_CHAIN_CASE_PAIR(Outer, Last, outerKind, lastKind)                                                  \
    JEX_CHAIN_CASE(Outer, Last, outerKind, lastKind, Constant, Variable)                                       \
    JEX_CHAIN_CASE(Outer, Last, outerKind, lastKind, Variable, Variable)
#define JEX_CHAIN_CASES(Outer, outerKind)                                                                      \
    JEX_CHAIN_CASE_PAIR(Outer, Add, outerKind, kCompoundAdd)                                                   \
    JEX_CHAIN_CASE_PAIR(Outer, Sub, outerKind, kCompoundSubtract)                                              \
    JEX_CHAIN_CASE_PAIR(Outer, Mul, outerKind, kCompoundMultiply)                                              \
    JEX_CHAIN_CASE_PAIR(Outer, Mod, outerKind, kCompoundRemainder)

// Two LOADs as one: two integers pushed as one step; anything else, or too little room for
// both, leaves the first LOAD to run by itself (the plain LOAD of JEX_SHORT_ROAD_CASES). Apart
// from the shared cases, so that each loop places it where its own code keeps its registers.
#define JEX_LOAD_TWO_CASE                                                                                      \
    JEX_CASE(LoadLoad) {                                                                                       \
        const Variant* const first = slotValue(slotAt(vars, d.result));                                        \
        const Variant* const second = slotValue(slotAt(vars, static_cast<std::uint32_t>(d.operand1)));         \
        if (!first || !second || !first->isInteger() || !second->isInteger() || !fitsCells(stack, 2))          \
            goto plainLoad;                                                                                    \
        pushFittingIntegers(stack, first->testedPrimitive().getInteger(),                                      \
                            second->testedPrimitive().getInteger());                                           \
        ++ip;                                                                                                  \
        continue;                                                                                              \
    }

// The counter past the instruction that `ip` has just passed.
#define JEX_NEXT static_cast<std::uint32_t>(ip - code)

// The roads of integers and plain values, loads, stores, pops, jumps inside the section and
// counters' steps; a step whose post-instruction work waits runs `JEX_AFTER_STEP`, as the loop
// defines it.
#define JEX_SHORT_ROAD_CASES                                                                                  \
JEX_CASE(Push)                                                                                              \
    pushInteger(stack, d.operand0);                                                                           \
    continue;                                                                                                 \
/* The loaded value, then the next operator's result, then the outer operator's: nothing */                   \
/* is pushed in between, and nothing can run script code. */                                                  \
JEX_CASE(LoadOperateSto)                                                                                    \
    JEX_LOAD_OPERATE_AND_STORE(Source::Any, Source::Any);                                                     \
JEX_CASE(LoadOperateStoConstantVariable)                                                                    \
    JEX_LOAD_OPERATE_AND_STORE(Source::Constant, Source::Variable);                                           \
JEX_CASE(LoadOperateStoVariableVariable)                                                                    \
    JEX_LOAD_OPERATE_AND_STORE(Source::Variable, Source::Variable);                                           \
JEX_CHAIN_CASES(Add, kCompoundAdd)                                                                            \
JEX_CHAIN_CASES(Sub, kCompoundSubtract)                                                                       \
JEX_CASE(LoadOperate)                                                                                       \
    JEX_LOAD_AND_OPERATE(Source::Any, Source::Any);                                                           \
JEX_CASE(LoadOperateConstantVariable)                                                                       \
    JEX_LOAD_AND_OPERATE(Source::Constant, Source::Variable);                                                 \
JEX_CASE(LoadOperateVariableVariable)                                                                       \
    JEX_LOAD_AND_OPERATE(Source::Variable, Source::Variable);                                                 \
JEX_CASE(Load)                                                                                              \
plainLoad: {                                                                                                  \
    const Variable& slot = slotAt(vars, d.result);                                                            \
    if (const Variant* value = slotValue(slot); value && value->isInteger()) {                                \
        pushInteger(stack, value->testedPrimitive().getInteger());                                            \
    } else if (!pushedReference(stack, slot)) {                                                               \
        *framePc = JEX_NEXT;                                                                                  \
        stack.emplace_back(StackFrame::loadSlot(slot));                                                       \
    }                                                                                                         \
    continue;                                                                                                 \
}                                                                                                             \
JEX_CASE(Sto)                                                                                               \
    *framePc = JEX_NEXT;                                                                                      \
    if (!storeInPlace(stack, vars, d))                                                                        \
        break;                                                                                                \
    continue;                                                                                                 \
JEX_CASE(Pop)                                                                                               \
    *framePc = JEX_NEXT;                                                                                      \
    if (stack.empty())                                                                                        \
        break;                                                                                                \
    stack.pop_back();                                                                                         \
    continue;                                                                                                 \
/* Jumps whose targets lie in the section (dispatch_roads.cpp): the abort and the shell's */                \
/* repaint are looked at on those that go backwards. */                                                       \
JEX_CASE(Jump)                                                                                              \
    ip += d.operand0;                                                                                         \
    if (d.operand0 < 0 && stopsOrRepaints())                                                                  \
        JEX_AFTER_STEP;                                                                                       \
    continue;                                                                                                 \
/* Apart, so that the loop keeps no road beyond the dispatch's own table jump. */                             \
JEX_CASE(Jt)                                                                                                \
    JEX_JUMP_ON_BOOLEAN(true);                                                                                \
JEX_CASE(Jf)                                                                                                \
    JEX_JUMP_ON_BOOLEAN(false);                                                                               \
JEX_SHAPED_CASES(Add, JEX_ARITHMETIC, kCompoundAdd)                                                           \
JEX_SHAPED_CASES(Sub, JEX_ARITHMETIC, kCompoundSubtract)                                                      \
JEX_SHAPED_CASES(Mul, JEX_ARITHMETIC, kCompoundMultiply)                                                      \
JEX_SHAPED_CASES(Mod, JEX_ARITHMETIC, kCompoundRemainder)                                                     \
JEX_SHAPED_CASES(AddSto, JEX_ARITHMETIC_TO_VARIABLE, kCompoundAdd)                                            \
JEX_SHAPED_CASES(SubSto, JEX_ARITHMETIC_TO_VARIABLE, kCompoundSubtract)                                       \
JEX_SHAPED_CASES(MulSto, JEX_ARITHMETIC_TO_VARIABLE, kCompoundMultiply)                                       \
JEX_SHAPED_CASES(ModSto, JEX_ARITHMETIC_TO_VARIABLE, kCompoundRemainder)                                      \
JEX_SHAPED_CASES(Lt, JEX_COMPARISON, below)                                                                   \
JEX_SHAPED_CASES(Lte, JEX_COMPARISON, atMost)                                                                 \
JEX_SHAPED_CASES(Gt, JEX_COMPARISON, above)                                                                   \
JEX_SHAPED_CASES(Gte, JEX_COMPARISON, atLeast)                                                                \
JEX_SHAPED_CASES(LtJump, JEX_COMPARISON_AND_JUMP, below)                                                      \
JEX_SHAPED_CASES(LteJump, JEX_COMPARISON_AND_JUMP, atMost)                                                    \
JEX_SHAPED_CASES(GtJump, JEX_COMPARISON_AND_JUMP, above)                                                      \
JEX_SHAPED_CASES(GteJump, JEX_COMPARISON_AND_JUMP, atLeast)                                                   \
JEX_CASE(JumpIncrement) {                                                                                   \
    /* The step lands past the increment; an increment that cannot take its short road */                     \
    /* is left to run by itself after the jump. */                                                            \
    const RegisterInstruction& step = ip[d.operand0];                                                         \
    if (!incrementInPlace(stack, vars, step)) {                                                               \
        ip += d.operand0;                                                                                     \
        if (d.operand0 < 0 && stopsOrRepaints())                                                              \
            JEX_AFTER_STEP;                                                                                   \
        continue;                                                                                             \
    }                                                                                                         \
    ip += d.operand0 + 1;                                                                                     \
    if (postInstructionWorkWaits())                                                                           \
        JEX_AFTER_STEP;                                                                                       \
    continue;                                                                                                 \
}                                                                                                             \
JEX_CASE(IncrementSto)                                                                                      \
    if (!incrementInPlace(stack, vars, d))                                                                    \
        break;                                                                                                \
    if (postInstructionWorkWaits())                                                                           \
        JEX_AFTER_STEP;                                                                                       \
    continue;
