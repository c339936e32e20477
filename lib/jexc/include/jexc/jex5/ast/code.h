#pragma once

#include <jexc/common/source_location.h>
#include <jexc/jex5/ast/node.h>
#include <jexc/jex5/ast/types.h>
#include <jexc/jex5/bytecode.h>
#include <jexc/jex5/ids.h>
#include <jexc/jex5/type_info.h>
#include <jexc/jex5/visible_variable_sets.h>

#include <jex/types/non_copy_move.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class QTextStream;

namespace jex::compiler::jex5::ast {

// Numbers the variables of one code section and resolves names to them through nested
// scopes; keeps the sets of variables visible at each point for the debugger. Shared by a
// code section and the assembly section made from it.
//
// Ids run 0, 1, 2, ... in registration order (captures, then parameters, then locals) and
// are never reused. Lookups and registrations take constant time however many names are in
// scope; only the visible set a registration creates costs its own size.
class VariableResolver {
public:
    using VariableInfo = Bytecode::VariableInfo;

    // An enabled scope hides, when it ends, every name registered inside it. A named scope
    // also declares a local of that name (the exception variable of a catch clause).
    class Scope : public jex::non_copy_move {
    public:
        Scope(VariableResolver& resolver, const symbol_with_loc_t& name, bool enabled = true);
        Scope(const std::shared_ptr<VariableResolver>& resolver, const symbol_with_loc_t& name, bool enabled = true);
        ~Scope();

        // The local the scope declared; invalid for a disabled or unnamed scope.
        variable_id_t expVarId() const;

    private:
        VariableResolver& mResolver;
        bool mEnabled;
        symbol_with_loc_t mName;
        variable_id_t mVarExp;
    };

    // While one is alive, find() resolves nothing: a name folded under it is the member
    // name after ".", which names a member of the object on the left, never a local.
    class MemberNameScope : public jex::non_copy_move {
    public:
        explicit MemberNameScope(VariableResolver& resolver) noexcept : mResolver(resolver) {
            ++mResolver.mMemberNameDepth;
        }
        ~MemberNameScope() { --mResolver.mMemberNameDepth; }

    private:
        VariableResolver& mResolver;
    };

    explicit VariableResolver(Context* context);

    // A local.
    variable_id_t add(const symbol_with_loc_t& name, const TypeInfo& type, const annotation_ids_t& annotations);
    // Captures come before everything else, parameters before any local.
    variable_id_t addCaptured(const symbol_with_loc_t& name, const TypeInfo& type, const annotation_ids_t& annotations);
    variable_id_t addParameter(const symbol_with_loc_t& name, const TypeInfo& type, const annotation_ids_t& annotations);
    // A local without type, registered by code generation for a reflected expression.
    variable_id_t addReflectTarget(const symbol_with_loc_t& name, const annotation_ids_t& annotations);

    // The innermost visible variable of that name (names compare as symbols do); invalid
    // when none is in scope or inside a MemberNameScope.
    variable_id_t find(const symbol_t& sym) const;
    variable_id_t nextVariableId() const noexcept;

    std::vector<VariableInfo>& capturedList() noexcept { return mCapturedList; }
    const std::vector<VariableInfo>& capturedList() const noexcept { return mCapturedList; }
    std::vector<VariableInfo>& paramList() noexcept { return mParamList; }
    const std::vector<VariableInfo>& paramList() const noexcept { return mParamList; }
    std::vector<VariableInfo>& variableList() noexcept { return mVariableList; }
    const std::vector<VariableInfo>& variableList() const noexcept { return mVariableList; }

    visible_variable_set_id_t currentVisibleVariableSetId() const noexcept { return mCurrentVisibleSet; }
    // Every distinct visible set, indexed by visible-set id; set 0 is the empty one.
    const VisibleVariableSets& getVisibleVariableSet() const noexcept { return mVisibleSets; }

    // The variable of the innermost named scope (a rethrow throws it again); invalid when none.
    variable_id_t getExceptionVariable() const noexcept;
    // The record of the id, or null.
    const VariableInfo* _find(variable_id_t id) const noexcept;

    Context* context() const noexcept { return mContext; }

private:
    struct NameEntry {
        symbol_t name;
        variable_id_t id;
        variable_id_t hidden; // the entry of the name it hides, visible again when it goes; or invalid
    };
    struct ScopeMark {
        std::size_t names;                     // name-stack size when the scope opened
        visible_variable_set_id_t visibleSet;  // the visible set then
    };

    variable_id_t registerVariable(std::vector<VariableInfo>& list, std::uint32_t kind, const symbol_with_loc_t& name,
                                   const TypeInfo& type, const annotation_ids_t& annotations);
    void enterVariableScope();
    void leaveVariableScope();
    // Selects the visible set after `id` was pushed for `name`, which hides `hidden` (if valid).
    void updateVisibleVars(variable_id_t id, variable_id_t hidden);

