// Code generation of statements: each leaves the value stack as it found it. Statements
// first append their stop point for the debugger; loops append it once, before the loop.

#include "node_asm_support.h"

#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/decl.h>
#include <jexc/jex5/ast/expr.h>
#include <jexc/jex5/ast/stmt.h>

#include <jex/types/assert.h>

#include <vector>

namespace jex::compiler::jex5::ast {

using namespace node_asm;

void NullStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
}

void BlockStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    const assemble::stack_state_serial_t mark = as.markStackState();
    for (const auto& stmt : stmts)
        stmt->assemble(as);
    // The closing brace is a stop point of its own, with the variables visible there.
    as.setPosition(endLoc);
    as.emitBreakPoint(common::SourceRange(endLoc, endLoc + 1), endVisibleVarSetId);
    as.checkStackState(mark);
}

void ExprStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    switch (as.asmCtx().assembleMode()) {
    case assemble::AssembleMode::Normal:
        expr->assemble(as);
        as.emitPop();
        break;
    case assemble::AssembleMode::Eval:
        // The value of the last expression statement run is the unit's result.
        expr->assemble(as);
        as.emitStoRet();
        break;
    }
}

void IfStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    const jump_label_t thenLabel = jump_label_t::issue(LabelType::IfTrue);
    const jump_label_t elseLabel = elseStmt ? jump_label_t::issue(LabelType::IfFalse) : jump_label_t();
    const jump_label_t end = jump_label_t::issue(LabelType::IfEnd);
    cond->assemble(as);
    as.emitJf(elseStmt ? elseLabel : end);
    as.emitLabel(thenLabel);
    thenStmt->assemble(as);
    if (elseStmt) {
        as.emitJump(end);
        as.emitLabel(elseLabel);
        elseStmt->assemble(as);
    }
    as.emitLabel(end);
}

void WhileStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    const assemble::ControlScope& scope = as.enterBCControlScope();
    const jump_label_t breakLabel = scope.breakLabel;
    const jump_label_t continueLabel = scope.continueLabel;
    as.emitLabel(continueLabel);
    cond->assemble(as);
    as.emitJf(breakLabel);
    body->assemble(as);
    as.emitJump(continueLabel);
    as.emitLabel(breakLabel);
    as.leaveControlScope();
}

void DoStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    const assemble::ControlScope& scope = as.enterBCControlScope();
    const jump_label_t breakLabel = scope.breakLabel;
    const jump_label_t continueLabel = scope.continueLabel;
    // continue restarts the body without testing the condition.
    as.emitLabel(continueLabel);
    body->assemble(as);
    cond->assemble(as);
    as.emitJf(breakLabel);
    as.emitJump(continueLabel);
    as.emitLabel(breakLabel);
    as.leaveControlScope();
}

void For3ExprStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    const assemble::ControlScope& scope = as.enterBCControlScope();
    const jump_label_t breakLabel = scope.breakLabel;
    const jump_label_t continueLabel = scope.continueLabel;
    const jump_label_t first = jump_label_t::issue(LabelType::ForFirst);
    if (initCond) {
        initCond->assemble(as);
        as.emitPop();
    } else if (initDecl) {
        initDecl->assemble(as);
    }
    as.emitJump(first);
    as.emitLabel(continueLabel);
    if (step) {
        step->assemble(as);
        as.emitPop();
    }
    as.emitLabel(first);
    if (cond)
        cond->assemble(as);
    else
        as.emitPush(Primitive::True());
    as.emitJf(breakLabel);
    body->assemble(as);
    as.emitJump(continueLabel);
    as.emitLabel(breakLabel);
    as.leaveControlScope();
}

void ForInStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    const variable_id_t loopVarId = loopVar->getVarId();
    if (loopVarId.empty())
        throw errors::Semantics_IllegalForInLoopVariable(errorAt(as, loopVar->position()));

    // The iterator stays on the stack for the whole loop.
    as.enterStackSaveScope(1, 0);
    const assemble::ControlScope& scope = as.enterBCControlScope();
    const jump_label_t breakLabel = scope.breakLabel;
    const jump_label_t continueLabel = scope.continueLabel;
    const jump_label_t last = jump_label_t::issue(LabelType::ForLast);

    loopVar->assemble(as);
    as.emitPop();
    collection->assemble(as);
    as.emitGetProp(sym(u"<iterator>"));
    as.emitCall(0);

    as.emitLabel(continueLabel);
    as.emitDup();
    // hasNext is read as a property, not called.
    as.emitGetProp(sym(u"hasNext"));
    as.emitJf(last);
    as.emitDup();
    as.emitGetProp(sym(u"next"));
    as.emitCall(0);
    as.emitSto(loopVarId);
    body->assemble(as);
    as.emitJump(continueLabel);

    as.emitLabel(last);
    as.emitLabel(breakLabel);
    as.emitPop();
    as.leaveControlScope();
    as.leaveControlScope();
}

void SwitchStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    const assemble::stack_state_serial_t mark = as.markStackState();
    assemble::ControlScope& scope = as.enterBCControlScope();
    // continue inside a switch belongs to the enclosing loop.
    scope.continueLabel = jump_label_t();
    const jump_label_t breakLabel = scope.breakLabel;

    // The case values are pushed below the subject, in case order.
    std::vector<jump_label_t> caseLabels;
    caseLabels.reserve(cases.size());
    for (const auto& label : cases) {
        as.addBreakPointLevel();
        caseLabels.push_back(label->assemble(as, true));
        as.subBreakPointLevel();
    }
    jump_label_t defaultTarget = breakLabel;
    if (defaultLabel) {
        as.addBreakPointLevel();
        defaultTarget = defaultLabel->assemble(as, true);
        as.subBreakPointLevel();
    }
    cond->assemble(as);
    as.emitSwitch(caseLabels, defaultTarget);

    for (const auto& stmt : stmts)
        stmt->assemble(as);

    as.emitLabel(breakLabel);
    as.leaveControlScope();
    as.checkStackState(mark);
}

