// The value operators: arithmetic, equality, ordering, the non-short-circuit logical
// operators, the type test, boxing, streaming and argument expansion.
//
// Two-operand instructions take the right operand first (operand source 0: the compiler
// pushed it last) and the left one second, each converted as soon as it is taken, because
// converting an object may run script code. The arithmetic and the comparisons themselves
// are the value model's (Primitive, Variant); on two scalars nothing here touches the heap.

#include "compound_operator.h"
#include "fast_operands.h"
#include "text_operands.h"

#include <jexrt/vm/interpreter.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <optional>
#include <utility>
#include <vector>

namespace jex::vm {

namespace {

using compiler::jex5::OpFlags;

// Values become objects by their own kind (a primitive is boxed into its core class).
const TypeInfo& anyType() {
    static const TypeInfo type;
    return type;
}

void pushValue(StackFrame& frame, Primitive&& value) {
    frame.calcStack.emplace_back(Variant(std::move(value)));
}

void pushBoolean(StackFrame& frame, bool value) {
    frame.calcStack.emplace_back(Variant(Primitive::Boolean(value)));
}

// The core class that stands for a primitive's kind in a type test; null for void and null,
// which are of no class.
const qname_t* coreClassOf(const ActorContext& context, Primitive::Type type) {
    static const qname_t number = qname_t::fromString(string_t(u"JEX::Common::Core::Number"));
    static const qname_t fixed = qname_t::fromString(string_t(u"JEX::Common::Core::Fixed"));
    static const qname_t date = qname_t::fromString(string_t(u"JEX::Common::Core::Date"));
    static const qname_t string = qname_t::fromString(string_t(u"JEX::Common::Core::String"));
    static const qname_t nativeString = qname_t::fromString(string_t(u"JEX::Common::Core::NativeString"));
    static const qname_t byteArray = qname_t::fromString(string_t(u"JEX::Common::Core::ByteArray"));
    switch (type) {
    case Primitive::Type::Boolean:
    case Primitive::Type::Integer:
    case Primitive::Type::Number:
        return &number;
    case Primitive::Type::Fixed:
        return &fixed;
    case Primitive::Type::Date:
        return &date;
    case Primitive::Type::String:
        return &string;
    case Primitive::Type::NativeString:
        // 8-bit texts have a class of their own from API version 4 on.
        return context.apiVersion() >= 4 ? &nativeString : &string;
    case Primitive::Type::Binary:
        return &byteArray;
    default:
        return nullptr;
    }
}

bool below0(int c) noexcept {
    return c < 0;
}
bool below1(int c) noexcept {
    return c < 1;
}
bool above0(int c) noexcept {
    return c > 0;
}
bool atLeast0(int c) noexcept {
    return c >= 0;
}

} // namespace

Variant Interpreter::decodedOp1(const DecodedInstruction& d) {
    switch (d.flags & OpFlags::In1Mask) {
    case OpFlags::None:
        return mFrame->popValue();
    case OpFlags::In1Variable:
        return StackFrame::loadSlot(mFrame->mVariableStack[d.var1]);
    case OpFlags::In1Constant:
        return Variant(*d.constant1);
    default:
        frameInvariantFailed(__LINE__, "false", "illegal Op1 flags : ");
    }
}

// An operand as a primitive; a variable's value kept unboxed is taken as it is, as its
// object would give it.
Primitive Interpreter::decodedPrimitive0(const DecodedInstruction& d) {
    if ((d.flags & OpFlags::In0Mask) == OpFlags::In0Variable)
        return StackFrame::loadPrimitive(mFrame->mVariableStack[d.var0]);
    return decodedOp0(d).toPrimitive();
}

Primitive Interpreter::decodedPrimitive1(const DecodedInstruction& d) {
    if ((d.flags & OpFlags::In1Mask) == OpFlags::In1Variable)
        return StackFrame::loadPrimitive(mFrame->mVariableStack[d.var1]);
    return decodedOp1(d).toPrimitive();
}

// --- arithmetic ---

void Interpreter::arithmetic(const DecodedInstruction& d, int kind) {
    if (integerArithmeticInPlace(*mFrame, d, kind))
        return;
    const Primitive right = decodedPrimitive0(d);
    Primitive left = decodedPrimitive1(d);
    applyCompound(left, right, kind);
    if (kind == kCompoundRemainder && context.isCompatMode())
        nanToZero(left);
    pushValue(*mFrame, std::move(left));
}

void Interpreter::opAdd(const DecodedInstruction& d) {
    if (textSumInPlace(*mFrame, d))
        return;
    arithmetic(d, kCompoundAdd);
}

void Interpreter::opSub(const DecodedInstruction& d) {
    arithmetic(d, kCompoundSubtract);
}

void Interpreter::opMul(const DecodedInstruction& d) {
    arithmetic(d, kCompoundMultiply);
}

void Interpreter::opDiv(const DecodedInstruction& d) {
    arithmetic(d, kCompoundDivide);
}

void Interpreter::opMod(const DecodedInstruction& d) {
    arithmetic(d, kCompoundRemainder);
}

void Interpreter::opNeg(const DecodedInstruction& d) {
    const Primitive operand = decodedPrimitive0(d);
    pushValue(*mFrame, -operand);
}

// --- equality and order ---

bool Interpreter::looseEquality(const DecodedInstruction& d) {
    const Variant right = decodedOp0(d);
    const Variant left = decodedOp1(d);
    return context.isCompatMode() ? left.equalsSlack_compatNorvaneV(right) : left.equalsSlack(right);
}

bool Interpreter::strictEquality(const DecodedInstruction& d) {
    const Variant right = decodedOp0(d);
    const Variant left = decodedOp1(d);
    return left.equalsStrict(right);
}

bool Interpreter::ordered(const DecodedInstruction& d, bool (*test)(int) noexcept) {
    long long l = 0;
    long long r = 0;
    if (!context.isCompatMode() && integerOperands(*mFrame, d, l, r)) {
        dropIntegerOperands(mFrame->calcStack, d);
        return test(l < r ? -1 : (l > r ? 1 : 0));
    }
    const Variant right = decodedOp0(d);
    const Variant left = decodedOp1(d);
    if (!context.isCompatMode())
        return test(left.compareSlack(right));
    const std::optional<int> c = left.compareSlack_compatNorvaneV(right);
    return c && test(*c);
}

void Interpreter::opEq(const DecodedInstruction& d) {
    pushBoolean(*mFrame, looseEquality(d));
}

void Interpreter::opNeq(const DecodedInstruction& d) {
    pushBoolean(*mFrame, !looseEquality(d));
}

void Interpreter::opEqS(const DecodedInstruction& d) {
    pushBoolean(*mFrame, strictEquality(d));
}

void Interpreter::opNeqS(const DecodedInstruction& d) {
    pushBoolean(*mFrame, !strictEquality(d));
}

void Interpreter::opLt(const DecodedInstruction& d) {
    pushBoolean(*mFrame, ordered(d, below0));
}

void Interpreter::opLte(const DecodedInstruction& d) {
    pushBoolean(*mFrame, ordered(d, below1));
}

void Interpreter::opGt(const DecodedInstruction& d) {
    pushBoolean(*mFrame, ordered(d, above0));
}

void Interpreter::opGte(const DecodedInstruction& d) {
    pushBoolean(*mFrame, ordered(d, atLeast0));
}

// --- logical ---

std::pair<bool, bool> Interpreter::booleanOperands(const DecodedInstruction& d) {
    const bool right = decodedOp0(d).toBoolean();
    const bool left = decodedOp1(d).toBoolean();
    return {left, right};
}

void Interpreter::opAnd(const DecodedInstruction& d) {
    const auto [left, right] = booleanOperands(d);
    pushBoolean(*mFrame, left && right);
}

void Interpreter::opOr(const DecodedInstruction& d) {
    const auto [left, right] = booleanOperands(d);
    pushBoolean(*mFrame, left || right);
}

void Interpreter::opNot(const DecodedInstruction& d) {
    pushBoolean(*mFrame, !decodedOp0(d).toBoolean());
}

// --- type test and boxing ---

void Interpreter::opIsof(const DecodedInstruction& d) {
    const Class& tested = mFrame->getClassFromOperand(d.site, d.ins->operands()[0].getBinary());
    const Variant value = mFrame->popValue();
    bool result = false;
    if (IJEXObject* object = value.object()) {
        const Class& own = object->cls();
        result = context.isCompatMode() ? own.getDepthInThisClass(tested) >= 0 : own.inheritsFrom(tested.spec());
    } else if (value.isPrimitive()) {
        if (const qname_t* core = coreClassOf(context, value.getPrimitive().type()))
            result = context.classManager().get(*core).inheritsFrom(tested.spec());
    }
    pushBoolean(*mFrame, result);
}

void Interpreter::opBox(const DecodedInstruction&) {
    Variant boxed(mFrame->popValue().toReference(context, anyType()));
    mFrame->calcStack.emplace_back(std::move(boxed));
}

void Interpreter::opUnbox(const DecodedInstruction&) {
    pushValue(*mFrame, mFrame->popValue().toPrimitive());
}

// --- streams ---

void Interpreter::stream(const symbol_t& name) {
    Variant right = mFrame->popValue();
    const Variant::LocalReference left = mFrame->popValue().toReference(context, anyType());
    IJEXObject* object = left.get();
    if (!object)
        throw exceptions::SYS::ObjectAccess_InvalidReference();
    std::vector<Variant> arguments;
    arguments.push_back(std::move(right));
    Variant result = object->method(name, -1).invoke(std::move(arguments), false);
    mFrame->calcStack.emplace_back(std::move(result));
}

void Interpreter::opStreamL(const DecodedInstruction&) {
    static const symbol_t& name = symbol_t::fromStringLiteral(u"<<", 2);
    stream(name);
}

void Interpreter::opStreamR(const DecodedInstruction&) {
    static const symbol_t& name = symbol_t::fromStringLiteral(u">>", 2);
    stream(name);
}

// --- argument expansion ---

void Interpreter::opExpand(const DecodedInstruction& d) {
    Variant value = decodedOp0(d);
    if (value.object() && IJEXObject::isIterableObject(value.getReference())) {
        long long count = 0;
        IJEXObject::forEach(value.getReference(), [this, &count](Variant&&, Variant&& element) {
            mFrame->calcStack.emplace_back(std::move(element));
            ++count;
        });
        pushValue(*mFrame, Primitive::Integer(count));
        return;
    }
    mFrame->calcStack.emplace_back(std::move(value));
    pushValue(*mFrame, Primitive::Integer(1));
}

} // namespace jex::vm