    Context* mContext;
    std::vector<VariableInfo> mCapturedList;
    std::vector<VariableInfo> mParamList;
    std::vector<VariableInfo> mVariableList;
    // Every name in scope, oldest first.
    std::vector<NameEntry> mNameStack;
    // Per name in scope, the id of its newest entry in the name stack: the visible one. The
    // entries it hides are reached through their `hidden` links.
    std::unordered_map<symbol_t, variable_id_t> mNameIndex;
    std::vector<ScopeMark> mScopeMarks;
    std::vector<variable_id_t> mVarExp;
    VisibleVariableSets mVisibleSets;
    visible_variable_set_id_t mCurrentVisibleSet;
    int mMemberNameDepth = 0;
};

// The path of nodes being folded in a section, innermost last; lets a node ask about its
// surroundings.
class FoldStack {
public:
    struct Entry {
        ASTNode* node;
        bool direct;      // every node from the section down to this one is a direct part
        bool reflectRhs;  // a reference assignment's right-hand side lies on the path
    };

    // Pushes an entry for the node for its lifetime.
    class Scope : public jex::non_copy_move {
    public:
        Scope(FoldStack& stack, ASTNode* node) : Scope(stack, node, false) {}
        ~Scope();

        // The top entry's direct flag.
        bool isDirectNode() const noexcept;
        // The reflect-rhs flag of the entry below the top.
        bool isReflectRhsExpr() const noexcept;
        // The top is a SuperReference directly under a CallFunction.
        bool isSuperCall() const;
        // The top is a statement directly in the body block of an object declaration.
        bool isObjectDeclDirectUnder() const;

    protected:
        Scope(FoldStack& stack, ASTNode* node, bool reflectRhs);

        FoldStack& mStack;
    };

    // The same, with the reflect-rhs flag set: around the right-hand side of "&=".
    class ReflectRhsScope : public Scope {
    public:
        ReflectRhsScope(FoldStack& stack, ASTNode* node) : Scope(stack, node, true) {}
    };

    // Entries for a run of nodes, each under the one pushed before it, as nested scopes
    // would push them; they come off innermost first, and what is left goes with the run.
    class Run : public jex::non_copy_move {
    public:
        explicit Run(FoldStack& stack) noexcept : mStack(stack), mBase(stack.size()) {}
        ~Run();

        void push(ASTNode* node) { mStack.push(node, false); }
        // Takes off the innermost entry pushed by this run.
        void pop();

    private:
        FoldStack& mStack;
        std::size_t mBase;
    };

    bool empty() const noexcept { return mStack.empty(); }
    std::size_t size() const noexcept { return mStack.size(); }
    const std::vector<Entry>& entries() const noexcept { return mStack; }

private:
    void push(ASTNode* node, bool reflectRhs);
    void pop();

    std::vector<Entry> mStack;
};

// One body of executable code: the main program, a namespace or class body, a method, an
// accessor, a function, a lambda, a constant's initialiser or a reflection section. Drives
// the fold of its statements.
class CodeSection : public ASTNode, public IDirectNodePart {
public:
    JEX_AST_NODE_KIND(CodeSection)
    using SectionType = Bytecode::SectionType;

    CodeSection(Context& context, const common::SourceRange& range, SectionType type, Decl& owner, stmt_list_t body);
    // Registers the captures, then the parameters; a parameter after a parameter pack
    // throws Semantics_IllegalParameterPackSpecification.
    CodeSection(Context& context, const common::SourceRange& range, SectionType type, Decl& owner,
                TypeInfo resultType, const params_t& captures, const params_t& params, stmt_list_t body);
    ~CodeSection() override;

    // Folds the body; once.
    void fold();
    // Compiles the folded body into a new section of the unit; returns its id.
    code_section_id_t assemble(assemble::Context& ctx) const;
    // After the fold: puts the statement first in the body and folds it.
    void push_front_and_fold(Stmt* stmt);

    void dump(QTextStream& s, int level) const override;
    void dump(QTextStream& s, int level, const string_t& title) const;

    // True for the main and class sections only.
    bool isDirectNodePart() const override;

    SectionType sectionType() const noexcept { return mSectionType; }
    Decl& owner() const noexcept { return mOwner; }
    bool isConstant() const noexcept { return mIsConstant; }
    void setConstant(bool value) noexcept { mIsConstant = value; }
    const TypeInfo& resultType() const noexcept { return mResultType; }
    const params_t& captures() const noexcept { return mCaptures; }
    const params_t& params() const noexcept { return mParams; }
    const std::shared_ptr<VariableResolver>& resolver() const noexcept { return mResolver; }
    FoldStack& foldStack() noexcept { return mFoldStack; }
    const stmt_list_t& body() const noexcept { return mBody; }
    bool isFolded() const noexcept { return mFolded; }

private:
    SectionType mSectionType;
    Decl& mOwner;
    bool mIsConstant = false;
    TypeInfo mResultType;
    params_t mCaptures;
    params_t mParams;
    std::shared_ptr<VariableResolver> mResolver;
    FoldStack mFoldStack;
    stmt_list_t mBody;
    bool mFolded = false;
};

} // namespace jex::compiler::jex5::ast
