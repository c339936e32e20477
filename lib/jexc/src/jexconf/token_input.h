#pragma once

// PEGTL over tokens instead of characters: the input text has one character per token, so an
// input position is a token index and a rule looks the token up by that index.

#include <jexc/common/pegtl_util.h>
#include <jexc/common/source_holder.h>
#include <jexc/common/token.h>
#include <jexc/common/token_type.h>

#include <tao/pegtl.hpp>
#include <tao/pegtl/contrib/analyze_traits.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace jex::compiler::common::pegtl_util {

namespace detail {
// A base class, so that the text exists before the PEGTL input that points into it.
struct token_text {
    std::string mText;
};
} // namespace detail

// The token list, the source it came from and the one-character-per-token text, as one
// PEGTL input. Holds references: the source and the tokens must outlive it.
class token_input : private detail::token_text,
                    public tao::pegtl::memory_input<tao::pegtl::tracking_mode::eager> {
public:
    // Actions see this input, and so the tokens, rather than the plain memory input.
    using action_t = tao::pegtl::internal::action_input<token_input>;

    token_input(const SourceHolder& source, const std::vector<Token>& tokens)
        : detail::token_text{makeTokenClassString(tokens)},
          memory_input(mText.data(), mText.size(), std::string()), mSource(source), mTokens(tokens) {}

    const SourceHolder& sourceHolder() const noexcept { return mSource; }
    const std::vector<Token>& tokens() const noexcept { return mTokens; }
    // The index of the token at a position of the input text.
    std::size_t indexOf(const char* at) const noexcept { return static_cast<std::size_t>(at - begin()); }
    const Token& tokenAt(const char* at) const noexcept { return mTokens[indexOf(at)]; }

private:
    const SourceHolder& mSource;
    const std::vector<Token>& mTokens;
};

// Matches one token of kind N; fails at the end of the input. Never raises.
template <TokenType N>
struct one_token {
    using rule_t = one_token;
    using subs_t = tao::pegtl::empty_list;

    template <tao::pegtl::apply_mode, tao::pegtl::rewind_mode, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    static bool match(token_input& in, States&&...) noexcept {
        if (in.empty() || in.tokenAt(in.current()).type != N)
            return false;
        in.bump_in_this_line(1);
        return true;
    }
};

} // namespace jex::compiler::common::pegtl_util

namespace tao::pegtl {
// Consumes exactly one token when it matches, which the grammar analysis must know.
template <typename Name, jex::compiler::common::TokenType N>
struct analyze_traits<Name, jex::compiler::common::pegtl_util::one_token<N>> : analyze_any_traits<> {};
} // namespace tao::pegtl
