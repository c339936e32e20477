#include <jexrt/vm/interpreter.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/vm/executable.h>
#include <jexrt/vm/stack_frame.h>

#include <jex/types/assert.h>

#include <QByteArray>

// The using-declarations hand their names, decoded once with the unit, to the class manager.

namespace jex::vm {

namespace {
// A using-declaration that names nothing is a defect of the compiled unit.
void requireOperands(const NamePath& path, const StackFrame& frame, int line) {
    if (path.size() > 0)
        return;
    const QByteArray text = frame.toString(true).q_str().toUtf8();
    assertion_failed(__FILE__, line, "path.size() > 0", text.constData());
}
} // namespace

void Interpreter::opUsingNS(const DecodedInstruction& d) {
    // Without operands the declaration opens the namespace the code runs in.
    const namespace_t& ns = d.path->symbols.empty() ? mFrame->ns() : d.path->ns;
    context.classManager().addUsingNamespace(ns);
}

void Interpreter::opUsingCls(const DecodedInstruction& d) {
    context.classManager().addUsingClass(d.path->qname, (*d.path)[0]);
}

void Interpreter::opUsingFunc(const DecodedInstruction& d) {
    const NamePath& path = *d.path;
    requireOperands(path, *mFrame, __LINE__);
    context.classManager().addUsingFunction(path.qname, path[path.size() - 1]);
}

void Interpreter::opUsingConst(const DecodedInstruction& d) {
    // The last operand names nothing the declaration uses.
    requireOperands(*d.path, *mFrame, __LINE__);
    context.classManager().addUsingNamespaceConstants(d.path->ns, ClassManager::ConstantType::Both);
}

} // namespace jex::vm
