#pragma once

#include <jexc/common/compiler_error_args.h>
#include <jexc/common/source_location.h>
#include <jexc/jex5/asm/context.h>
#include <jexc/jex5/asm/labels.h>
#include <jexc/jex5/bytecode.h>
#include <jexc/jex5/ids.h>
#include <jexc/jex5/instruction.h>
#include <jexc/jex5/opcode.h>
#include <jexc/jex5/qname_id.h>

#include <jex/types/finally_action.h>
#include <jex/types/id_base.h>
#include <jex/types/non_copy_move.h>
#include <jex/types/primitive.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstdint>
#include <forward_list>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace jex::compiler::jex5 {

namespace ast {
class Expr;
} // namespace ast

namespace assemble {

struct _stack_state_serial_tag;
using stack_state_serial_t = jex::id_base_t<_stack_state_serial_tag, std::uint64_t, 0>;

// Writes the instruction list of one code section. Every emit operation appends one
// instruction stamped with the current position; jumps name symbolic labels that the
// compile step turns into relative offsets.
class Assembler : public jex::non_copy_move {
public:
    Assembler(Context& asmCtx, SectionInfo& section);
    // Starts a new section of the context for the syntax-tree section.
    Assembler(Context& asmCtx, const ast::CodeSection& section);
    // Finalizes.
    ~Assembler();

    const ast::Context& astCtx() const noexcept { return mAstCtx; }
    Context& asmCtx() noexcept { return mAsmCtx; }
    const Context& asmCtx() const noexcept { return mAsmCtx; }
    SymbolTable& symbolTable() noexcept { return mSymbolTable; }
    const SymbolTable& symbolTable() const noexcept { return mSymbolTable; }
    SectionInfo& section() noexcept { return mSection; }
    const SectionInfo& section() const noexcept { return mSection; }
    code_section_id_t sectionId() const noexcept { return mSectionId; }
    Bytecode::SectionType sectionType() const noexcept { return mSection.type(); }
    ast::VariableResolver& variableResolver() { return mSection.variableResolver(); }
    const ast::VariableResolver& variableResolver() const { return mSection.variableResolver(); }
    common::SourceLocation position() const noexcept { return mPosition; }
    void setPosition(common::SourceLocation position) noexcept { mPosition = position; }

    // The error arguments for a compiler error at `location`.
    exceptions::Compiler::error_args_t exp_msg(common::SourceLocation location, const string_t& message) const;

    // --- appending: replaces all flag bits by `flags` and appends at the end ---
    void emitIL(Instruction&& inst, OpFlags flags = OpFlags::None);
    void emitIL(OpCode opc, OpFlags flags = OpFlags::None);
    void emitIL(OpCode opc, Primitive&& op0, OpFlags flags = OpFlags::None);
    void emitIL(OpCode opc, Primitive&& op0, Primitive&& op1, OpFlags flags = OpFlags::None);
    void emitIL(OpCode opc, Instruction::operands_t&& operands, OpFlags flags = OpFlags::None);
    void emitIL(OpCode opc, std::initializer_list<Primitive> operands, OpFlags flags = OpFlags::None);

    // --- labels and jumps (an empty label is a broken invariant) ---
    void emitLabel(const jump_label_t& lbl);
    void emitJump(const jump_label_t& lbl);
    void emitJt(const jump_label_t& lbl);
    void emitJf(const jump_label_t& lbl);
    void emitJnn(const jump_label_t& lbl);
    void emitJsr(const jump_label_t& lbl);
    void emitJret();
    // A jump out of nested scopes that restores the depths of `scope`.
    void emitJesc(const jump_label_t& lbl, const ControlScope& scope);
    // The case values and then the subject are on the stack.
    void emitSwitch(const std::vector<jump_label_t>& caseLabels, const jump_label_t& defaultLabel);

    // --- control scopes; references stay valid until the scope is left ---
    // New break and continue labels (the caller may clear either), the depths of the top.
    ControlScope& enterBCControlScope();
    // A new finally label, the depths of the top; the context is not used.
    ControlScope& enterFinallyControlScope(const ast::Context& ctx);
    // The top's depths plus the increments, no labels.
    ControlScope& enterStackSaveScope(std::uint32_t stackDepthIncrement, std::uint32_t thisDepthIncrement);
    // Removes the top scope; code generation leaves exactly what it entered, never the root.
    void leaveControlScope();
    // Innermost scope with such a label, or null.
    ControlScope* findBreakControlScope();
    ControlScope* findContinueControlScope();
    ControlScope* findFinallyControlScope();
    // Calls every finally block from the top down to and including `target`'s own.
    void unwindFinally(const ControlScope& target);
    // Calls every finally block, innermost first.
    void unwindAllFinally();

