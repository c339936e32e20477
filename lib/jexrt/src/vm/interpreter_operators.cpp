#include <jexrt/vm/interpreter.h>

namespace jex::vm {

void Interpreter::opBox(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opUnbox(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opExpand(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opAdd(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opSub(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opMul(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opDiv(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opMod(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opNeg(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opEq(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opNeq(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opLt(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opLte(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opGt(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opGte(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opEqS(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opNeqS(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opAnd(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opOr(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opNot(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opStreamL(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opStreamR(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opIsof(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

} // namespace jex::vm
