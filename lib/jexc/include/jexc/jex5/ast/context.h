#pragma once

#include <jexc/common/compiler_error_args.h>
#include <jexc/common/line_position.h>
#include <jexc/common/source_holder.h>
#include <jexc/common/source_location.h>
#include <jexc/common/token.h>
#include <jexc/jex5/annotation.h>
#include <jexc/jex5/ast/meta_info.h>
#include <jexc/jex5/ast/node.h>
#include <jexc/jex5/ast/types.h>
#include <jexc/jex5/ids.h>
#include <jexc/jex5/lexer.h>
#include <jexc/jex5/qname_id.h>

#include <jex/types/non_copy_move.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QDomDocument>
#include <QString>

#include <memory>
#include <memory_resource>
#include <new>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

class QTextStream;

namespace jex::compiler::jex5::ast {

// The code-completion records open while folding, innermost last.
class FoldMetaStack {
public:
    // Holds at most one record on the stack for its lifetime. Declarations and statements
    // open one around their fold, so that records made meanwhile become children of theirs.
    // With `detach`, the record leaves its parent again when the scope ends (its whole
    // subtree then disappears from the document; the context still owns the records).
    class Scope : public jex::non_copy_move {
    public:
        Scope(Context& context, bool detach);
        ~Scope() { reset(); }

        // Replaces the held record (after reset) and pushes it on the stack.
        void set(SourceMetaInfo* record);
        void reset();
        SourceMetaInfo* get() const noexcept { return mCurrentMetaInfo; }
        SourceMetaInfo* operator->() const;

    private:
        Context& mContext;
        SourceMetaInfo* mCurrentMetaInfo = nullptr;
        bool mDetach;
    };

    bool empty() const noexcept { return mStack.empty(); }
    SourceMetaInfo* top() const noexcept { return mStack.empty() ? nullptr : mStack.back(); }
    std::size_t size() const noexcept { return mStack.size(); }

private:
    void push(SourceMetaInfo* record) { mStack.push_back(record); }
    void pop();

    std::vector<SourceMetaInfo*> mStack;
};

// The parse context of one source, from parsing to the end of folding: owns the arena of
// the syntax tree, the annotations the nodes refer to and the code-completion records.
// The lexer (and its source holder) must outlive it; everything holding a node of its tree
// must be gone before it.
class Context : public jex::non_copy_move {
public:
    Context(Lexer& lexer, bool generateMetaInfo, bool compatMode);
    ~Context();

    // Makes a node in the arena, owned by the context until it ends: make<T>(args...)
    // constructs T(*this, args...). A constructor that throws leaves nothing to destroy.
    template <class T, class... Args>
    T* make(Args&&... args) {
        static_assert(std::is_base_of_v<ASTNode, T>);
        T* made = new (mArena.allocate(sizeof(T), alignof(T))) T(*this, std::forward<Args>(args)...);
        made->mMadeBefore = mLastMade;
        mLastMade = made;
        return made;
    }

    Lexer& lexer() const noexcept { return mLexer; }
    const common::SourceHolder& src() const noexcept { return mSource; }
    bool isGenerateMetaInfoEnabled() const noexcept { return mGenerateMetaInfo; }
    bool isCompatMode() const noexcept { return mCompatMode; }

    const string_t& externalResourcePath() const noexcept { return mExternalResourcePath; }
    void setExternalResourcePath(string_t path) { mExternalResourcePath = std::move(path); }

    std::vector<Annotation>& annotations() noexcept { return mAnnotations; }
    const std::vector<Annotation>& annotations() const noexcept { return mAnnotations; }

    TranslationUnit* rootNode() const noexcept { return mRootNode; }
    void setRootNode(TranslationUnit* root) noexcept { mRootNode = root; }

    FoldMetaStack& foldMetaStack() noexcept { return mFoldMetaStack; }

    // The tree dump, from the root at level 0.
    void dump(QTextStream& s) const;

    common::LinePosition location(common::SourceLocation l) const { return mSource.location(l); }
    // The range shrunk to the meaningful tokens it holds: comments and line breaks at
    // either end are cut off.
    common::SourceRange adjustRange(common::SourceRange range) const;

    string_t combine(const qname_id_t& name) const { return name.str(); }
    namespace_t to_ns(const qname_id_t& name) const;
    qname_t to_qname(const qname_id_t& name) const;

    // (source URL, line, column, message): what every factory of the Compiler catalogue takes.
    exceptions::Compiler::error_args_t exp_msg(common::SourceLocation l, const string_t& message) const;

    // Equal annotations share one id.
    annotation_id_t regAnnotation(const Annotation& annotation);
    annotation_id_t regAnnotation(Annotation&& annotation);
    // Whether every annotation is known, allowed at the location and well-formed.
    bool isSemanticValidAnnotation(AnnotationLocation location, const annotation_ids_t& ids) const;

    // Throws Semantics_DuplicatedClassDeclaration at `at` when a class of that full name
    // was already declared in this source (names compare as symbols do).
    void declareClass(const qname_id_t& fullName, common::SourceLocation at);

    // Code-completion records; the context owns them all.
    SourceMetaInfo* makeMetaInfoNoParent(const common::SourceRange& range, const symbol_t& tag);
    // Attached to the innermost open record, when there is one.
    SourceMetaInfo* makeMetaInfo(const common::SourceRange& range, const symbol_t& tag);
    SourceMetaInfo* makeMetaInfo(SourceMetaInfo* parent, const common::SourceRange& range, const symbol_t& tag);
    const std::vector<std::unique_ptr<SourceMetaInfo>>& metaInfoList() const noexcept { return mMetaInfoList; }

    // Attaches each comment token to the innermost record holding its begin; does nothing
    // without meta-info generation.
    void implementCommentInfo(const std::vector<common::Token>& tokens);
    // The code-completion document; a null document without meta-info generation.
    QDomDocument exportCodeCompletionInfo() const;
    // The same document as text, the same on every run: what QDomDocument::toString(-1)
    // writes, but with each element's attributes in its record's order (the DOM writes them in
    // hash order). A null text without meta-info generation.
    QString exportCodeCompletionText() const;

private:
    Lexer& mLexer;
    const common::SourceHolder& mSource;
    bool mGenerateMetaInfo;
    bool mCompatMode;
    // Released in reverse order: records first, the resource path last.
    string_t mExternalResourcePath;
    std::pmr::monotonic_buffer_resource mArena;
    // The newest node of the arena; the destructor destroys them from here back.
    ASTNode* mLastMade = nullptr;
    TranslationUnit* mRootNode = nullptr;
    std::vector<Annotation> mAnnotations;
    std::unordered_set<qname_t> mClassNames;
    FoldMetaStack mFoldMetaStack;
    std::vector<std::unique_ptr<SourceMetaInfo>> mMetaInfoList;

    friend class FoldMetaStack::Scope;
};

} // namespace jex::compiler::jex5::ast
