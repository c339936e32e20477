#include <jexc/jexconf/parser.h>

#include "grammar.h"

#include <jexc/common/tokenizer.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <tao/pegtl/contrib/analyze.hpp>

#include <mutex>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace jex::compiler::jexconf {

namespace {

namespace pegtl = tao::pegtl;
using common::Token;
using common::pegtl_util::token_input;

// What the actions build up during one call.
struct ParseState {
    Parser::Result* result;
    Parser::Written* written;       // null when the caller does not ask for the texts
    std::optional<Primitive> value; // empty until a value is read
    std::u16string_view valueText;  // the value as written, within the source
    qname_t key;                    // empty between pairs
    bool skipped = false;           // the pair's value was refused
};

// The own name of a source file, without its folders, for log prefixes.
constexpr const char* fileName(const char* path) noexcept {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return name;
}

common::LinePosition positionOf(const token_input& in, const Token& token) {
    return in.sourceHolder().location(token.range.begin());
}

template <typename ActionInput>
const Token& firstToken(const ActionInput& in) {
    return in.input().tokenAt(in.begin());
}

template <typename ActionInput>
const Token& lastToken(const ActionInput& in) {
    return in.input().tokenAt(in.end() - 1);
}

// The word as written. The interned symbol's text would carry the letter case of whatever
// text interned that symbol first in this process, so a setting could change its value
// depending on unrelated earlier work.
string_t wordText(const Token& token) {
    string_t text = token.getTokenString();
    if (!token.isRawSymbol())
        return text;
    const auto size = text.size();
    return text.substr(1, size >= 2 ? size - 2 : 0);
}

template <typename ActionInput>
void logSkipped(const ActionInput& in) {
    const token_input& input = in.input();
    const common::LinePosition at = positionOf(input, firstToken(in));
    Log::w(LogType::Compiler, [&](QTextStream& s) {
        s << "jexconf parser error - " << input.sourceHolder().url().toString(QUrl::FullyEncoded) << '@'
          << at.line() << ", " << at.col();
    });
}

// Whether the string literal's closing quote ends it: the scanner takes an unterminated one
// up to the end of the text.
bool isTerminated(const Token& token) {
    const string_t raw = token.getTokenString();
    const std::u16string_view text = raw;
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    if (p == end)
        return false;
    const char16_t quote = *p++;
    while (p != end) {
        const char16_t c = *p++;
        if (c == quote)
            return p == end;
        if (c == u'\\' && p != end)
            ++p;
    }
    return false;
}

template <typename ActionInput>
Primitive signedValue(const ActionInput& in, Primitive value) {
    // Two tokens: the literal came with a leading "-".
    return in.size() == 2 ? -value : value;
}

template <typename Rule>
struct action : pegtl::nothing<Rule> {};

template <>
struct action<grammar::key> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, ParseState& state) {
        const token_input& input = in.input();
        std::vector<symbol_t> parts;
        // "." and "-" only separate the parts.
        for (const char* p = in.begin(); p != in.end(); ++p) {
            const Token& token = input.tokenAt(p);
            if (token.type == common::TokenType::Symbol)
                parts.push_back(token.toSymbol());
        }
        state.key = qname_t::fromSymbols(std::move(parts));
    }
};

template <>
struct action<grammar::key_value_pair> {
    template <typename ActionInput>
    static void apply(const ActionInput&, ParseState& state) {
        // The first occurrence of a key wins; later ones are dropped without a word.
        if (!std::exchange(state.skipped, false)) {
            const auto [entry, added] =
                state.result->try_emplace(state.key, state.value ? std::move(*state.value) : Primitive::Null());
            if (added && state.written != nullptr)
                state.written->insert_or_assign(entry->first, string_t(state.valueText));
        }
        state.key = qname_t();
        state.value.reset();
        state.valueText = {};
    }
};

template <>
struct action<grammar::value> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, ParseState& state) {
        const Token& first = firstToken(in);
        const Token& last = lastToken(in);
        const std::int64_t begin = first.range.begin().pos();
        state.valueText = std::u16string_view(first.text + begin, std::size_t(last.range.end().pos() - begin));
    }
};

