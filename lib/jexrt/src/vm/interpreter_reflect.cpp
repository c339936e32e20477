#include <jexrt/vm/interpreter.h>

namespace jex::vm {

void Interpreter::opReflect(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

void Interpreter::opAddReflT(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

} // namespace jex::vm
