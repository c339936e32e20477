// Writing to places and the multi-way branch: plain, compound and increment assignment to
// cells and frame variables, subscripts (which make the element cells that later writes
// act on) and SWITCH.
//
// What writing a cell means (a property's setter, an array's "[]=", an object's default
// property) is the cell's own business (Variable::assignValue); these handlers compute the
// value and deliver results. An object held in a primitive-minded variable is read and
// written through its "<default>" property.

#include "compound_operator.h"
#include "fast_operands.h"
#include "interpreter_names_inline.h"
#include "pooled_arguments.h"
#include "site_admission.h"

#include <jexrt/vm/interpreter.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/context_mode.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/symbol.h>

#include <QTextStream>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace jex::vm {

namespace {

using compiler::jex5::OpFlags;

const symbol_t& defaultPropertyName() {
    static const symbol_t& name = symbol_t::fromStringLiteral(u"<default>", 9);
    return name;
}

const symbol_t& subscriptMethodName() {
    static const symbol_t& name = symbol_t::fromStringLiteral(u"[]", 2);
    return name;
}

const symbol_t& elementWriteMethodName() {
    static const symbol_t& name = symbol_t::fromStringLiteral(u"[]=", 3);
    return name;
}

const TypeInfo& anyType() {
    static const TypeInfo type;
    return type;
}

bool resultDropped(const DecodedInstruction& d) noexcept {
    return (d.flags & OpFlags::AccMask) == OpFlags::AccDiscard;
}

// The compound or increment kind, checked and kept when the executable decoded the unit.
int kindOf(const DecodedInstruction& d) noexcept {
    return d.kind;
}

// The element that the array object's "[]" gives for the index.
Variant readElement(FramePool* pool, IJEXObject& array, const Primitive& index) {
    Variant key(index);
    Variant element;
    invokeRegisteredWith(array.method(subscriptMethodName(), -1), Method::Accessor::admitsDirectly, pool, &key, 1,
                         element);
    return element;
}

// What a place holds after a write: a property is read again through its getter and an
// array element through "[]", because either may keep something other than what was
// written; any other cell stands for itself.
Variable reread(FramePool* pool, Variable&& cell) {
    if (cell.isFromProp()) {
        const Property::Accessor accessor = cell.propAccr();
        return Variable::fromProperty(accessor.get(), cell.propFrom(), accessor);
    }
    if (cell.isFromArray()) {
        IJEXObject* array = cell.arrayFrom().get();
        JEX_ASSERT(array != nullptr);
        return Variable::fromArrayElement(readElement(pool, *array, cell.arrayIndex()), cell.arrayFrom(),
                                          cell.arrayIndex());
    }
    return std::move(cell);
}

// The object's "<default>" property changed by `change` (applied to its primitive value);
// the object held in a variable stays where it is.
template <class Change>
Primitive changeDefaultProperty(const Variant& holder, Change&& change) {
    IJEXObject* object = holder.object();
    if (!object)
        throw exceptions::SYS::Script_AssignToNullReference();
    const Property::Accessor accessor = object->property(defaultPropertyName(), -1);
    Primitive value = accessor.get().toPrimitive();
    Primitive result = change(value);
    accessor.set(Variant(std::move(value)), false);
    return result;
}

// A subscript of nothing: no error, but the script's author hears of it in the runtime's log
// as of a member of nothing (`null.bar`), the element named as the script wrote it, and in the
// IDE.
void logNullSubscript(const StackFrame& frame, const Primitive& index) {
    static const QString message = QStringLiteral("添字演算子の左辺値を解決できませんでした。 空参照です。");
    const QString where = frame.toString(false).q_str();
    const QString key = index.isString() ? QLatin1Char('"') + index.toQString() + QLatin1Char('"') : index.toQString();
    Log::w(LogType::Runtime, [&](QTextStream& s) {
        s << where << QStringLiteral(" - '[") << key << QStringLiteral("]' is not found: the value before the brackets is null");
    });
    Log::w(LogType::Ide, [&](QTextStream& s) { s << message << QStringLiteral("@") << where; });
}

} // namespace

// --- assignment ---

void Interpreter::opSet(const DecodedInstruction& d) {
    Variant value = decodedOp0(d);
    Variable target =
        (d.flags & OpFlags::SpecialMask) == OpFlags::SpecialSymbolPath ? probeAny(*d.path) : mFrame->pop();
    if (target.isFromArray()) {
        IJEXObject* array = target.arrayFrom().get();
        JEX_ASSERT(array != nullptr);
        NameSite& site = mFrame->mStorage->elementWrite;
        target.assignElement(context, *mFrame, std::move(value),
                             elementMethod(*array, target.arrayFrom(), elementWriteMethodName(), site));
    } else {
        target.assignValue(context, *mFrame, std::move(value));
    }
    if (resultDropped(d))
        return;
    deliverResult(d, reread(mFrame->mPool, std::move(target)));
}

