// The instructions that create values at run time: functions, objects of a class, arrays of
// objects, objects of custom literals, and the call-back that ends an object definition; and
// how a declared value is hung under the current target.

#include <jexrt/vm/interpreter.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/object_manager.h>

#include <jex/logging/log.h>

#include <QTextStream>

#include <utility>

namespace jex::vm {

namespace {

using compiler::jex5::Bytecode;
using compiler::jex5::Instruction;
using compiler::jex5::OpFlags;
using compiler::jex5::symbol_id_t;

const symbol_t& functionName() { return symbol_t::fromStringLiteral(u"<function>", 10); }
const symbol_t& allowIndirectMode() { return symbol_t::fromStringLiteral(u"allow_indirect", 14); }
const symbol_t& definitionCompleteName() { return symbol_t::fromStringLiteral(u"_onDefinitionComplete", 21); }

bool declared(const DecodedInstruction& d) { return (d.flags & OpFlags::SpecialDeclared) != OpFlags::None; }
bool attached(const DecodedInstruction& d) { return (d.flags & OpFlags::SpecialStore) != OpFlags::None; }

const symbol_t& symbolOperand(const StackFrame& frame, const Instruction& ins, std::size_t i) {
    return frame.src().symbols[symbol_id_t(static_cast<std::uint32_t>(ins.opr(i).getInteger()))];
}

// Whether the new mode permits classes that may only be instantiated indirectly; an unknown
// mode is logged and permits nothing.
bool allowsIndirect(const StackFrame& frame, const symbol_t& mode) {
    if (mode.empty())
        return false;
    if (mode == allowIndirectMode())
        return true;
    Log::d(LogType::Runtime, [&](QTextStream& s) {
        s << "Engine : unknown new mode '" << mode.str().q_str() << "' @" << frame.toString(false).q_str();
    });
    return false;
}

// A declaration made by the script's login main section is a direct node of the root, one
// made by a class body a direct node of the class.
void markDirectNode(const StackFrame& frame, IJEXObject& object) {
    if (frame.mode == StackFrame::Mode::Login)
        object._addRootDirectNodeFlag();
    if (frame.code().type == Bytecode::SectionType::Class)
        object._addClassDirectNodeFlag();
}

} // namespace

void Interpreter::appendToThis(const symbol_t& name, const Reference::Local<IJEXObject>& object) {
    const StackFrame::ObjectRef target = mFrame->targetStack.empty() ? StackFrame::ObjectRef() : mFrame->targetStack.back();
    if (mFrame->mode == StackFrame::Mode::Import && mFrame->targetStack.size() == 1 &&
        target.handleId() == context.rootObjectId()) {
        context.objectManager().registerPermanentReference(PermanentReferenceType::GlobalObject,
                                                           qname_t::fromSymbols({name}), object);
        return;
    }
    if (!target)
        throw exceptions::SYS::ObjectAccess_ObjectsCannotBeCreatedInTheCurrentScope();
    target->appendChild(object, name, Handle::Id());
}

void Interpreter::opNewFunc(const DecodedInstruction& d) {
    const Instruction& ins = *d.ins;
    const auto sectionId = compiler::jex5::code_section_id_t(static_cast<std::uint32_t>(ins.opr(1).getInteger()));
    const auto count = static_cast<std::size_t>(ins.opr(2).getInteger());
    // The body must be a section of the unit that captures exactly what the instruction hands it.
    const auto& sections = mFrame->executable()->bytecode->codes;
    if (ins.opr(1).getInteger() < 0 || static_cast<unsigned long long>(ins.opr(1).getInteger()) >= sections.size() ||
        sections[sectionId.id()].captured_num != count)
        illegalOpCode(d.opc);
    EvaluationStack& stack = mFrame->calcStack;
    if (!(stack.size() >= count))
        frameInvariantFailed(__LINE__, "calcStack.size() >= capturedNum", nullptr);

    Reference::Local<IJEXObject> function;
    if (count > 0) {
        // The captured values in the order in which they were pushed.
        std::vector<Variant> captures;
        captures.reserve(count);
        const auto first = stack.end() - static_cast<std::ptrdiff_t>(count);
        for (auto it = first; it != stack.end(); ++it)
            captures.push_back(it->detach());
        stack.erase(first, stack.end());
        function = Reference::Local<objects::builtin::CapturableFunctionObject>::make(
            context, functionName(), mFrame->executable(), sectionId, mFrame->ns(), std::move(captures));
    } else {
        function = Reference::Local<objects::builtin::SimpleFunctionObject>::make(
            context, functionName(), mFrame->executable(), sectionId, mFrame->ns());
    }
    if (!function)
        frameInvariantFailed(__LINE__, "funcRef", nullptr);
    if (declared(d))
        markDirectNode(*mFrame, *function);
    if (attached(d))
        appendToThis(symbolOperand(*mFrame, ins, 0), function);
    deliverResult(d, Variable(Variant(std::move(function))));
}

void Interpreter::opNewObj(const DecodedInstruction& d) {
    const Instruction& ins = *d.ins;
    const symbol_t& name = symbolOperand(*mFrame, ins, 0);
    const Class& cls = mFrame->getClassFromOperand(d.site, ins.opr(1).getBinary());
    const symbol_t& subType = symbolOperand(*mFrame, ins, 2);
    const bool allowIndirect = allowsIndirect(*mFrame, symbolOperand(*mFrame, ins, 3));
    std::vector<Variant> arguments;
    popArgs(static_cast<std::size_t>(ins.opr(4).getInteger()), arguments);

    Reference::Local<IJEXObject> object;
    if (attached(d) && context.isCompatMode() && !name.empty()) {
        // The older order: allocated and named, appended, and only then constructed. An
        // unnamed object takes the normal order and leaves the refusal to the target.
        object = cls.instantiationAndAppend_compat_norvaneV(
            std::move(arguments), name, subType, allowIndirect,
            [this](const symbol_t& childName, const Reference::Local<IJEXObject>& child) {
                appendToThis(childName, child);
            });
    } else {
        object = cls.instantiation(std::move(arguments), name, subType, allowIndirect);
        if (attached(d))
            appendToThis(name, object);
    }
    if (declared(d))
        markDirectNode(*mFrame, *object);
    deliverResult(d, Variable(Variant(std::move(object))));
}

void Interpreter::opNewArr(const DecodedInstruction& d) {
    const Instruction& ins = *d.ins;
    const symbol_t& name = symbolOperand(*mFrame, ins, 0);
    const Class& cls = mFrame->getClassFromOperand(d.site, ins.opr(1).getBinary());
    const symbol_t& subType = symbolOperand(*mFrame, ins, 2);
    const bool allowIndirect = allowsIndirect(*mFrame, symbolOperand(*mFrame, ins, 3));

    const long long count = mFrame->popValue().toInteger();
    if (count < 0)
        throw exceptions::SYS::ArrayAccess_IllegalArraySize();
    Reference::Local<IJEXObject> holder =
        cls.instantiationArray(static_cast<std::uint64_t>(count), subType, allowIndirect);
    if (declared(d))
        markDirectNode(*mFrame, *holder);
    if (attached(d))
        appendToThis(name, holder);
    deliverResult(d, Variable(Variant(std::move(holder))));
}

void Interpreter::opNewCConst(const DecodedInstruction& d) {
    const Instruction& ins = *d.ins;
    const symbol_t& parserName = symbolOperand(*mFrame, ins, 0);
    const ClassManager::CustomParser parser = context.classManager().findCustomParser(parserName);
    if (!parser)
        throw exceptions::SYS::ConstantAccess_UnknownCustomConstant(parserName);
    const auto optionCount = static_cast<std::size_t>(ins.opr(2).getInteger());
    std::vector<string_t> options;
    options.reserve(optionCount);
    for (std::size_t i = 0; i < optionCount; ++i)
        options.push_back(ins.opr(3 + i).getString());
    mFrame->push(Variant(parser(context, ins.opr(1).getString(), options)));
}

void Interpreter::opCbObjDefComp(const DecodedInstruction&) {
    const StackFrame::ObjectRef target = mFrame->targetStack.empty() ? StackFrame::ObjectRef() : mFrame->targetStack.back();
    // A definition completed without a living target has nobody to tell.
    if (!target)
        return;
    const auto invocable = engine->findInvocable(target, definitionCompleteName(), -1);
    if (invocable.first.valid())
        invocable.first.invoke(std::vector<Variant>(), true);
}

} // namespace jex::vm
