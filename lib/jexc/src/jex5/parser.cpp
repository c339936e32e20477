#include <jexc/jex5/parser.h>

#include <jexc/common/compiler_errors.h>
#include <jexc/common/tokenizer.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/decl.h>
#include <jexc/jex5/bison_parser.h>
#include <jexc/jex5/lexer.h>
#include "jex5/grammar_values.h"
#include "jex5/token_symbols.h"

#include <jex/types/assert.h>
#include <jex/types/strings.h>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace jex::compiler::jex5 {

using common::SourceLocation;
using common::Token;
using common::TokenType;

Parser::Parser(ast::Context& context, ParserOption options)
    : mContext(context),
      mLexer(context.lexer()),
      mOptions(options),
      mCurToken(nullptr, TokenType::Bof, SourceLocation(-1), 0) {}

Parser::~Parser() = default;

bool Parser::parse() {
    // The lexer's cursor only moves forward: a second run would read an empty text.
    JEX_ASSERT_X(mCurToken.type == TokenType::Bof, "a parser reads its text once");
    {
        grammar::ValueStore values;
        grammar::TokenSymbols symbols(values);
        mValues = &values;
        mTokenSymbols = &symbols;
        int result;
        try {
            result = jex5yyparse(*this);
        } catch (...) {
            mValues = nullptr;
            mTokenSymbols = nullptr;
            throw;
        }
        mValues = nullptr;
        mTokenSymbols = nullptr;
        std::vector<PendingNode>().swap(mPendingNodes);
        if (result != 0)
            return false;
    }
    if (const auto& root = mContext.rootNode())
        root->fold();
    // Every node has its trimmed range now: code generation reads no token.
    mLexer.releaseTokens();
    if (mContext.isGenerateMetaInfoEnabled()) {
        // The lexer's list leaves comments out: tokenize again, as the lexer does, keeping them.
        mContext.implementCommentInfo(
            common::Tokenizer::tokenize(mLexer.sourceHolder(), common::Tokenizer::Option{}, {TokenType::NewLine}));
    }
    return true;
}

void Parser::checkNesting(const common::SourceRange& range, bool chainLink) {
    std::uint32_t depth = 1;
    // The children come off the back, the first one last.
    bool hasChild = false;
    PendingNode first{};
    while (!mPendingNodes.empty()) {
        const common::SourceRange& inner = mPendingNodes.back().range;
        if (inner.begin() < range.begin() || range.end() < inner.end())
            break;
        if (hasChild)
            depth = std::max(depth, first.depth + 1);
        first = mPendingNodes.back();
        hasChild = true;
        mPendingNodes.pop_back();
    }
    if (hasChild)
        depth = std::max(depth, first.depth + (chainLink && first.chainLink ? 0 : 1));
    if (depth > MaxNestingDepth) {
        const SourceLocation at = range.begin().empty() ? mCurToken.range.begin() : range.begin();
        string_t detail(u"入れ子が深すぎます。(上限 ");
        detail += strings::from(MaxNestingDepth);
        detail.append(u")");
        throw exceptions::Compiler::Syntax_NestingTooDeep(mContext.exp_msg(at, detail));
    }
    mPendingNodes.push_back(PendingNode{range, depth, chainLink});
}

int Parser::lex(grammar::value_t* value, common::SourceRange* range) {
    mPrevToken = mCurToken;
    do
        mCurToken = mLexer.nextToken();
    while (!mLexer.isMeaningfulToken(mCurToken.type));
    const Token& token = mCurToken;

    switch (token.type) {
    case TokenType::Reserved:
    case TokenType::EventKeyword:
    case TokenType::DollarName:
    case TokenType::DollarDollarName:
    case TokenType::Annotation:
    case TokenType::LiteralName:
        value->sym = mTokenSymbols->get(token);
        break;
    case TokenType::Symbol:
        value->sym = mTokenSymbols->get(token);
        // Backquotes with nothing between them: no declaration or look-up takes an empty name.
        if (value->sym->empty())
            syntaxError();
        break;
    case TokenType::String:
        value->prim = mValues->make<Primitive>(Primitive::String(token.toString()));
        break;
    case TokenType::Integer:
        value->prim = mValues->make<Primitive>(Primitive::Integer(token.getInteger()));
        break;
    case TokenType::Number:
        value->prim = mValues->make<Primitive>(Primitive::Number(token.getNumber()));
        break;
    case TokenType::Fixed:
        value->prim = mValues->make<Primitive>(Primitive::Fixed(token.getFixed()));
        break;
    case TokenType::Boolean:
        value->prim = mValues->make<Primitive>(Primitive::Boolean(token.getBoolean()));
        break;
    case TokenType::LiteralBody:
        value->str = mValues->make<string_t>(token.getTokenString());
        break;
    default:
        break;
    }
    // The range knows its token, so that the nodes built over it trim it without a search.
    const std::uint32_t index = mLexer.lastTokenIndex();
    *range = common::SourceRange(SourceLocation(token.range.begin().pos(), index),
                                 SourceLocation(token.range.end().pos(), index));
    return static_cast<int>(token.type);
}

string_t Parser::errorDetail(const Token& token, const Token& previous) const {
    const common::LinePosition at = mContext.location(token.range.begin());
    string_t detail(u"不正な");
    detail += token.toHRString();
    detail.append(u"です。 (");
    detail += previous.toHRString();
    detail.append(u"を処理中)[");
    detail += at.toString();
    detail.append(u"]");
    return detail;
}

void Parser::syntaxError() const {
    throw exceptions::Compiler::Syntax_SyntaxError(
        mContext.exp_msg(mCurToken.range.begin(), errorDetail(mCurToken, mPrevToken)));
}

SourceLocation Parser::firstMeaningfulLocation() const {
    const std::vector<Token>& tokens = mLexer.tokens();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (mLexer.isMeaningfulToken(tokens[i].type))
            return SourceLocation(tokens[i].range.begin().pos(), static_cast<std::uint32_t>(i));
    }
    return mLexer.firstMeaningfulToken().range.begin(); // the fatal check of a list without one
}

void Parser::supplySemicolon(SourceLocation at) {
    mLexer.insertToken(Token(mLexer.src(), TokenType::Semicolon, at, 0));
    // The look-ahead is read again after the ";".
    mLexer.ungetToken();
}

void Parser::reject(ErrorFactory factory, SourceLocation at) const {
    // The construct's first meaningful token, and the meaningful token before it.
    const std::vector<Token>& tokens = mLexer.tokens();
    bool between = false;
    const common::token_pos_t pos = mLexer.findTokenPos(at, between);
    std::size_t index = pos.empty() ? 0 : static_cast<std::size_t>(pos.id()) + (between ? 1 : 0);
    while (index + 1 < tokens.size() && !mLexer.isMeaningfulToken(tokens[index].type))
        ++index;
    const Token& token = tokens[index];
    Token previous(nullptr, TokenType::Bof, SourceLocation(-1), 0);
    for (std::size_t i = index; i > 0;) {
        if (mLexer.isMeaningfulToken(tokens[--i].type)) {
            previous = tokens[i];
            break;
        }
    }
    throw factory(mContext.exp_msg(token.range.begin(), errorDetail(token, previous)));
}

} // namespace jex::compiler::jex5
