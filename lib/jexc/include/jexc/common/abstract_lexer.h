#pragma once

#include <jexc/common/source_holder.h>
#include <jexc/common/source_location.h>
#include <jexc/common/token.h>
#include <jexc/common/token_type.h>
#include <jexc/common/tokenizer.h>

#include <jex/types/id_base.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jex::compiler::common {

// Index of a token in a lexer's list; the default value, all bits set, means "none".
using token_pos_t = jex::id_base_t<Token, std::uint64_t, ~std::uint64_t(0)>;

// The token cursor a grammar parser reads from. Tokenizes its source once, on first use,
// then steps forward and back over the list; one synthetic zero-length token (a semicolon
// the text left out, say) can be pushed in front of the next read. Language lexers derive
// from it to pick their tokenizer options and to give words their kinds from context.
// The holder must outlive the lexer and every token it hands out.
class AbstractLexer {
public:
    AbstractLexer(const SourceHolder& source, Tokenizer::Option option);
    virtual ~AbstractLexer();

    AbstractLexer(const AbstractLexer&) = delete;
    AbstractLexer& operator=(const AbstractLexer&) = delete;

    // Comments and line breaks carry no meaning for a parser. Inline, so that a call bound
    // directly (the script lexer's is final) costs no call.
    virtual bool isMeaningfulToken(TokenType type) const { return Tokenizer::isMeaningfulTokenForTokenizer(type); }

    const std::vector<Token>& tokens() {
        ensureTokens();
        return mTokens;
    }
    Token firstToken();
    Token firstMeaningfulToken();
    // The waiting inserted token if there is one, else the token at the position, which
    // then advances; past the end every call answers the final Eof. Inline: a parser asks
    // once per token.
    Token nextToken() {
        ensureTokens();
        if (mInsertedToken.type != TokenType::Unknown)
            return takeInsertedToken();
        const std::size_t last = mTokens.size() - 1;
        const std::size_t index = mPosition < last ? static_cast<std::size_t>(mPosition) : last;
        ++mPosition;
        mLastIndex = static_cast<std::uint32_t>(index);
        return mTokens[index];
    }
    // Where in the list the token nextToken handed out last stands; SourceLocation::NoToken
    // for an inserted token (or before the first read).
    std::uint32_t lastTokenIndex() const noexcept { return mLastIndex; }
    // The token nextToken handed out last from the list (the first before any read).
    Token curToken();
    void ungetToken();
    // Makes the zero-length token the next one read. A parser that inserts in front of the
    // current token follows this with ungetToken. Only one token can wait at a time.
    void insertToken(Token newToken);
    // Frees the token list, which is most of a parse's memory, once the parse no longer needs
    // it. A later read tokenizes the text again, so every answer stays the same.
    void releaseTokens() noexcept;

    // The token holding the location (notInToken false), or the token after which the
    // location lies in a gap (notInToken true); none before the first token.
    token_pos_t findTokenPos(SourceLocation location, bool& notInToken);
    // The token before the gap that holds the location; none when it lies inside a token.
    token_pos_t findTokenPos(SourceLocation location);

    const SourceHolder& sourceHolder() const noexcept { return mSource; }
    const char16_t* src() const noexcept { return mCode.c_str(); }

    static bool isWhitespace(char16_t c) noexcept { return Tokenizer::isWhitespace(c); }
    static bool isNamedTokenFirstChar(char16_t c) noexcept { return Tokenizer::isNamedTokenFirstChar(c); }
    static bool isNamedTokenSecondChar(char16_t c) noexcept { return Tokenizer::isNamedTokenSecondChar(c); }

protected:
    // Rewrites token kinds that depend on their neighbours; runs once, right after
    // tokenizing. The base lexer has none.
    virtual void resolvContextDependentToken(std::vector<Token>& tokens) const;

    void tokenize();

    const char16_t* findNamedTokenEndPosition(const char16_t* p) const noexcept {
        return Tokenizer::findNamedTokenEndPosition(p);
    }

private:
    Token takeInsertedToken() noexcept;

    void ensureTokens() {
        if (mTokens.empty())
            tokenize();
    }

    const SourceHolder& mSource;
    const string_t& mCode;
    Tokenizer::Option mOption;
    std::vector<Token> mTokens;
    Token mInsertedToken;
    std::uint64_t mPosition = 0;
    std::uint32_t mLastIndex = SourceLocation::NoToken;
};

} // namespace jex::compiler::common