void Interpreter::opCompoundSet(const DecodedInstruction& d) {
    const Primitive value = decodedOp0(d).toPrimitive();
    Variable target = mFrame->pop();
    Primitive result = target.to_variant().toPrimitive();
    applyCompound(result, value, kindOf(d));
    target.assignValue(context, *mFrame, Variant(std::move(result)));
}

void Interpreter::opCompoundSto(const DecodedInstruction& d) {
    Variable& slot = mFrame->mVariableStack[d.var1];
    const int kind = kindOf(d);
    // A text that the variable holds as its own changes in place: nothing else shares it, so
    // `s += c` appends into the text's spare capacity instead of copying the whole text each
    // time. A failing step leaves it as it was.
    if (Variant* plain = slot.plainValue(); plain && plain->isString()) {
        const Primitive value = decodedOp0(d).toPrimitive();
        applyCompound(plain->getPrimitive(), value, kind);
        return;
    }
    Variant current = StackFrame::loadSlot(slot);
    const Primitive value = decodedOp0(d).toPrimitive();
    // The previous generation turned the variable's object into its value.
    const bool compat = context.isCompatMode();
    if (current.isPrimitive() || compat) {
        Primitive result = std::move(current).toPrimitive();
        applyCompound(result, value, kind);
        if (compat)
            nanToZero(result);
        mFrame->storeSlot(d.var1, Variant(std::move(result)));
        return;
    }
    changeDefaultProperty(current, [&](Primitive& target) {
        applyCompound(target, value, kind);
        return Primitive();
    });
}

// --- increments ---

void Interpreter::opIncrementSet(const DecodedInstruction& d) {
    const int kind = kindOf(d);
    const bool keep = !resultDropped(d);
    Variable target = mFrame->pop();
    Primitive value = target.to_variant().toPrimitive();
    Primitive kept;
    if (keep && deliversOldValue(kind))
        kept = value;
    applyIncrement(value, kind);
    if (keep && !deliversOldValue(kind))
        kept = value;
    target.assignValue(context, *mFrame, Variant(std::move(value)));
    if (keep)
        deliverResult(d, Variable(Variant(std::move(kept))));
}

void Interpreter::opIncrementSto(const DecodedInstruction& d) {
    const int kind = kindOf(d);
    const bool keep = !resultDropped(d);
    auto step = [kind, keep](Primitive& value) {
        Primitive kept;
        if (keep && deliversOldValue(kind))
            kept = value;
        applyIncrement(value, kind);
        if (keep && !deliversOldValue(kind))
            kept = value;
        return kept;
    };
    Variant current = StackFrame::loadSlot(mFrame->mVariableStack[d.var1]);
    Primitive kept;
    if (current.isPrimitive()) {
        Primitive value = std::move(current).getPrimitive();
        kept = step(value);
        mFrame->storeSlot(d.var1, Variant(std::move(value)));
    } else {
        // In both generations an object goes through its default property.
        kept = changeDefaultProperty(current, step);
    }
    if (keep)
        deliverResult(d, Variable(Variant(std::move(kept))));
}

// --- subscripts ---

