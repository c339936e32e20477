#include <jexc/jex5/ast/code.h>

#include <jexc/common/compiler_errors.h>
#include <jexc/jex5/ast/context.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QTextStream>

namespace jex::compiler::jex5::ast {

CodeSection::CodeSection(Context& context, const common::SourceRange& range, SectionType type, Decl& owner,
                         stmt_list_t body)
    : CodeSection(context, range, type, owner, TypeInfo(), params_t(), params_t(), std::move(body)) {}

CodeSection::CodeSection(Context& context, const common::SourceRange& range, SectionType type, Decl& owner,
                         TypeInfo resultType, const params_t& captures, const params_t& params, stmt_list_t body)
    : ASTNode(context, range),
      mSectionType(type),
      mOwner(owner),
      mResultType(std::move(resultType)),
      mCaptures(captures),
      mParams(params),
      mResolver(std::make_shared<VariableResolver>(&context)),
      mBody(std::move(body)) {
    if (type == SectionType::RefInit || type == SectionType::RefEval) {
        JEX_ASSERT(captures.empty());
        JEX_ASSERT(params.empty());
        return;
    }
    for (const param_t& c : mCaptures)
        mResolver->addCaptured(symbol_with_loc_t(std::get<0>(c), std::get<1>(c).begin()), std::get<2>(c), {});
    bool afterPack = false;
    for (const param_t& p : mParams) {
        const common::SourceRange& r = std::get<1>(p);
        if (afterPack)
            throw exceptions::Compiler::Semantics_IllegalParameterPackSpecification(context.exp_msg(r.begin(), {}));
        mResolver->addParameter(symbol_with_loc_t(std::get<0>(p), r.begin()), std::get<2>(p), {});
        afterPack = std::get<2>(p).isVarArgs();
    }
}

CodeSection::~CodeSection() = default;

bool CodeSection::isDirectNodePart() const {
    return mSectionType == SectionType::Main || mSectionType == SectionType::Class;
}

void CodeSection::fold() {
    const bool folded = mFolded;
    JEX_ASSERT(!folded);
    FoldStack::Scope node(mFoldStack, this);
    VariableResolver::Scope scope(*mResolver, symbol_with_loc_t(), true);

    Context& ctx = context();
    if (ctx.isGenerateMetaInfoEnabled()) {
        for (const param_t& c : mCaptures) {
            ctx.makeMetaInfo(std::get<1>(c), sym(u"captured"))
                ->set(sym(u"name"), std::get<0>(c))
                .set(sym(u"type"), std::get<2>(c));
        }
        for (const param_t& p : mParams) {
            ctx.makeMetaInfo(std::get<1>(p), sym(u"param"))
                ->set(sym(u"name"), std::get<0>(p))
                .set(sym(u"type"), std::get<2>(p));
        }
    }
    for (Stmt* stmt : mBody)
        stmt->fold(*this);
    mFolded = true;
}

void CodeSection::push_front_and_fold(Stmt* stmt) {
    const bool folded = mFolded;
    JEX_ASSERT(folded);
    mBody.insert(mBody.begin(), stmt);
    stmt->fold(*this);
}

void CodeSection::dump(QTextStream& s, int level) const {
    dump(s, level, string_t(u"code"));
}

void CodeSection::dump(QTextStream& s, int level, const string_t& title) const {
    indent(s, level) << title << ends;
    if (!mResultType.empty()) {
        indent(s, level + 1) << "result type" << ends;
        indent(s, level + 2) << mResultType.str() << ends;
    }
    if (!mCaptures.empty()) {
        indent(s, level + 1) << "captured variables" << ends;
        for (const param_t& c : mCaptures)
            indent(s, level + 2) << std::get<0>(c) << ends;
    }
    if (!mParams.empty()) {
        indent(s, level + 1) << "params" << ends;
        for (const param_t& p : mParams) {
            const TypeInfo& type = std::get<2>(p);
            indent(s, level + 2) << std::get<0>(p);
            // A parameter pack shows as "name..."; a declared type as "name : type".
            if (type.isVarArgs())
                s << type.str();
            else if (!type.empty())
                s << " : " << type.str();
            s << ends;
        }
    }
    indent(s, level + 1) << "body" << ends;
    for (Stmt* stmt : mBody)
        stmt->dump(s, level + 2);
}

} // namespace jex::compiler::jex5::ast
