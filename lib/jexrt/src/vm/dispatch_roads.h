#pragma once

// The roads of the interpreter's dispatch loop: the instructions that it may run inline,
// without their handler, each chosen once per decoded instruction when the unit is made.
// A road only names the short way worth trying; the loop still falls back to the handler
// whenever the operands are not the plain values that the road expects.

#include <jexrt/vm/executable.h>

#include <cstddef>
#include <cstdint>

namespace jex::vm {

// An operator or comparison has a road for operands from any source, then one for each of
// the common sources of its right and left operand (its Shape), in this order: the operand
// sources are then known where the road is compiled, not read per instruction.
#define JEX_SHAPED_ROADS(X, Name) X(Name) X(Name##StackStack) X(Name##ConstantStack) X(Name##ConstantVariable) X(Name##VariableVariable)

// A load, a product, the operator Outer and a last operator of each kind with a constant,
// each by the product's operand sources (ConstantVariable, VariableVariable).
#define JEX_CHAIN_ROAD_PAIR(X, Outer, Last)                                                                        \
    X(LoadMul##Outer##Last##StoConstantVariable) X(LoadMul##Outer##Last##StoVariableVariable)
#define JEX_CHAIN_ROADS(X, Outer)                                                                                  \
    JEX_CHAIN_ROAD_PAIR(X, Outer, Add)                                                                             \
    JEX_CHAIN_ROAD_PAIR(X, Outer, Sub) JEX_CHAIN_ROAD_PAIR(X, Outer, Mul) JEX_CHAIN_ROAD_PAIR(X, Outer, Mod)

// The operand sources (right, left) with roads of their own, as offsets from the road for
// any sources.
enum class Shape : std::uint8_t {
    Any,
    StackStack,
    ConstantStack,
    ConstantVariable,
    VariableVariable,
};

// Every road, in the order of their numbers, each given to X: the enumeration below, and the
// dispatch loops' tables of where each road's code starts (dispatch_cases.h).
#define JEX_ROADS(X)                                                                                               \
    X(Handler) /* no short road, or a malformed instruction */                                                     \
    X(Push)    /* of a 32-bit integer */                                                                           \
    X(PushConstant) /* of any other constant: its handler, called at once */                                       \
    X(Load)                                                                                                        \
    X(LoadLoad) /* a LOAD whose next instruction is a plain LOAD too: the window loop runs the two as one */      \
    X(Sto) /* from a popped value cell */                                                                          \
    X(StoVariable) /* of a variable's value: the window loop's, whose typed variables take objects of their class */ \
    X(StoRet)                                                                                                      \
    X(Ret) /* ends the run, so it may be the section's last instruction; of a result from elsewhere */            \
    X(RetStack) /* of the popped result, a variable or a small integer constant: roads the window loop runs */    \
    X(RetVariable)                                                                                                 \
    X(RetConstant)                                                                                                 \
    X(Pop)                                                                                                         \
    X(Jump) /* to a target inside the section, as are those of the conditional jumps */                           \
    X(Jt)   /* on a popped boolean */                                                                              \
    X(Jf)                                                                                                          \
    JEX_SHAPED_ROADS(X, Add)                                                                                       \
    JEX_SHAPED_ROADS(X, Sub)                                                                                       \
    JEX_SHAPED_ROADS(X, Mul)                                                                                       \
    JEX_SHAPED_ROADS(X, Mod)                                                                                       \
    JEX_SHAPED_ROADS(X, Lt)                                                                                        \
    JEX_SHAPED_ROADS(X, Lte)                                                                                       \
    JEX_SHAPED_ROADS(X, Gt)                                                                                        \
    JEX_SHAPED_ROADS(X, Gte)                                                                                       \
    /* A comparison whose boolean the next instruction, a JT or JF, pops at once: the two run */                  \
    /* as one when the comparison takes its short road. Each jumps when its own test holds, so */                 \
    /* a comparison followed by a JF takes the road of the complement test (LT, JF: GteJump), */                  \
    /* and the comparison's register form holds the jump's offset as its result. */                               \
    JEX_SHAPED_ROADS(X, LtJump)                                                                                    \
    JEX_SHAPED_ROADS(X, LteJump)                                                                                   \
    JEX_SHAPED_ROADS(X, GtJump)                                                                                    \
    JEX_SHAPED_ROADS(X, GteJump)                                                                                   \
    X(IncrementSto)                                                                                                \
    /* An operator whose result the next instruction, a STO, pops into a variable: the two run */                 \
    /* as one when the operator takes its short road and the variable is a plain one. */                          \
    JEX_SHAPED_ROADS(X, AddSto)                                                                                    \
    JEX_SHAPED_ROADS(X, SubSto)                                                                                    \
    JEX_SHAPED_ROADS(X, MulSto)                                                                                    \
    JEX_SHAPED_ROADS(X, ModSto)                                                                                    \
    /* An operator whose result the next instruction, a RET, returns: the window loop runs the */                 \
    /* two as one when the operator takes its short road, the result never pushed; the frame's */                 \
    /* loop runs the operator by itself. */                                                                        \
    JEX_SHAPED_ROADS(X, AddRet)                                                                                    \
    JEX_SHAPED_ROADS(X, SubRet)                                                                                    \
    JEX_SHAPED_ROADS(X, MulRet)                                                                                    \
    JEX_SHAPED_ROADS(X, ModRet)                                                                                    \
    /* A GET_ANY or GET_PROP of one name whose pushed answer the next instruction, a CALL, */                      \
    /* calls: the two run as one when the name site remembers the answer. */                                      \
    X(GetCall)                                                                                                     \
    /* A PUSH of the argument count that such a CALL reads, the GetCall after it: calls in a */                   \
    /* window take the count from the instruction and push none; elsewhere a plain PUSH. */                        \
    X(PushCount)                                                                                                   \
    /* A LOAD whose value is the left operand of the operator after next, whose right operand */                  \
    /* the next operator makes from constants and variables ("a + b * c"): the three run as one */               \
    /* when all the values are plain integers, as a plain LOAD otherwise. */                                       \
    X(LoadOperate)                                                                                                 \
    X(LoadOperateConstantVariable) /* by the next operator's operand sources, as the shaped roads */              \
    X(LoadOperateVariableVariable)                                                                                 \
    /* The same three followed by an operator on their result and a variable or constant, whose */                \
    /* result the STO after it pops into a variable ("s = (s + i * 3) % m"): the five run as one */              \
    /* when all the values are plain integers and the variable is a plain one, as a plain LOAD */                 \
    /* otherwise. */                                                                                               \
    X(LoadOperateSto)                                                                                              \
    X(LoadOperateStoConstantVariable)                                                                              \
    X(LoadOperateStoVariableVariable)                                                                              \
    /* The likely forms of those five, with every operator known where the road is compiled: */                   \
    /* a product of a variable and a variable or constant (the next operator, by its operand */                   \
    /* sources as the shaped roads), added to or taken from the loaded value, then any operator */                \
    /* with a small constant ("s = (s + i * 3) % 1000003"); chainRoad gives the order. */                          \
    JEX_CHAIN_ROADS(X, Add)                                                                                        \
    JEX_CHAIN_ROADS(X, Sub)                                                                                        \
    /* A JUMP to an increment of the IncrementSto road (a counting loop's step): the two run as */                \
    /* one when the increment takes its short road. */                                                             \
    X(JumpIncrement)                                                                                               \
    /* A SUBSC whose element cell the next two instructions, an XCHG and a SET that drops its */                  \
    /* result, write with the value beneath it ("a[i] = v"): the three run as one. */                              \
    X(SubscStore)                                                                                                  \
    /* A GET_ANY or GET_PROP of a path of names ("form.list.append") whose answer the next */                      \
    /* instruction, a CALL, calls: the two run as one when the path's name sites remember */                      \
    /* every answer and the last is a native method; each by its handler otherwise, and */                       \
    /* always in a window. */                                                                                      \
    X(PathCall)

// Densely numbered so that the dispatch is one table jump.
#define JEX_ROAD_ENUMERATOR(Name) Name,
enum class Road : std::uint8_t { JEX_ROADS(JEX_ROAD_ENUMERATOR) };
#undef JEX_ROAD_ENUMERATOR

// The kind of a GetCall's register form whose name is a GET_ANY's, looked up on the target of
// the code that calls; a GET_PROP's is 0, its operand 0 the object's source as the decoded
// instruction has it.
constexpr std::uint8_t kGetAnyCall = 1;

// Where the CALL of a GetCall delivers its result, kept in the kind of the CALL's register
// form (which never runs by itself), its `result` the receiving variable's slot offset for
// Stored: so that the window loop's return reads one byte of the instruction. Other: look at
// the decoded CALL, as for a CALL that is its section's last instruction, whose frame ends
// with it.
enum class CallResult : std::uint8_t { Other = 0, Pushed, Dropped, Stored };

// The register form of each instruction of a decoded section of `variables` variables: its
// road, and its operands as slot offsets and small constants.
void chooseRoads(const DecodedSection& section, RegisterSection& out, std::size_t variables);

} // namespace jex::vm
