#include <jexrt/vm/interpreter.h>

namespace jex::vm {

void Interpreter::opUsingNS(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opUsingCls(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opUsingFunc(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opUsingConst(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

} // namespace jex::vm
