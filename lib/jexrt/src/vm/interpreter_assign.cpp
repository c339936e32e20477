#include <jexrt/vm/interpreter.h>

namespace jex::vm {

void Interpreter::opSubsc(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opCompoundSto(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opCompoundSet(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opIncrementSto(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opIncrementSet(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opSet(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opSwitch(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

} // namespace jex::vm
