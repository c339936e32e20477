#pragma once

// A property's getter or setter that does nothing but read or write the property's own
// variable (`get { return v; }`, `set(x) { v = x; }`, nothing typed, compiled without
// breakable points): its whole run is one read or write of the value that the object (for a
// static property, the class's namespace instance) keeps for the variable, and a handler that
// counts in such a property pays two script calls per event for it. Such a call does the read or write in place when its frame
// could show nothing: no debugger, profiler or Verbose run log watching, no abort, no pending
// reflection (a frame's start would run it), the depth limit and the native stack not reached
// (else the script call raises what it raises). Anything else takes the script call.
// The property tells what its getter and setter are (Property::PlainValue), so that a name
// site that remembers it reads and writes the value itself under the same conditions, without
// the accessor's call: the value the property keeps is what the getter would give, and a write
// nothing would convert, check or carry further (an untyped property without validator, no
// IDE suppression, no monitoring or propagation from the object) is what the setter would do.

#include "engine_nested.h"
#include "runtime/known_cast.h"
#include "services/script_method.h"

#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/context_mode.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/strong_variant.h>
#include <jexrt/vm/executable.h>

#include <jexc/jex5/bytecode.h>
#include <jexc/jex5/opcode.h>

#include <cstdint>

namespace jex::plain_accessor {

enum class Kind : std::uint8_t { None, Reads, Writes };

namespace detail {

inline bool untyped(const compiler::jex5::Bytecode::CodeSection& code, std::int64_t variable) {
    return variable >= 0 && static_cast<std::size_t>(variable) < code.all_vars.size() &&
           code.all_vars[static_cast<std::size_t>(variable)].type.empty();
}

inline bool variableOperand(const compiler::jex5::Instruction& instruction, std::size_t index, std::uint32_t id) {
    const Primitive& operand = instruction.opr(index);
    return operand.isInteger() && operand.getInteger() == std::int64_t(id);
}

} // namespace detail

// What the section is, found once when the property is registered.
inline Kind kindOf(const vm::Executable& executable, compiler::jex5::code_section_id_t sectionId) {
    using compiler::jex5::OpCode;
    using compiler::jex5::OpFlags;
    using SectionType = compiler::jex5::Bytecode::SectionType;
    const vm::ExecutableSection& section = executable.section(sectionId);
    const compiler::jex5::Bytecode::CodeSection& code = *section.code;
    if (code.instructions.size() != 1 || code.captured_num != 1 || !code.tryFrames.empty() ||
        !code.breakablePoints.empty() || !section.untypedResult || !detail::untyped(code, code.captured_start))
        return Kind::None;
    const compiler::jex5::Instruction& only = code.instructions.front();
    if (only.opf() != OpFlags::In0Variable)
        return Kind::None;
    if (code.type == SectionType::Getter && code.param_num == 0 && only.opc() == OpCode::RET && only.size() == 1 &&
        detail::variableOperand(only, 0, code.captured_start))
        return Kind::Reads;
    if (code.type == SectionType::Setter && code.param_num == 1 && section.untypedParams && !section.variadic &&
        detail::untyped(code, code.param_start) && only.opc() == OpCode::STO && only.size() == 2 &&
        detail::variableOperand(only, 0, code.captured_start) && detail::variableOperand(only, 1, code.param_start))
        return Kind::Writes;
    return Kind::None;
}

// Whether a call of such a section may do its read or write in place now.
inline bool runsInPlace(ActorContext& context) {
    Engine& engine = context.engine();
    if (!engine.callsInPlace() || engine.executionMode() != ExecutionMode::NoDebug || context.pvo().hasWork())
        return false;
    const std::uint64_t limit = engine.getMaxStackDepth();
    if (limit != 0 && engine.getStackDepth() > limit)
        return false;
    context.throwCppStackOverflowIfNeeded();
    return true;
}

// The value the holder keeps for the variable, as the section's frame binds it.
inline StrongVariant* slotOf(IJEXObject* holder, const symbol_t& key) {
    auto* object = holder ? knownCast<objects::builtin::SimpleObject>(holder) : nullptr;
    return object ? object->specialValueSlot(key) : nullptr;
}

// What a script property's getter and setter are, for the property to tell its name sites.
// The getter and setter capture the same variable, so either gives the key.
inline Property::PlainValue plainValueOf(const ScriptMemberBinding& getter, const ScriptMemberBinding* setter) {
    Property::PlainValue plain;
    plain.owner = getter.cls;
    if (kindOf(*getter.executable, getter.section) == Kind::Reads) {
        plain.reads = true;
        plain.key = getter.propertyValueKeys.front();
    }
    if (setter && kindOf(*setter->executable, setter->section) == Kind::Writes &&
        (!plain.reads || setter->propertyValueKeys.front() == plain.key)) {
        plain.writes = true;
        plain.key = setter->propertyValueKeys.front();
    }
    return plain;
}

// Whether the accessor road adds nothing to a read or write of the value: no declared type to
// fit, no validator, no notice of an overridden declaration.
inline bool addsNothing(const PropertySpec& spec) {
    return spec.type().isUnspecified() && !spec.validator() && !spec.isNoLongerEffective();
}

// The object that keeps the property's variable for `property` found on `object`: the object
// itself, or for a static property the namespace instance, while the owner's class object
// exists (else the getter gives void and the setter loses the value: their own road). Empty
// when a name site cannot hold the answer.
inline Reference::Local<IJEXObject> plainHolder(ActorContext& context, const Property::Accessor& property,
                                                const Reference::Local<IJEXObject>& object) {
    if (property.hasTarget())
        return property.target() == object.get() ? object : Reference::Local<IJEXObject>();
    const Property::PlainValue& plain = property.member()->plainValue();
    if (!context.objectManager().findPermanentReference(PermanentReferenceType::ClassInstance, plain.owner))
        return Reference::Local<IJEXObject>();
    return context.classManager().findNamespaceInstance(plain.owner.ns());
}

// Whether a write of `property` may now be made in place: as runsInPlace, and with nothing that
// Property::Accessor::set would do besides the setter's write.
inline bool writesInPlace(ActorContext& context, const Property::Accessor& property) {
    if (context.options(ContextOptions::IdeMode))
        return false;
    if (const IJEXObject* target = property.target()) {
        if (target->isMonitorable() ||
            (!flagged(property.spec().modifiers() & PropertyModifier::DisablePropagation) &&
             target->isPropagateTargetEnumeable()))
            return false;
    }
    return runsInPlace(context);
}

} // namespace jex::plain_accessor
