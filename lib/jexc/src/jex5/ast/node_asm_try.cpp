// Code generation of try and throw. A finally block becomes one subroutine (entered with
// JSR, left with JRET) that the normal path, the exception path and every break, continue
// or return leaving the try statement call.

#include "node_asm_support.h"

#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/expr.h>
#include <jexc/jex5/ast/stmt.h>

#include <jex/types/assert.h>

namespace jex::compiler::jex5::ast {

using namespace node_asm;

void TryStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    if (!finallyBlock) {
        assembleCatch(as, tryBlock, catches);
        return;
    }
    JEX_ASSERT(!finallyExpVarId.empty());
    assembleFinaly(
        as, finallyExpVarId, [this](Assembler& inner) { assembleCatch(inner, tryBlock, catches); },
        [this](Assembler& inner) { finallyBlock->assemble(inner); });
}

void TryStmt::assembleCatch(Assembler& as, BlockStmt* stmt, const std::vector<CatchInfo>& catches) {
    const jump_label_t complete = jump_label_t::issue(LabelType::CatchComplete);
    assemble::TryScope& tryScope = as.createTryScope();
    const assemble::ControlScope& saved = as.enterStackSaveScope(0, 0);
    const std::uint32_t stackDepth = saved.stackDepth;
    const std::uint32_t thisDepth = saved.thisDepth;

    as.emitLabel(tryScope.tryBeginLabel);
    stmt->assemble(as);
    as.emitLabel(tryScope.tryEndLabel);
    as.emitJump(complete);

    for (const CatchInfo& ci : catches) {
        JEX_ASSERT(!ci.expSym.empty());
        JEX_ASSERT(!ci.expVarId.empty());
        const jump_label_t handler = jump_label_t::issue(LabelType::CatchBegin);
        as.emitLabel(handler);
        ci.body->assemble(as);
        as.emitJump(complete);
        tryScope.catches.push_back(assemble::TryScope::CatchEntry{handler, ci.expVarId, ci.filters, stackDepth, thisDepth});
    }

    as.leaveControlScope();
    as.emitLabel(complete);
}

void TryStmt::assembleFinaly(Assembler& as, variable_id_t expVarId, const Part& try_, const Part& finally_) {
    JEX_ASSERT(!expVarId.empty());
    JEX_ASSERT(try_);
    JEX_ASSERT(finally_);

    const assemble::stack_state_serial_t outerMark = as.markStackState();
    const jump_label_t done = jump_label_t::issue(LabelType::FinallyComplete);
    const assemble::ControlScope& finallyScope = as.enterFinallyControlScope(as.astCtx());
    const jump_label_t finallyLabel = finallyScope.finallyLabel;
    const std::uint32_t stackDepth = finallyScope.stackDepth;
    const std::uint32_t thisDepth = finallyScope.thisDepth;
    assemble::TryScope& tryScope = as.createTryScope();

    // Normal path: run the finally block, then continue after the statement.
    as.emitLabel(tryScope.tryBeginLabel);
    try_(as);
    const assemble::stack_state_serial_t innerMark = as.markStackState();
    as.unwindFinally(finallyScope);
    as.checkStackState(innerMark);
    as.emitJump(done);

    // Exception path: run the finally block, then throw the exception again.
    as.emitLabel(tryScope.tryEndLabel);
    const jump_label_t rethrow = jump_label_t::issue(LabelType::CatchBegin);
    as.emitLabel(rethrow);
    as.unwindFinally(finallyScope);
    as.emitLoad(expVarId);
    as.emitThrow();
    tryScope.catches.push_back(assemble::TryScope::CatchEntry{rethrow, expVarId, {}, stackDepth, thisDepth});

    // The subroutine; the return address lies on the stack while it runs.
    as.leaveControlScope();
    as.emitLabel(finallyLabel);
    as.enterStackSaveScope(1, 0);
    finally_(as);
    as.leaveControlScope();
    as.emitJret();

    as.emitLabel(done);
    as.checkStackState(outerMark);
}

void ThrowStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    if (value) {
        value->assemble(as);
    } else {
        // A rethrow throws the exception of the enclosing catch clause again.
        if (expVarId.empty())
            throw errors::Semantics_IllegalThrowStatement(errorAt(as, position()));
        as.emitLoad(expVarId);
    }
    as.emitThrow();
}

} // namespace jex::compiler::jex5::ast
