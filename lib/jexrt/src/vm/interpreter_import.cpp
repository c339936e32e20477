// IMPORT: loads another resource into the actor before the next instruction runs.

#include <jexrt/vm/interpreter.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/resource_loader.h>

namespace jex::vm {

void Interpreter::opImport(const DecodedInstruction& d) {
    const compiler::jex5::Instruction& ins = *d.ins;
    // Both operands are texts; anything else is a malformed instruction, not a crash.
    if (ins.size() < 2 || ins.opr(0).type() != Primitive::Type::String || ins.opr(1).type() != Primitive::Type::String)
        illegalOpCode(d.opc);
    const string_t& version = ins.opr(1).getString();
    const QUrl url = context.resourceLoader().resolveUrl(QUrl(ins.opr(0).getString().q_str()));
    if (!engine->isImported(url, version))
        engine->importFromUrl(url, version);
}

} // namespace jex::vm
