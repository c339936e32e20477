#include <jexrt/vm/interpreter.h>

namespace jex::vm {

void Interpreter::opImport(const DecodedInstruction& d) {
    illegalOpCode(d.opc);
}

} // namespace jex::vm
