#include <jexrt/vm/interpreter.h>

namespace jex::vm {

void Interpreter::opCall(const DecodedInstruction& d, bool&) {
    illegalOpCode(d.opc);
}

void Interpreter::opRet(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

} // namespace jex::vm