template <>
struct action<grammar::boolean_value> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, ParseState& state) {
        state.value = Primitive::Boolean(firstToken(in).getBoolean());
    }
};

template <>
struct action<grammar::string_value> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, ParseState& state) {
        const Token& token = firstToken(in);
        if (isTerminated(token)) {
            state.value = Primitive::String(token.toString());
            return;
        }
        // It took the rest of the text: the setting is left out, and the lines after it too.
        state.skipped = true;
        const token_input& input = in.input();
        const common::LinePosition at = positionOf(input, token);
        Log::w(LogType::Compiler, [&](QTextStream& s) {
            s << "jexconf parser error - " << input.sourceHolder().url().toString(QUrl::FullyEncoded) << '@'
              << at.line() << ", " << at.col() << ": the string of "
              << state.key.str().q_str().replace(QLatin1String("::"), QLatin1String("."))
              << " does not end: " << input.sourceHolder().getLine(token.range.begin()).q_str().trimmed()
              << " (the setting and the rest of the text are not read)";
        });
    }
};

template <>
struct action<grammar::symbol_value> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, ParseState& state) {
        state.value = Primitive::String(wordText(firstToken(in)));
    }
};

template <>
struct action<grammar::integer_value> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, ParseState& state) {
        state.value = signedValue(in, Primitive::Integer(lastToken(in).getInteger()));
    }
};

template <>
struct action<grammar::number_value> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, ParseState& state) {
        state.value = signedValue(in, Primitive::Number(lastToken(in).getNumber()));
    }
};

template <>
struct action<grammar::error_line> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, ParseState&) {
        logSkipped(in);
    }
};

template <>
struct action<grammar::error_query> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, ParseState&) {
        logSkipped(in);
    }
};

// A grammar that could loop without consuming input would hang on some text; PEGTL finds
// such rules statically, so check once before the first parse.
void checkGrammars() {
    static std::once_flag once;
    std::call_once(once, [] {
        using grammar::S_conf_file;
        using grammar::S_url_query;
        JEX_ASSERT(tao::pegtl::analyze<S_conf_file>() == 0);
        JEX_ASSERT(tao::pegtl::analyze<S_url_query>() == 0);
    });
}

// Comments go; line breaks stay, since they end conf-file lines.
const std::unordered_set<common::TokenType>& leftOutTokens() {
    static const std::unordered_set<common::TokenType> set = [] {
        auto s = common::DEFAULT_MEANINGLESS_TOKEN_SET;
        s.erase(common::TokenType::NewLine);
        return s;
    }();
    return set;
}

void logHardFailure(const token_input& input, const pegtl::parse_error& e, int sourceLine) {
    const std::size_t index = e.positions().empty() ? input.tokens().size() : e.positions().front().byte;
    Log::w(LogType::Other, [&](QTextStream& s) {
        s << fileName(__FILE__) << ':' << sourceLine << " - ";
        if (index < input.tokens().size()) {
            const common::LinePosition at = positionOf(input, input.tokens()[index]);
            s << "error : @" << at.line() << ", " << at.col();
        } else {
            s << "Error : " << QString::fromUtf8(e.message().data(), static_cast<int>(e.message().size()));
        }
    });
}

} // namespace

Parser::Result Parser::parse(const common::SourceHolder& source, SeparatorMode mode, Written* written) {
    if (mode != ConfFile && mode != UrlQuery)
        return {};
    checkGrammars();

    Result result;
    ParseState state{&result, written, std::nullopt, {}, qname_t()};
    // 26: true, false and null are literals in any letter case, every other word is a
    // symbol, "&&" is two "&" and "//" starts a comment.
    const std::vector<Token> tokens = common::Tokenizer::tokenize(
        source, common::Tokenizer::NoKeywords | common::Tokenizer::NoDoubleAmpersand | common::Tokenizer::SlashSlashComment,
        leftOutTokens());
    token_input input(source, tokens);
    try {
        if (mode == ConfFile)
            pegtl::parse<grammar::S_conf_file, action>(input, state);
        else
            pegtl::parse<grammar::S_url_query, action>(input, state);
    } catch (const pegtl::parse_error& e) {
        logHardFailure(input, e, __LINE__);
    }
    return result;
}

} // namespace jex::compiler::jexconf
