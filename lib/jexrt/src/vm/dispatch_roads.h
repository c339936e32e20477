#pragma once

// The roads of the interpreter's dispatch loop: the instructions that it may run inline,
// without their handler, each chosen once per decoded instruction when the unit is made.
// A road only names the short way worth trying; the loop still falls back to the handler
// whenever the operands are not the plain values that the road expects.

#include <jexrt/vm/executable.h>

#include <cstdint>

namespace jex::vm {

// Densely numbered so that the dispatch switch is one table jump.
enum class Road : std::uint8_t {
    Handler, // no short road, or a malformed instruction
    Push,
    Load,
    Sto,    // from a popped value cell
    StoRet,
    Pop,
    Jump,
    Jt,     // on a popped boolean
    Jf,
    Add,
    Sub,
    Mul,
    Mod,
    Lt,
    Lte,
    Gt,
    Gte,
    // A comparison whose boolean the next instruction, a JT or JF, pops at once: the two run
    // as one when the comparison takes its short road.
    LtJump,
    LteJump,
    GtJump,
    GteJump,
    IncrementSto,
    // An operator whose result the next instruction, a STO, pops into a variable: the two run
    // as one when the operator takes its short road and the variable is a plain one.
    AddSto,
    SubSto,
    MulSto,
    ModSto,
    // A GET_ANY or GET_PROP of one name whose pushed answer the next instruction, a CALL,
    // calls: the two run as one when the name site remembers the answer.
    GetCall,
};

// Chooses the road of each instruction of a decoded section.
void chooseRoads(DecodedSection& section);

} // namespace jex::vm