void SwitchLabel::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    assemble(as, false);
}

jump_label_t CaseLabel::assemble(Assembler& as, bool dispatch) const {
    PositionAnchor anchor(as, position());
    if (dispatch) {
        as.emitBreakPoint(range(), visibleVarSetId);
        mLabel = jump_label_t::issue(LabelType::Case);
        value->assemble(as);
        return mLabel;
    }
    // Only the switch that holds the label draws it.
    if (mLabel.empty())
        throw errors::Semantics_IllegalCaseStatement(errorAt(as, position()));
    as.emitBreakPoint(range(), visibleVarSetId);
    as.emitLabel(mLabel);
    return mLabel;
}

jump_label_t DefaultLabel::assemble(Assembler& as, bool dispatch) const {
    PositionAnchor anchor(as, position());
    if (dispatch) {
        as.emitBreakPoint(range(), visibleVarSetId);
        mLabel = jump_label_t::issue(LabelType::Default);
        return mLabel;
    }
    if (mLabel.empty())
        throw errors::Semantics_IllegalDefaultStatement(errorAt(as, position()));
    as.emitBreakPoint(range(), visibleVarSetId);
    as.emitLabel(mLabel);
    return mLabel;
}

void BreakStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    const assemble::ControlScope* target = as.findBreakControlScope();
    if (!target)
        throw errors::Semantics_IllegalBreakStatement(errorAt(as, position()));
    as.unwindFinally(*target);
    as.emitJesc(target->breakLabel, *target);
}

void ContinueStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    const assemble::ControlScope* target = as.findContinueControlScope();
    if (!target)
        throw errors::Semantics_IllegalContinueStatement(errorAt(as, position()));
    as.unwindFinally(*target);
    as.emitJesc(target->continueLabel, *target);
}

void ReturnStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    if (value)
        value->assemble(as);
    else
        as.emitPush(Primitive::Void());
    as.unwindAllFinally();
    as.emitRet();
}

void ImportStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    il(as, OpCode::IMPORT, Primitive::String(url), Primitive::String(version));
}

namespace {

// A using statement's operands: the optional alias, the parts of the name, the optional member.
Instruction::operands_t usingOperands(Assembler& as, const qname_id_t& name, const symbol_t* alias,
                                      const symbol_t* member) {
    Instruction::operands_t operands;
    if (alias)
        operands.push_back(symbolOperand(as, *alias));
    for (const symbol_t& part : name.syms())
        operands.push_back(symbolOperand(as, part));
    if (member)
        operands.push_back(symbolOperand(as, *member));
    return operands;
}

template <typename Using>
void emitUsing(Assembler& as, const Using& stmt, OpCode opc, Instruction::operands_t&& operands) {
    PositionAnchor anchor(as, stmt.position());
    as.emitBreakPoint(stmt.range(), stmt.visibleVarSetId);
    il(as, opc, std::move(operands));
}

} // namespace

void UsingNamespaceStmt::assemble(Assembler& as) const {
    emitUsing(as, *this, OpCode::USING_NS, usingOperands(as, name, nullptr, nullptr));
}

void UsingClassStmt::assemble(Assembler& as) const {
    emitUsing(as, *this, OpCode::USING_CLS, usingOperands(as, name, &alias.sym, nullptr));
}

void UsingFunctionStmt::assemble(Assembler& as) const {
    emitUsing(as, *this, OpCode::USING_FUNC, usingOperands(as, name, nullptr, &member));
}

void UsingConstantStmt::assemble(Assembler& as) const {
    emitUsing(as, *this, OpCode::USING_CONST, usingOperands(as, name, nullptr, &member));
}

void VariableDeclStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    // Each declaration stores its value: nothing stays on the stack.
    for (const auto& decl : decls)
        decl->define(as);
}

void ObjectDeclStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    for (const auto& [decl, op, value, block] : objs) {
        switch (op) {
        case BinaryOperatorType::None:
            decl->define(as, true);
            if (block) {
                ScopeExpr::assembleScope(as, block->range(), block, ScopeExpr::ScopeHook(),
                                         [](Assembler& inner) { il(inner, OpCode::CB_OBJDEF_COMP); });
            }
            as.emitPop();
            break;
        case BinaryOperatorType::Assign:
            value->assemble(as);
            decl->define(as, true);
            as.emitXchg();
            as.emitSet();
            as.emitPop();
            break;
        case BinaryOperatorType::Reflect:
            decl->define(as, true);
            // REFLECT consumes the object.
            BinaryOperator::assembleReflectRhs(as, value);
            break;
        case BinaryOperatorType::StreamLeft:
            value->assemble(as);
            decl->define(as, true);
            as.emitXchg();
            il(as, OpCode::STREAM_L);
            as.emitPop();
            break;
        default:
            JEX_ASSERT(false);
        }
    }
}

void FunctionDeclStmt::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    decl->define(as, true);
    as.emitPop();
}

void NamespaceDeclStmt::assemble(Assembler& as) const {
    decl->decl(as);
}

} // namespace jex::compiler::jex5::ast
