#pragma once

#include <jexc/common/source_location.h>
#include <jexc/jex5/asm/labels.h>
#include <jexc/jex5/bytecode.h>
#include <jexc/jex5/ids.h>
#include <jexc/jex5/instruction.h>
#include <jexc/jex5/qname_id.h>
#include <jexc/jex5/symbol_table.h>
#include <jexc/jex5/type_info.h>

#include <jex/types/id_base.h>
#include <jex/types/non_copy_move.h>
#include <jex/types/primitive.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace jex::compiler::jex5 {

namespace ast {
class Context;
class CodeSection;
class VariableResolver;
} // namespace ast

struct _constant_id_tag;
// Index into a unit's constant table; constant 0 is void.
using constant_id_t = jex::id_base_t<_constant_id_tag, std::int64_t, -1>;

namespace assemble {

enum class AssembleMode : std::int32_t {
    Normal = 0, // expression statements drop their value; main returns void
    Eval = 1,   // expression statements store their value as the unit's result; main halts
};

// Compared as an integer: above None enables the basic passes, above Basic all of them.
enum class OptimizeLevel : std::int32_t {
    None = 0,
    Basic = 1,
    Full = 2,
};

// A section's instructions in order; the optimiser and the label binding compact it in place.
using inst_list_t = std::vector<Instruction>;

class Context;

// One code section being assembled: what becomes a Bytecode::CodeSection.
class SectionInfo {
public:
    SectionInfo(Context& asmCtx, code_section_id_t id, string_t caption, Bytecode::SectionType type,
                const common::SourceRange& range, bool isConst, TypeInfo returnType,
                std::shared_ptr<ast::VariableResolver> resolver);
    SectionInfo(SectionInfo&&) = default;
    SectionInfo(const SectionInfo&) = delete;
    SectionInfo& operator=(const SectionInfo&) = delete;
    ~SectionInfo();

    Context& asmCtx() const noexcept { return mAsmCtx; }
    code_section_id_t id() const noexcept { return mId; }
    const string_t& caption() const noexcept { return mCaption; }
    Bytecode::SectionType type() const noexcept { return mType; }
    const common::SourceRange& range() const noexcept { return mRange; }
    bool isConst() const noexcept { return mIsConst; }
    const TypeInfo& returnType() const noexcept { return mReturnType; }

    inst_list_t& insts() noexcept { return mInsts; }
    const inst_list_t& insts() const noexcept { return mInsts; }

    const try_scope_list_t& tryScopeList() const noexcept { return mTryScopeList; }
    // Takes over the scopes, leaving `list` empty.
    void setTryScopeList(try_scope_list_t&& list);

    ast::VariableResolver& variableResolver();
    const ast::VariableResolver& variableResolver() const;

private:
    Context& mAsmCtx;
    code_section_id_t mId;
    string_t mCaption;
    Bytecode::SectionType mType;
    common::SourceRange mRange;
    bool mIsConst;
    TypeInfo mReturnType;
    std::shared_ptr<ast::VariableResolver> mVariableResolver;
    inst_list_t mInsts;
    try_scope_list_t mTryScopeList;
};

// Everything code generation of one source produces until it becomes a Bytecode: code,
// namespace and class sections, the symbol table and the constant table. One unit, once.
class Context : public jex::non_copy_move {
public:
    // The parse context must outlive this one.
    Context(const ast::Context& astCtx, AssembleMode mode);
    ~Context();

    void setOptimizeLevel(OptimizeLevel level) noexcept { mOptimizeLevel = level; }
    OptimizeLevel optimizeLevel() const noexcept { return mOptimizeLevel; }
    void setBreakPointEnabled(bool enabled) noexcept { mBreakPointEnabled = enabled; }
    bool isBreakPointEnabled() const noexcept { return mBreakPointEnabled; }
    void setCheckStackEnabled(bool enabled) noexcept { mCheckStackEnabled = enabled; }
    bool isCheckStackEnabled() const noexcept { return mCheckStackEnabled; }
    void setEncrypted(bool encrypted) noexcept { mEncrypted = encrypted; }
    bool isEncrypted() const noexcept { return mEncrypted; }
    void setResourceId(const string_t& resourceId) { mResourceId = resourceId; }
    const string_t& resourceId() const noexcept { return mResourceId; }