bool Interpreter::readElement(const DecodedInstruction& d, Primitive& index, Variant::LocalReference& subject,
                              Variant& element) {
    // The index and the subject are taken where they lie when they are plain (a value cell on
    // top of the stack, a variable that holds an object), without the copies of the general
    // operand reads; the values are the same.
    const auto plainTop = [this]() -> Variant* {
        return mFrame->calcStack.empty() ? nullptr : mFrame->calcStack.back().plainValue();
    };
    if (Variant* plain = (d.flags & OpFlags::In0Mask) == OpFlags::None ? plainTop() : nullptr;
        plain && plain->isPrimitive()) {
        index = std::move(plain->getPrimitive());
        mFrame->calcStack.pop_back();
    } else {
        index = decodedOp0(d).toPrimitive();
    }
    const OpFlags subjectSource = d.flags & OpFlags::In1Mask;
    if (const Variant* held = subjectSource == OpFlags::In1Variable ? slotValue(mFrame->mVariableStack[d.var1]) : nullptr;
        held && held->isReference()) {
        subject = held->getReference();
    } else if (Variant* plain = subjectSource == OpFlags::None ? plainTop() : nullptr; plain && plain->isReference()) {
        subject = std::move(plain->getReference());
        mFrame->calcStack.pop_back();
    } else {
        subject = decodedOp1(d).toReference(context, anyType());
    }
    IJEXObject* object = subject.get();
    if (!object) {
        logNullSubscript(*mFrame, index);
        return false;
    }
    NameSite& site = mFrame->mStorage->elementRead;
    // A subject that passed this check in a call that the site remembers as admitted passes it
    // again while the object tree has not changed since (the admission is kept only for a
    // target whose answers last that long, and goes when the site takes another subject).
    const bool known = remembers(&site, subject);
    const bool checked =
        known && site.admittedMethod && site.admittedTree == objects::builtin::SimpleObject::treeGeneration();
    if (!checked && object->isArrayFragment())
        throw exceptions::SYS::ArrayAccess_IllegalSubscriptAccess();
    const Method::Accessor accessor = elementMethod(*object, subject, subscriptMethodName(), site);
    if (!accessor)
        throw exceptions::SYS::ArrayAccess_NonSupportedSubscriptAccess();
    Variant key(index);
    // The site remembers the admission only while it remembers this subject's "[]" (as it
    // does from the lookup on, when the lookup could remember it).
    const SiteAdmission admission{context, known || remembers(&site, subject) ? &site : nullptr};
    invokeRegisteredWith(accessor, admission, mFrame->mPool, &key, 1, element);
    if (const IJEXObject* found = element.object(); found && found->isArrayFragment())
        throw exceptions::SYS::ArrayAccess_IllegalSubscriptAccess();
    return true;
}

void Interpreter::opSubsc(const DecodedInstruction& d) {
    Primitive index;
    Variant::LocalReference subject;
    Variant element;
    if (!readElement(d, index, subject, element)) {
        if (!resultDropped(d))
            deliverResult(d, Variable(Variant()));
        return;
    }
    if (resultDropped(d))
        return;
    // A stored result is the cell's value: the element itself, with no cell made for it.
    if ((d.flags & OpFlags::AccMask) == OpFlags::AccVariable) {
        mFrame->storeSlot(d.var, std::move(element));
        return;
    }
    if (element.isPrimitive() && readForValueOnly(d)) {
        mFrame->calcStack.push_back(Variable(std::move(element)));
        return;
    }
    deliverResult(d, Variable::fromArrayElement(std::move(element), subject, index));
}

void Interpreter::storeElement(const DecodedInstruction& d) {
    Primitive index;
    Variant::LocalReference subject;
    Variant element;
    const bool read = readElement(d, index, subject, element);
    // A null subject, or no value beneath the cell (a malformed unit): XCHG and SET run by
    // themselves on the cell, as they would after SUBSC.
    if (!read || mFrame->calcStack.empty()) {
        mFrame->calcStack.push_back(read ? Variable::fromArrayElement(std::move(element), subject, index)
                                       : Variable(Variant()));
        return;
    }
    const DecodedInstruction& set = (&d)[2];
    mFrame->pc = set.next;
    Variant value = decodedOp0(set);
    NameSite& site = mFrame->mStorage->elementWrite;
    const Method::Accessor store = elementMethod(*subject, subject, elementWriteMethodName(), site);
    // Without "[]=" the cell decides what the write means.
    if (store)
        Variable::writeElement(*mFrame, store, index, std::move(value), remembers(&site, subject) ? &site : nullptr);
    else
        Variable::fromArrayElement(std::move(element), subject, index)
            .assignElement(context, *mFrame, std::move(value), store);
}

// --- switch ---

void Interpreter::opSwitch(const DecodedInstruction& d) {
    const auto& offsets = d.ins->operands();
    const Variant value = mFrame->popValue();
    const std::size_t cases = offsets.size() - 1;
    const std::size_t depth = mFrame->calcStack.size();
    if (!(depth >= cases))
        frameInvariantFailed(__LINE__, "depth >= cases", nullptr);
    // The case values leave the stack whatever the comparisons do (one may run script
    // code and fail); they are compared where they lie, case 1 deepest.
    const std::size_t first = depth - cases;
    struct Consume {
        EvaluationStack& stack;
        std::size_t size;
        ~Consume() { stack.resize(size); }
    } consume{mFrame->calcStack, first};
    std::size_t taken = 0; // the default
    for (std::size_t k = 1; k <= cases; ++k) {
        if (value.equalsSlack(mFrame->calcStack[first + k - 1].to_variant())) {
            taken = k;
            break;
        }
    }
    const std::int64_t defaultTarget = std::int64_t(mFrame->pc) + offsets[0].getInteger();
    std::int64_t target = std::int64_t(mFrame->pc) + offsets[taken].getInteger();
    if (target == -1)
        target = defaultTarget;
    jumpTo(static_cast<std::uint32_t>(target));
}

} // namespace jex::vm
