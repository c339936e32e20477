#include "jex5/asm/optimize_passes.h"

#include <jex/exception.h>
#include <jex/types/assert.h>
#include <jex/types/sys_errors.h>

#include <jexc/jex5/ast/context.h>

#include <cstddef>

namespace jex::compiler::jex5::assemble::optimizer {

namespace {

// The constant that input `idx` of the instruction names.
const Primitive& constantAt(const std::vector<Primitive>& consts, const Instruction& in, std::size_t idx) {
    const long long raw = in.opr(idx).toInteger();
    const auto count = [&consts] { return consts.size(); };
    JEX_ASSERT(raw >= 0 && static_cast<std::size_t>(raw) < count());
    return consts[static_cast<std::size_t>(raw)];
}

// A division whose divisor is zero is left for the run time, where it raises its error.
template <typename Op>
bool divideOrKeep(Primitive& out, Op op) {
    try {
        out = op();
        return true;
    } catch (const jex_exception& e) {
        if (jex::exceptions::SYS::is_Arithmetic_DividedByZero(e))
            return false;
        throw;
    }
}

} // namespace

bool foldConstantOperation(Context& ctx, Instruction& in) {
    // Only a pushed result can become a PUSH.
    if (in.opfAcc() != OpFlags::None)
        return false;
    const bool in0Constant = in.opf0() == OpFlags::In0Constant;
    const bool bothConstant = in0Constant && in.opf1() == OpFlags::In1Constant;
    const std::vector<Primitive>& consts = ctx.consts();
    const auto c0 = [&]() -> const Primitive& { return constantAt(consts, in, 0); };
    const auto c1 = [&]() -> const Primitive& { return constantAt(consts, in, 1); };
    // Scripts of the old dialect compare and take remainders by its own rules at run time.
    const auto compat = [&ctx] { return ctx.astCtx().isCompatMode(); };

    Primitive value;
    switch (in.opc()) {
    case OpCode::ADD:
        if (!bothConstant)
            return false;
        value = c1() + c0();
        break;
    case OpCode::SUB:
        if (!bothConstant)
            return false;
        value = c1() - c0();
        break;
    case OpCode::MUL:
        if (!bothConstant)
            return false;
        value = c1() * c0();
        break;
    case OpCode::DIV:
        if (!bothConstant || !divideOrKeep(value, [&] { return c1() / c0(); }))
            return false;
        break;
    case OpCode::MOD:
        if (!bothConstant || compat() || !divideOrKeep(value, [&] { return c1() % c0(); }))
            return false;
        break;
    case OpCode::NEG:
        if (!in0Constant)
            return false;
        value = -c0();
        break;
    case OpCode::EQ:
    case OpCode::NEQ:
    case OpCode::LT:
    case OpCode::LTE:
    case OpCode::GT:
    case OpCode::GTE: {
        if (!bothConstant || compat())
            return false;
        const Primitive& l = c1();
        const Primitive& r = c0();
        bool result;
        switch (in.opc()) {
        case OpCode::EQ:
            result = l == r;
            break;
        case OpCode::NEQ:
            result = l != r;
            break;
        case OpCode::LT:
            result = l < r;
            break;
        case OpCode::LTE:
            result = l <= r;
            break;
        case OpCode::GT:
            result = l > r;
            break;
        default:
            result = l >= r;
            break;
        }
        value = Primitive::Boolean(result);
        break;
    }
    case OpCode::AND:
        if (!bothConstant)
            return false;
        value = Primitive::Boolean(c1().toBoolean() && c0().toBoolean());
        break;
    case OpCode::OR:
        if (!bothConstant)
            return false;
        value = Primitive::Boolean(c1().toBoolean() || c0().toBoolean());
        break;
    case OpCode::NOT:
        if (!in0Constant)
            return false;
        value = !c0();
        break;
    default:
        return false;
    }
    // Registering may grow the table, so no reference into it is used from here on.
    const constant_id_t id = ctx.regConst(value);
    in = Instruction(ctx.operandPool(), OpCode::PUSH, OpFlags::None, in.position(), Primitive::Integer(id.id()));
    return true;
}

} // namespace jex::compiler::jex5::assemble::optimizer
