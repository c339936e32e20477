#pragma once

// The form in which the interpreter's dispatch loop reads an instruction: what its short road
// needs and nothing more, in 16 bytes, so that a section's hot code fills few cache lines.
// Everything else an instruction's handler reads (names, sites, constants that are not small
// integers, the bytecode itself) lies in the section's decoded instructions, at the same
// index (DecodedInstruction in executable.h).

#include <cstdint>

namespace jex::vm {

// Where an operand of a road lies. Other: a constant that is not a 32-bit integer, or an
// undefined source; no road reads it, its handler does.
enum class OperandSource : std::uint8_t { Stack = 0, Variable = 1, Constant = 2, Other = 3 };

struct RegisterInstruction {
    // Bits of `sources` past the two operand sources.
    static constexpr std::uint8_t kPushesResult = 1 << 4; // neither stored nor dropped

    // The dispatch loop's road (a Road of dispatch_roads.h).
    std::uint8_t road = 0;
    // The compound kind of an operator (ADD, SUB, MUL, MOD) or of an increment (INCR_STO).
    std::uint8_t kind = 0;
    // Bits 0-1 the source of operand 0, bits 2-3 that of operand 1 (OperandSource), and
    // kPushesResult.
    std::uint8_t sources = 0;
    // Where the result goes, as a slot offset among the frame's variables in bytes: the
    // variable that LOAD reads, that STO or INCR_STO writes, or that the STO fused into an
    // operator writes.
    std::uint32_t result = 0;
    // Operand 0 and operand 1: a variable's slot offset in bytes or the integer constant.
    // A jump keeps its relative offset in operand 0.
    std::int32_t operand0 = 0;
    std::int32_t operand1 = 0;

    template <int Index>
    OperandSource source() const noexcept {
        return static_cast<OperandSource>((sources >> (2 * Index)) & 3);
    }
    template <int Index>
    std::int32_t operand() const noexcept {
        return Index == 0 ? operand0 : operand1;
    }
    bool pushesResult() const noexcept { return (sources & kPushesResult) != 0; }
};

static_assert(sizeof(RegisterInstruction) == 16, "a register instruction fills a quarter of a cache line");

} // namespace jex::vm
