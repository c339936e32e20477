#include <jexc/common/abstract_lexer.h>

#include <jex/types/assert.h>

#include <algorithm>

namespace jex::compiler::common {

namespace {
// Below this many candidates a linear scan beats further halving.
constexpr std::size_t kLinearScanWindow = 8;
} // namespace

AbstractLexer::AbstractLexer(const SourceHolder& source, Tokenizer::Option option)
    : mSource(source), mCode(source.code()), mOption(option) {}

AbstractLexer::~AbstractLexer() = default;

void AbstractLexer::resolvContextDependentToken(std::vector<Token>&) const {}

void AbstractLexer::tokenize() {
    JEX_ASSERT(mTokens.empty());
    // Comments and line breaks are left out, so the list always ends with Eof.
    mTokens = Tokenizer::tokenize(mSource, mOption, DEFAULT_MEANINGLESS_TOKEN_SET);
    resolvContextDependentToken(mTokens);
}

Token AbstractLexer::firstToken() {
    ensureTokens();
    return mTokens.front();
}

Token AbstractLexer::firstMeaningfulToken() {
    ensureTokens();
    const auto found = std::find_if(mTokens.begin(), mTokens.end(),
                                    [this](const Token& t) { return isMeaningfulToken(t.type); });
    JEX_ASSERT(found != mTokens.end());
    return *found;
}

Token AbstractLexer::takeInsertedToken() noexcept {
    Token inserted = mInsertedToken;
    mInsertedToken = Token();
    mLastIndex = SourceLocation::NoToken;
    return inserted;
}

Token AbstractLexer::curToken() {
    ensureTokens();
    if (mPosition == 0)
        return mTokens.front();
    return mTokens[std::min<std::uint64_t>(mPosition - 1, mTokens.size() - 1)];
}

void AbstractLexer::ungetToken() {
    ensureTokens();
    if (mPosition > 0)
        --mPosition;
}

void AbstractLexer::insertToken(Token newToken) {
    ensureTokens();
    JEX_ASSERT(newToken.range.distance() == 0);
    JEX_ASSERT(mInsertedToken.type == TokenType::Unknown);
    mInsertedToken = newToken;
}

void AbstractLexer::releaseTokens() noexcept {
    std::vector<Token>().swap(mTokens);
}

token_pos_t AbstractLexer::findTokenPos(SourceLocation location, bool& notInToken) {
    ensureTokens();
    notInToken = true;
    if (mTokens.size() <= 1 || location < mTokens.front().range.begin())
        return token_pos_t();

    // The window [lo, hi) holds every token but the final Eof; the location is never
    // before the begin of the token at lo.
    std::size_t lo = 0;
    std::size_t hi = mTokens.size() - 1;
    while (hi - lo > kLinearScanWindow) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (location < mTokens[mid].range.begin())
            hi = mid;
        else
            lo = mid;
    }
    for (std::size_t i = lo; i < hi; ++i) {
        if (mTokens[i].range.contains(location)) {
            notInToken = false;
            return token_pos_t(i);
        }
        const SourceRange& next = mTokens[i + 1].range;
        if (!next.empty() && location < next.begin())
            return token_pos_t(i);
    }
    return token_pos_t(mTokens.size() - 2);
}

token_pos_t AbstractLexer::findTokenPos(SourceLocation location) {
    bool notInToken = false;
    const token_pos_t pos = findTokenPos(location, notInToken);
    return notInToken ? pos : token_pos_t();
}

} // namespace jex::compiler::common
