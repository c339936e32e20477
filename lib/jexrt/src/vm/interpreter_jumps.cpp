#include <jexrt/vm/interpreter.h>

namespace jex::vm {

void Interpreter::opThrow(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opJump(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opJt(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opJf(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opJnn(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opJesc(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opJsr(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opJret(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opDbgInterrupt(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opDbgVisibleVars(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opDbgBreakablePoint(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opDbgStackMark(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opDbgStackCheck(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opDbgAssert(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

} // namespace jex::vm
