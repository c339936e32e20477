#include <jexc/jex5/asm/assembler.h>

#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

namespace jex::compiler::jex5::assemble {

namespace {

Primitive labelId(const jump_label_t& lbl) noexcept { return Primitive::Integer(static_cast<long long>(lbl.id())); }
Primitive labelTag(const jump_label_t& lbl) noexcept {
    return Primitive::Integer(static_cast<long long>(lbl.tag()));
}

} // namespace

Assembler::Assembler(Context& asmCtx, SectionInfo& section)
    : mAstCtx(asmCtx.astCtx()), mAsmCtx(asmCtx), mSymbolTable(asmCtx.symbolTable()), mSection(section),
      mSectionId(section.id()) {
    // The root scope: the function's own receiver is on the this stack.
    ControlScope root;
    root.thisDepth = 1;
    mControlScopes.push_front(root);
}

Assembler::Assembler(Context& asmCtx, const ast::CodeSection& section)
    : Assembler(asmCtx, asmCtx.new_section(section)) {}

Assembler::~Assembler() { finalize(); }

exceptions::Compiler::error_args_t Assembler::exp_msg(common::SourceLocation location, const string_t& message) const {
    return mAstCtx.exp_msg(location, message);
}

// --- appending ---

void Assembler::emitIL(Instruction&& inst, OpFlags flags) {
    inst.addOpFlags(static_cast<OpFlags>(0xFF), flags);
    mSection.insts().push_back(std::move(inst));
}

void Assembler::emitIL(OpCode opc, OpFlags flags) { emitIL(Instruction::make(opc, mPosition), flags); }

// The operands go to the unit's pool: no allocation of their own.
void Assembler::emitIL(OpCode opc, Primitive&& op0, OpFlags flags) {
    mSection.insts().emplace_back(mAsmCtx.operandPool(), opc, flags, mPosition, std::move(op0));
}

void Assembler::emitIL(OpCode opc, Primitive&& op0, Primitive&& op1, OpFlags flags) {
    mSection.insts().emplace_back(mAsmCtx.operandPool(), opc, flags, mPosition, std::move(op0), std::move(op1));
}

void Assembler::emitIL(OpCode opc, Instruction::operands_t&& operands, OpFlags flags) {
    mSection.insts().emplace_back(mAsmCtx.operandPool(), opc, flags, mPosition, std::move(operands));
}

void Assembler::emitIL(OpCode opc, std::initializer_list<Primitive> operands, OpFlags flags) {
    mSection.insts().emplace_back(mAsmCtx.operandPool(), opc, flags, mPosition, operands);
}

// --- labels and jumps ---

void Assembler::emitLabelled(OpCode opc, const jump_label_t& lbl, bool withInput) {
    JEX_ASSERT(!lbl.empty());
    if (withInput)
        emitIL(opc, {labelId(lbl), labelTag(lbl), Primitive::Void()});
    else
        emitIL(opc, {labelId(lbl), labelTag(lbl)});
}

void Assembler::emitLabel(const jump_label_t& lbl) { emitLabelled(OpCode::LABEL, lbl, false); }
void Assembler::emitJump(const jump_label_t& lbl) { emitLabelled(OpCode::JUMP, lbl, false); }
void Assembler::emitJt(const jump_label_t& lbl) { emitLabelled(OpCode::JT, lbl, true); }
void Assembler::emitJf(const jump_label_t& lbl) { emitLabelled(OpCode::JF, lbl, true); }
void Assembler::emitJnn(const jump_label_t& lbl) { emitLabelled(OpCode::JNN, lbl, true); }
void Assembler::emitJsr(const jump_label_t& lbl) { emitLabelled(OpCode::JSR, lbl, false); }
void Assembler::emitJret() { emitIL(OpCode::JRET); }

void Assembler::emitJesc(const jump_label_t& lbl, const ControlScope& scope) {
    JEX_ASSERT(!lbl.empty());
    emitIL(OpCode::JESC, {labelId(lbl), labelTag(lbl), Primitive::Integer(scope.stackDepth),
                          Primitive::Integer(scope.thisDepth)});
}

void Assembler::emitSwitch(const std::vector<jump_label_t>& caseLabels, const jump_label_t& defaultLabel) {
    JEX_ASSERT(!defaultLabel.empty());
    Instruction::operands_t ops;
    ops.reserve(2 + 2 * caseLabels.size());
    ops.push_back(labelId(defaultLabel));
    ops.push_back(labelTag(defaultLabel));
    for (const jump_label_t& lbl : caseLabels) {
        JEX_ASSERT(!lbl.empty());
        ops.push_back(labelId(lbl));
        ops.push_back(labelTag(lbl));
    }
    emitIL(OpCode::SWITCH, std::move(ops));
}

// --- control scopes ---

ControlScope& Assembler::enterBCControlScope() {
    ControlScope scope;
    scope.stackDepth = mControlScopes.front().stackDepth;
    scope.thisDepth = mControlScopes.front().thisDepth;
    scope.breakLabel = jump_label_t::issue(LabelType::Break);
    scope.continueLabel = jump_label_t::issue(LabelType::Continue);
    mControlScopes.push_front(scope);
    return mControlScopes.front();
}

ControlScope& Assembler::enterFinallyControlScope(const ast::Context&) {
    ControlScope scope;
    scope.stackDepth = mControlScopes.front().stackDepth;
    scope.thisDepth = mControlScopes.front().thisDepth;
    scope.finallyLabel = jump_label_t::issue(LabelType::FinallyBegin);
    mControlScopes.push_front(scope);
    return mControlScopes.front();
}

ControlScope& Assembler::enterStackSaveScope(std::uint32_t stackDepthIncrement, std::uint32_t thisDepthIncrement) {
    ControlScope scope;
    scope.stackDepth = mControlScopes.front().stackDepth + stackDepthIncrement;
    scope.thisDepth = mControlScopes.front().thisDepth + thisDepthIncrement;
    mControlScopes.push_front(scope);
    return mControlScopes.front();
}

void Assembler::leaveControlScope() { mControlScopes.pop_front(); }

ControlScope* Assembler::findBreakControlScope() {
    for (ControlScope& scope : mControlScopes)
        if (!scope.breakLabel.empty())
            return &scope;
    return nullptr;
}

ControlScope* Assembler::findContinueControlScope() {
    for (ControlScope& scope : mControlScopes)
        if (!scope.continueLabel.empty())
            return &scope;
    return nullptr;
}

ControlScope* Assembler::findFinallyControlScope() {
    for (ControlScope& scope : mControlScopes)
        if (!scope.finallyLabel.empty())
            return &scope;
    return nullptr;
}

void Assembler::unwindFinally(const ControlScope& target) {
    for (const ControlScope& scope : mControlScopes) {
        if (!scope.finallyLabel.empty())
            emitJsr(scope.finallyLabel);
        if (&scope == &target)
            break;
    }
}

void Assembler::unwindAllFinally() {
    for (const ControlScope& scope : mControlScopes)
        if (!scope.finallyLabel.empty())
            emitJsr(scope.finallyLabel);
}

// --- try scopes ---

TryScope& Assembler::createTryScope() { return mTryScopes.emplace_back(); }

// --- stop points and stack marks ---

void Assembler::emitBreakPoint(const common::SourceRange& range, visible_variable_set_id_t setId) {
    if (!mAsmCtx.isBreakPointEnabled())
        return;
    emitIL(OpCode::D_VV, Primitive::Integer(setId.id()));
    emitIL(OpCode::D_BP, {Primitive::Integer(range.begin().pos()), Primitive::Integer(range.end().pos()),
                          Primitive::Integer(mBreakPointLevel)});
}

void Assembler::emitVisibleVars(const common::SourceRange&, visible_variable_set_id_t setId) {
    emitIL(OpCode::D_VV, Primitive::Integer(setId.id()));
}

stack_state_serial_t Assembler::markStackState() {
    const stack_state_serial_t serial(mStackStateSerial++);
    if (mAsmCtx.isCheckStackEnabled())
        emitIL(OpCode::D_ST_MK, Primitive::Integer(static_cast<long long>(serial.id())));
    return serial;
}

void Assembler::checkStackState(stack_state_serial_t serial) {
    if (mAsmCtx.isCheckStackEnabled())
        emitIL(OpCode::D_ST_CH, Primitive::Integer(static_cast<long long>(serial.id())));
}

void Assembler::subBreakPointLevel() {
    JEX_ASSERT(mBreakPointLevel > 0);
    --mBreakPointLevel;
}

// --- finalisation ---

void Assembler::finalize() {
    if (mFinalized)
        return;
    mSection.setTryScopeList(std::move(mTryScopes));
    std::size_t count = 0;
    for (auto it = mControlScopes.begin(); it != mControlScopes.end(); ++it)
        ++count;
    if (count != 1) {
        Log::e(LogType::Compiler, [count](QTextStream& s) {
            s << "Assembler : invalid control label count on finalize '" << count << "'1";
        });
    }
    mFinalized = true;
}

// --- position anchors ---

PositionAnchor::PositionAnchor(Assembler& assembler, common::SourceLocation location) noexcept
    : mAssembler(assembler), mSaved(assembler.position()) {
    mAssembler.setPosition(location);
}

void PositionAnchor::update(common::SourceLocation location) noexcept {
    if (mDisposed) {
        mSaved = mAssembler.position();
        mDisposed = false;
    }
    mAssembler.setPosition(location);
}

void PositionAnchor::dispose() noexcept {
    if (mDisposed)
        return;
    mAssembler.setPosition(mSaved);
    mDisposed = true;
}

} // namespace jex::compiler::jex5::assemble