    const ast::Context& astCtx() const noexcept { return mAstCtx; }
    AssembleMode assembleMode() const noexcept { return mAssembleMode; }

    SymbolTable& symbolTable() noexcept { return mSymbolTable; }
    const SymbolTable& symbolTable() const noexcept { return mSymbolTable; }
    // Where the instructions of this unit keep their operands; the unit takes it over.
    OperandPool& operandPool() noexcept { return mOperandPool; }
    std::vector<Primitive>& consts() noexcept { return mConsts; }
    const std::vector<Primitive>& consts() const noexcept { return mConsts; }

    // The id of an equal constant (same type, equal value), else of a newly appended copy.
    constant_id_t regConst(const Primitive& value);

    // The symbol's id in the table as four little-endian bytes, the operand the member-access
    // instructions read; made once per symbol, as a unit names the same few many times.
    const Primitive& symbolIdOperand(const symbol_t& symbol);

    // `id`, when given, receives the new section's id (the number of sections before).
    Bytecode::NamespaceSection& new_namespace(ns_section_id_t* id);
    Bytecode::ClassSection& new_class();
    const std::vector<std::unique_ptr<Bytecode::NamespaceSection>>& namespaceSections() const noexcept {
        return mNamespaceSections;
    }
    const std::vector<std::unique_ptr<Bytecode::ClassSection>>& classSections() const noexcept {
        return mClassSections;
    }

    // The first property of that name (case ignored) of the first class section of that name,
    // with the class section's index and the property's position; (null, 0, 0) when none.
    std::tuple<const Bytecode::PropertyInfo*, std::size_t, std::size_t>
    findPropertyInfo(const qname_id_t& className, const symbol_t& propertyName) const;

    // A section for a syntax-tree code section, named after its owning declaration.
    SectionInfo& new_section(const ast::CodeSection& section);
    // The main section (type Main) always takes id 0; any other the next free id.
    SectionInfo& new_section(Bytecode::SectionType type, const common::SourceRange& range, const string_t& name,
                             bool isConst, const TypeInfo& returnType,
                             std::shared_ptr<ast::VariableResolver> resolver);

    // Indexed by code-section id; slot 0 is null until the main section exists.
    const std::vector<std::unique_ptr<SectionInfo>>& sections() const noexcept { return mSections; }

    // Has the tree generate its code, optimises it and builds the unit: labels become relative
    // offsets, try scopes try frames, stop points breakable points. Once per context; label
    // errors of broken code generation are thrown as compiler errors.
    bytecode_ptr_t compile();

private:
    std::shared_ptr<Bytecode> toBytecode();

    const ast::Context& mAstCtx;
    AssembleMode mAssembleMode;
    OptimizeLevel mOptimizeLevel = OptimizeLevel::None;
    bool mCheckStackEnabled = false;
    bool mBreakPointEnabled = false;
    string_t mResourceId;
    bool mEncrypted = false;
    SymbolTable mSymbolTable;
    OperandPool mOperandPool; // before the sections: it outlives their instructions
    std::vector<Primitive> mConsts;
    std::unordered_map<Primitive, constant_id_t, std::hash<Primitive>, primitive_strict_equal_to> mConstIndex;
    std::vector<Primitive> mSymbolIdOperands; // by symbol id; void until first asked for
    std::vector<std::unique_ptr<Bytecode::NamespaceSection>> mNamespaceSections;
    std::vector<std::unique_ptr<Bytecode::ClassSection>> mClassSections;
    std::vector<std::unique_ptr<SectionInfo>> mSections;
};

} // namespace assemble
} // namespace jex::compiler::jex5
