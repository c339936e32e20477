#include <jexrt/vm/interpreter.h>

namespace jex::vm {

void Interpreter::opPrepSrc(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opPrepNS(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opPrepProp(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opGetThis(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opGetRoot(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opGetParent(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opGetSuper(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opGetNS(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opGetAny(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opGetProp(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opGetDConst(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opGetEConst(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opPushThis(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opPopThis(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

} // namespace jex::vm
