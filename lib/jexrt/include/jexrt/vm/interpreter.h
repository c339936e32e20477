#pragma once

// Executes the compiled code of one stack frame, one instruction per `interpret` call. The
// execution driver makes one interpreter per run of a frame; a script call runs in a frame
// and interpreter of its own. The interpreter keeps no execution state: counter, stacks,
// variables and result live in the frame.

#include <jexrt/vm/executable.h>
#include <jexrt/vm/stack_frame.h>
#include <jexrt/vm/variable.h>

#include <jexrt/runtime/variant.h>

#include <jexc/jex5/ids.h>
#include <jexc/jex5/instruction.h>

#include <cstddef>
#include <cstdint>

namespace jex {
class ActorContext;
class Engine;
} // namespace jex

namespace jex::vm {

class Interpreter {
public:
    Interpreter(ActorContext& context, StackFrame& frame);

    // Executes the instruction at the frame's counter. False when the engine was aborted,
    // the counter stands past the section's end, or the instruction was RET or HALT.
    bool interpret();

    // Operand 0 or 1 of an instruction as its flag field says: popped from the evaluation
    // stack, read from the frame variable whose id is operand `i`, or copied from the
    // constant whose index is operand `i`. A popped operand 1 is detached to its value.
    Variable loadVariableWithOp0(const compiler::jex5::Instruction& ins, std::size_t i);
    Variable loadVariableWithOp1(const compiler::jex5::Instruction& ins, std::size_t i);
    Variant loadWithOp0(const compiler::jex5::Instruction& ins, std::size_t i) {
        return loadVariableWithOp0(ins, i).detach();
    }
    Variant loadWithOp1(const compiler::jex5::Instruction& ins, std::size_t i) {
        return loadVariableWithOp1(ins, i).detach();
    }

    Variant loadVariable(compiler::jex5::variable_id_t id) const { return frame.loadVariable(id); }
    void setVariable(compiler::jex5::variable_id_t id, Variant&& value) { frame.storeVariable(id, std::move(value)); }
    void setVariable(compiler::jex5::variable_id_t id, const Variant& value) { frame.storeVariable(id, value); }

private:
    // The handlers of the stack and variable instructions.
    void opPush(const DecodedInstruction& d);
    void opPop(const DecodedInstruction& d);
    void opDup(const DecodedInstruction& d);
    void opXchg(const DecodedInstruction& d);
    void opLoad(const DecodedInstruction& d);
    void opSto(const DecodedInstruction& d);
    void opStoRet(const DecodedInstruction& d);

    // Operand 0 of a decoded STO or STO_RET.
    Variant decodedOp0(const DecodedInstruction& d);
    // A constant operand, checked against the constant table.
    const Primitive& constantOperand(const compiler::jex5::Instruction& ins, std::size_t i) const;
    // Property observation, garbage collection and repaint after a mutating instruction.
    void runPostInstructionWork();
    // The broken invariants that carry the frame's text.
    [[noreturn]] void frameInvariantFailed(int line, const char* expr, const char* text) const;

    ActorContext& context;
    Engine* engine;
    StackFrame& frame;
    // The frame's section, decoded; a frame runs one section for its whole life.
    const DecodedInstruction* mCode;
    std::uint32_t mCodeSize;
};

} // namespace jex::vm
