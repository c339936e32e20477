#pragma once

#include <jexc/common/compiler_error_args.h>
#include <jexc/common/source_location.h>
#include <jexc/common/token.h>

#include <jex/exception.h>
#include <jex/types/string.h>

#include <cstdint>
#include <vector>

namespace jex::compiler::jex5 {

class Lexer;

namespace ast {
class Context;
class Expr;
} // namespace ast

namespace grammar {
class TokenSymbols;
class ValueStore;
union value_t;
} // namespace grammar

// Flags of one parse.
enum class ParserOption : std::uint32_t {
    None = 0,
    // The text's encoding is already fixed (a byte-order mark, or a character set the caller
    // named): "@encoding" directives are ignored.
    EncodingFixed = 1,
    // Scripts of the previous product generation: a ";" may be left out after "throw".
    CompatMode = 2,
};

constexpr ParserOption operator|(ParserOption a, ParserOption b) noexcept {
    return static_cast<ParserOption>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr ParserOption operator&(ParserOption a, ParserOption b) noexcept {
    return static_cast<ParserOption>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}

// Turns the text of one script into its folded syntax tree, held by the context. Feeds the
// grammar with the context's lexer, raises syntax errors, remembers the encoding a source
// names, and folds the tree and attaches its comments after a successful parse. The context
// (and its lexer) must outlive the parser; a parser serves one parse call.
class Parser {
public:
    Parser(ast::Context& context, ParserOption options);
    ~Parser();

    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // True when the text was parsed and its tree folded. False only when an "@encoding"
    // directive stopped the parse (detectedEncoding then names the character set): the
    // caller decodes the bytes again and parses the new text with EncodingFixed. Syntax
    // errors, rejected constructs and semantic errors are thrown (Compiler catalogue).
    bool parse();

    const string_t& detectedEncoding() const noexcept { return mDetectedEncoding; }
    void setDetectedEncoding(const string_t& encoding) { mDetectedEncoding = encoding; }

    ParserOption flags() const noexcept { return mOptions; }
    bool flags(ParserOption option) const noexcept { return (mOptions & option) != ParserOption::None; }

    ast::Context& context() const noexcept { return mContext; }
    // Where the grammar keeps the semantic values of the running parse.
    grammar::ValueStore& values() const noexcept { return *mValues; }

    // The grammar's token source: the next meaningful token's kind, with its value and range.
    int lex(grammar::value_t* value, common::SourceRange* range);
    // Raises Syntax_SyntaxError at the current token, which the grammar could not take.
    [[noreturn]] void syntaxError() const;

    // What the grammar's actions need of the driver.

    // Where a rule whose first symbol is an empty one at the very start begins.
    common::SourceLocation firstMeaningfulLocation() const;
    // Puts a zero-length ";" at `at` in front of the current token, which is read again
    // after it. The caller also drops the grammar's look-ahead.
    void supplySemicolon(common::SourceLocation at);
    bool currentTokenIs(common::TokenType type) const noexcept { return mCurToken.type == type; }
    // Raises the catalogued error of a construct the grammar accepts but does not allow
    // (a modifier, a property's accessors), located at the construct.
    using ErrorFactory = jex_exception (*)(exceptions::Compiler::error_args_t&&);
    [[noreturn]] void reject(ErrorFactory factory, common::SourceLocation at) const;

    // How deep the tree may nest. Folding, dumping, code generation and releasing a tree all
    // recurse along its depth, and a script nests as deep as it is long (an "else if" chain,
    // nested blocks); beyond this a thread's stack would run out. A left-associative chain of
    // operators (a+a+a+...) is no nesting: those passes take it link by link.
    static constexpr std::uint32_t MaxNestingDepth = 2000;
    // Told of every node the grammar builds, in building order: raises Syntax_NestingTooDeep
    // at the node when it would make the tree deeper than MaxNestingDepth. A chain link
    // (ast::BinaryOperator::isChainLink) adds no depth over a first operand that is one too.
    void checkNesting(const common::SourceRange& range, bool chainLink = false);

private:
    // "不正な<token>です。 (<previous token>を処理中)[line, column]"
    string_t errorDetail(const common::Token& token, const common::Token& previous) const;

    ast::Context& mContext;
    Lexer& mLexer;
    ParserOption mOptions;
    // During parse().
    grammar::ValueStore* mValues = nullptr;
    grammar::TokenSymbols* mTokenSymbols = nullptr;
    string_t mDetectedEncoding;
    common::Token mPrevToken;
    common::Token mCurToken;

    // The nodes built so far that no later node contains yet, in source order, with the depth
    // of the tree under each. A parser builds bottom-up, so a new node's children are the
    // trailing entries that its range holds.
    struct PendingNode {
        common::SourceRange range;
        std::uint32_t depth;
        bool chainLink;
    };
    std::vector<PendingNode> mPendingNodes;
};

} // namespace jex::compiler::jex5
