#include <jexc/jex5/ast/context.h>

#include <jexc/common/compiler_errors.h>

#include <jex/types/assert.h>

#include <algorithm>

namespace jex::compiler::jex5::ast {

Context::Context(Lexer& lexer, bool generateMetaInfo, bool compatMode)
    : mLexer(lexer), mSource(lexer.sourceHolder()), mGenerateMetaInfo(generateMetaInfo), mCompatMode(compatMode) {}

Context::~Context() {
    // Newest first, the reverse of their making; no node destructor reaches another node.
    for (ASTNode* node = mLastMade; node;) {
        ASTNode* before = node->mMadeBefore;
        node->~ASTNode();
        node = before;
    }
}

namespace_t Context::to_ns(const qname_id_t& name) const {
    return namespace_t::fromSymbols(name.syms().toVector());
}

qname_t Context::to_qname(const qname_id_t& name) const {
    return qname_t::fromSymbols(name.syms().toVector());
}

exceptions::Compiler::error_args_t Context::exp_msg(common::SourceLocation l, const string_t& message) const {
    const common::LinePosition p = location(l);
    return exceptions::Compiler::error_args_t(string_t(mSource.url().toString()), p.line(), p.col(), message);
}

namespace {

// The search behind Context::adjustRange for a range its locations do not already name the
// tokens of. Kept out of line, so that the common case (every node the parser builds) pays
// for none of its registers and calls.
[[gnu::noinline]] common::SourceRange trimToTokens(Lexer& lexer, const std::vector<common::Token>& tokens,
                                                   common::SourceRange range) {
    const std::size_t count = tokens.size();
    // Forward from the token at the begin (or the one after the gap holding it).
    bool between = false;
    const common::token_pos_t first = lexer.findTokenPos(range.begin(), between);
    std::size_t i = first.empty() ? 0 : static_cast<std::size_t>(first.id()) + (between ? 1 : 0);
    for (; i < count; ++i) {
        const common::Token& t = tokens[i];
        if (t.range.distance() <= 0)
            continue;
        // A token starting at the (exclusive) end lies outside: taking it would empty a
        // range made of comments only, such as a comment token's own.
        if (t.range.begin() >= range.end() && t.range.begin() > range.begin())
            break;
        range.setBegin(common::SourceLocation(t.range.begin().pos(), static_cast<std::uint32_t>(i)));
        if (lexer.isMeaningfulToken(t.type))
            break;
    }

    // Backward from the last token that ends at or before the end.
    const common::token_pos_t last = lexer.findTokenPos(range.end(), between);
    if (last.empty())
        return range;
    // The end is exclusive: the token holding it is not part of the range. When that is the
    // first token, no token lies before the end (an empty range at the start of the text).
    if (!between && last.id() == 0)
        return range;
    std::size_t j = static_cast<std::size_t>(last.id()) - (between ? 0 : 1);
    for (;; --j) {
        const common::Token& t = tokens[j];
        if (t.range.distance() > 0) {
            // Likewise a token ending at the begin lies outside.
            if (t.range.end() <= range.begin() && t.range.end() < range.end())
                break;
            range.setEnd(common::SourceLocation(t.range.end().pos(), static_cast<std::uint32_t>(j)));
            if (lexer.isMeaningfulToken(t.type))
                break;
        }
        if (j == 0)
            break;
    }
    return range;
}

} // namespace

common::SourceRange Context::adjustRange(common::SourceRange range) const {
    if (range.begin().empty() && !range.end().empty())
        range.setBegin(common::SourceLocation(0));
    JEX_ASSERT(range.begin() <= range.end());

    const std::vector<common::Token>& tokens = mLexer.tokens();
    const std::size_t count = tokens.size();

    // A range that starts where a meaningful token of the list starts and ends where one ends
    // is already trimmed; its locations name those tokens, so no search is needed.
    const std::uint32_t firstHint = range.begin().token();
    const std::uint32_t lastHint = range.end().token();
    if (firstHint <= lastHint && lastHint < count) {
        const common::Token& a = tokens[firstHint];
        const common::Token& b = tokens[lastHint];
        if (a.range.begin() == range.begin() && b.range.end() == range.end() && a.range.distance() > 0 &&
            b.range.distance() > 0 && mLexer.isMeaningfulToken(a.type) && mLexer.isMeaningfulToken(b.type))
            return range;
    }
    return trimToTokens(mLexer, tokens, range);
}

annotation_id_t Context::regAnnotation(const Annotation& annotation) {
    const auto found = std::find(mAnnotations.begin(), mAnnotations.end(), annotation);
    if (found != mAnnotations.end())
        return annotation_id_t(static_cast<std::uint32_t>(found - mAnnotations.begin()));
    mAnnotations.push_back(annotation);
    return annotation_id_t(static_cast<std::uint32_t>(mAnnotations.size() - 1));
}

annotation_id_t Context::regAnnotation(Annotation&& annotation) {
    const auto found = std::find(mAnnotations.begin(), mAnnotations.end(), annotation);
    if (found != mAnnotations.end())
        return annotation_id_t(static_cast<std::uint32_t>(found - mAnnotations.begin()));
    mAnnotations.push_back(std::move(annotation));
    return annotation_id_t(static_cast<std::uint32_t>(mAnnotations.size() - 1));
}

void Context::declareClass(const qname_id_t& fullName, common::SourceLocation at) {
    if (!mClassNames.insert(to_qname(fullName)).second)
        throw exceptions::Compiler::Semantics_DuplicatedClassDeclaration(exp_msg(at, combine(fullName)));
}

SourceMetaInfo* Context::makeMetaInfoNoParent(const common::SourceRange& range, const symbol_t& tag) {
    mMetaInfoList.push_back(std::make_unique<SourceMetaInfo>(this, adjustRange(range), tag));
    return mMetaInfoList.back().get();
}

SourceMetaInfo* Context::makeMetaInfo(const common::SourceRange& range, const symbol_t& tag) {
    SourceMetaInfo* record = makeMetaInfoNoParent(range, tag);
    if (SourceMetaInfo* parent = mFoldMetaStack.top())
        parent->addChild(record);
    return record;
}

SourceMetaInfo* Context::makeMetaInfo(SourceMetaInfo* parent, const common::SourceRange& range, const symbol_t& tag) {
    SourceMetaInfo* record = makeMetaInfoNoParent(range, tag);
    parent->addChild(record);
    return record;
}

void FoldMetaStack::pop() {
    JEX_ASSERT(!mStack.empty());
    mStack.pop_back();
}

FoldMetaStack::Scope::Scope(Context& context, bool detach) : mContext(context), mDetach(detach) {}

void FoldMetaStack::Scope::set(SourceMetaInfo* record) {
    reset();
    mCurrentMetaInfo = record;
    mContext.mFoldMetaStack.push(record);
}

void FoldMetaStack::Scope::reset() {
    if (!mCurrentMetaInfo)
        return;
    if (mDetach) {
        if (SourceMetaInfo* parent = mCurrentMetaInfo->parent())
            parent->removeChild(mCurrentMetaInfo);
    }
    mCurrentMetaInfo = nullptr;
    mContext.mFoldMetaStack.pop();
}

SourceMetaInfo* FoldMetaStack::Scope::operator->() const {
    JEX_ASSERT(mCurrentMetaInfo != nullptr);
    return mCurrentMetaInfo;
}

} // namespace jex::compiler::jex5::ast