    // --- try scopes, in creation order; a reference stays valid for the assembler's life ---
    TryScope& createTryScope();

    // --- stop points and stack marks ---
    // _D_VV and _D_BP when breakable points are on, else nothing.
    void emitBreakPoint(const common::SourceRange& range, visible_variable_set_id_t setId);
    // _D_VV always.
    void emitVisibleVars(const common::SourceRange& range, visible_variable_set_id_t setId);
    // The next serial; _D_ST_MK only when stack checks are on.
    stack_state_serial_t markStackState();
    // _D_ST_CH only when stack checks are on.
    void checkStackState(stack_state_serial_t serial);
    void addBreakPointLevel() noexcept { ++mBreakPointLevel; }
    // Lowering below 0 is a broken invariant.
    void subBreakPointLevel();
    std::int64_t breakPointLevel() const noexcept { return mBreakPointLevel; }

    // Hands the try scopes to the section and reports unbalanced control scopes; once.
    void finalize();
    bool isFinalized() const noexcept { return mFinalized; }

    // --- values, variables, names and calls ---
    void emitPush(const Primitive& value);
    void emitPop();
    void emitDup();
    void emitXchg();
    void emitBox();
    void emitUnbox();
    void emitExpand();
    void emitLoad(variable_id_t var);
    void emitSto(variable_id_t var);
    void emitStoRet();
    void emitReflect(code_section_id_t initSection, code_section_id_t evalSection);
    void emitCompSto(CompoundOperatorType type, variable_id_t var);
    void emitCompSet(CompoundOperatorType type);
    void emitCompSet(CompoundOperatorType type, constant_id_t constant);
    void emitInclSto(IncrementOperatorType type, variable_id_t var);
    void emitInclSet(IncrementOperatorType type);
    // PUSH null for a name without parts.
    void emitGetNS(const qname_id_t& name);
    void emitGetAny(const symbol_t& name);
    void emitGetProp(const symbol_t& name);
    // `declared`: made by a declaration ("Sd"); `stored`: by a statement, not a lambda ("St").
    void emitNewFunc(code_section_id_t section, std::uint64_t captureCount, const symbol_t& name, bool declared,
                     bool stored);
    void emitSet();
    void emitPushThis();
    void emitPopThis();
    void emitCall(std::uint64_t groups);
    void emitRet();
    void emitThrow();

    // Evaluates the arguments in order, each run of plain arguments followed by its length and
    // each expanded one by EXPAND; returns the number of groups for CALL.
    std::uint64_t emitCallArgs(const std::vector<std::pair<ast::Expr*, bool>>& args);
    // Assembles the expression; in a reflect initialiser a reference also records its object.
    static void emitExprForReflect(Assembler& assembler, const ast::Expr& expr);
    // What emitExprForReflect runs after the expression: recording, or nothing.
    static jex::_finally_action prepareEmitExprForReflect(Assembler& assembler, const ast::Expr& expr);

private:
    void emitLabelled(OpCode opc, const jump_label_t& lbl, bool withInput);
    void emitSymbolBinary(OpCode opc, const symbol_t& name, std::size_t voidInputs);

    const ast::Context& mAstCtx;
    Context& mAsmCtx;
    SymbolTable& mSymbolTable;
    bool mFinalized = false;
    SectionInfo& mSection;
    code_section_id_t mSectionId;
    common::SourceLocation mPosition{0};
    std::uint64_t mStackStateSerial = 1;
    // Innermost first; the root scope stays at the bottom.
    std::forward_list<ControlScope> mControlScopes;
    std::int64_t mBreakPointLevel = 0;
    try_scope_list_t mTryScopes;
};

// Moves the assembler's position for the span of one node and restores it afterwards.
class PositionAnchor : public jex::non_copy_move {
public:
    PositionAnchor(Assembler& assembler, common::SourceLocation location) noexcept;
    ~PositionAnchor() { dispose(); }

    // After a dispose, saves the then current position again.
    void update(common::SourceLocation location) noexcept;
    // Restores the saved position; a second call does nothing.
    void dispose() noexcept;

private:
    Assembler& mAssembler;
    common::SourceLocation mSaved;
    bool mDisposed = false;
};

} // namespace assemble
} // namespace jex::compiler::jex5
