#pragma once

#include <jexc/common/source_location.h>
#include <jexc/common/token.h>
#include <jexc/jexexp/ast.h>
#include <jexc/jexexp/bison_parser.h>
#include <jexc/jexexp/lexer.h>

#include <string>
#include <utility>

namespace jex::compiler::jexexp {

namespace ast {
class Context;
}

// Reads one error-definition file into its context. The context must outlive the parser.
class Parser {
public:
    explicit Parser(ast::Context& context);
    ~Parser();

    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // True when the whole file was accepted; its declarations are then the context's
    // content. After a syntax error (logged) the content is left as it was. Called once.
    bool parse();

    // The grammar's token source: the next meaningful token's code, its value and range.
    // Tokens the grammar cannot take (unknown characters, integers beyond 64 bits, names
    // that cannot be written in C++) come as the undefined token, a syntax error.
    int yylex(BisonParser::value_type* value, common::SourceRange* range);
    // Logs the syntax error at the current token; the range and message are not used.
    void yyerror(const BisonParser& parser, const common::SourceRange& range, const std::string& message);

    ast::Context& context() noexcept { return mContext; }

private:
    friend class BisonParser;

    // The grammar's last reduction hands the declarations over; they become the content
    // only once the whole file has been accepted.
    void accept(ast::NamespaceList&& content) { mAccepted = std::move(content); }

    ast::Context& mContext;
    Lexer mLexer;
    common::Token mPrevToken;
    common::Token mCurToken;
    ast::NamespaceList mAccepted;
};

} // namespace jex::compiler::jexexp
