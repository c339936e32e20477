// The reflect operator "&=": REFLECT hands a binding to the actor's property value observer,
// ADD_REFLT records, while the binding's dependency section runs, which properties the
// expression reads.

#include <jexrt/vm/interpreter.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reflect_key.h>
#include <jexrt/runtime/typeinfo.h>

#include <list>
#include <unordered_set>
#include <utility>

namespace jex::vm {

namespace {

using compiler::jex5::Bytecode;
using compiler::jex5::code_section_id_t;
using compiler::jex5::OpSideEffect;

const symbol_t& defaultPropertyName() {
    static const symbol_t name = symbol_t::fromString(string_t(u"<default>"));
    return name;
}

[[noreturn]] void invalidReflect(const char16_t* reason) {
    throw exceptions::SYS::Script_InvalidReflectOperator(string_t(reason));
}

// A binding's sections are evaluated again whenever a dependency changes, so they may not
// change anything themselves.
void requireReadOnly(const DecodedSection& section) {
    for (const DecodedInstruction& d : section)
        if (d.sideEffect == static_cast<std::uint8_t>(OpSideEffect::Mutating))
            invalidReflect(u"rhs:mutable instruction");
}

} // namespace

std::uint32_t Interpreter::reflectIntegerOperand(const DecodedInstruction& d, std::size_t i,
                                                 std::uint64_t limit) const {
    const auto& operands = d.ins->operands();
    if (i >= operands.size() || !operands[i].isInteger())
        illegalOpCode(d.opc);
    const long long value = operands[i].getInteger();
    if (value < 0 || static_cast<unsigned long long>(value) >= limit)
        illegalOpCode(d.opc);
    return static_cast<std::uint32_t>(value);
}

void Interpreter::opReflect(const DecodedInstruction& d) {
    const std::uint64_t sections = mFrame->executable()->bytecode->codes.size();
    const code_section_id_t dependencySection(reflectIntegerOperand(d, 0, sections));
    const code_section_id_t valueSection(reflectIntegerOperand(d, 1, sections));
    const ObjectRef self(mFrame->targetStack.empty() ? ObjectRef() : mFrame->targetStack.back());
    Variable cell = mFrame->pop();

    ObjectRef target;
    symbol_t name;
    if (cell.isFromProp()) {
        target = cell.propFrom();
        if (!target)
            frameInvariantFailed(__LINE__, "target", nullptr);
        const Property::Accessor& accr = cell.propAccr();
        if (!accr)
            invalidReflect(u"lhs:unknown");
        // Only the most derived definition can be bound: one reached through a base-class
        // access would be shadowed by the binding's own writes.
        if (accr.member()->depth() != target->cls().getMaxMemberPropertyDepth(*target, accr.spec().name()))
            invalidReflect(u"lhs:super");
        name = accr.spec().name();
    } else {
        const Variant value = cell.to_variant();
        if (value.isNullReference())
            invalidReflect(u"lhs:null");
        if (value.isPrimitive())
            invalidReflect(u"lhs:not property");
        if (!value.isReference())
            invalidReflect(u"lhs:unknown");
        target = value.getReference();
    }
    if (!target)
        frameInvariantFailed(__LINE__, "target", nullptr);
    if (name.empty()) {
        const Property::Accessor accr = target->property(defaultPropertyName(), -1);
        if (!accr)
            invalidReflect(u"lhs:no default property");
        name = accr.spec().name();
    }

    requireReadOnly(mFrame->executable()->decoded(dependencySection));
    requireReadOnly(mFrame->executable()->decoded(valueSection));

    // The binding goes to the target and to every object that mirrors its writes.
    std::list<ObjectRef> objects{target};
    std::unordered_set<std::uint64_t> listed{target.handleId().id()};
    for (const ObjectRef& object : objects) {
        std::list<ObjectRef> mirrors;
        object->enumPropagateTarget(mirrors, false);
        for (ObjectRef& mirror : mirrors)
            if (listed.insert(mirror.handleId().id()).second)
                objects.push_back(std::move(mirror));
    }

    const bool compat = context.isCompatMode();
    const bool onSelf = self && self.handleId().id() == target.handleId().id();
    PropertyValueObserver& observer = context.pvo();
    for (const ObjectRef& object : objects) {
        if (!compat && (object->isArrayHolder() || object->isArrayPrototype() || object->isArrayParts()))
            continue;
        const ObjectRef& scope = onSelf ? object : self;
        if (!scope)
            frameInvariantFailed(__LINE__, "self", nullptr);
        observer.addReflect(reflect::Key(object, name), mFrame->executable(), dependencySection, valueSection, scope,
                            mFrame->ns());
    }
}

void Interpreter::opAddReflT(const DecodedInstruction& d) {
    if (mFrame->code().type != Bytecode::SectionType::RefInit)
        frameInvariantFailed(__LINE__, "vmctx.code().type == Bytecode::SectionType::ReflectInit", nullptr);
    if (mFrame->reflectDepends() == nullptr)
        frameInvariantFailed(__LINE__, "vmctx.reflectDepends != nullptr", nullptr);
    const std::uint32_t index = reflectIntegerOperand(d, 0, mFrame->variableCount());
    Variable cell = mFrame->pop();

    std::vector<reflect::Key>& depends = *mFrame->reflectDepends();
    if (depends.size() < std::size_t(index) + 1)
        depends.resize(std::size_t(index) + 1, reflect::Key::makeUnresolved());
    // A dependency found once stays; running the section again only fills the gaps.
    if (!depends[index].isUnresolved())
        return;

    setVariable(compiler::jex5::variable_id_t(index), cell.to_variant());
    reflect::Key key = reflect::Key::makeUnresolved();
    if (cell.isFromProp()) {
        key = reflect::Key(cell.propFrom(), cell.propName());
    } else if (!cell.isFromUnfound()) {
        const ObjectRef object = cell.to_variant().toReference(context, TypeInfo::Unspecified());
        if (object && !object->cls().getDefaultPropertyName().empty())
            key = reflect::Key(object, defaultPropertyName());
    }
    key.checkForMonitoring(true);
    depends[index] = std::move(key);
}

} // namespace jex::vm
