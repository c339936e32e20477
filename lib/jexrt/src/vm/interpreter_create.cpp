#include <jexrt/vm/interpreter.h>

namespace jex::vm {

void Interpreter::opNewFunc(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opNewObj(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opNewArr(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opNewCConst(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opCbObjDefComp(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

} // namespace jex::vm
