// Tokenizes arbitrary UTF-16 text under arbitrary options and checks what every caller relies
// on: the list ends with Eof, every range lies inside the text in text order, and every token
// query answers without touching memory outside the text.

#include <jexc/common/pegtl_util.h>
#include <jexc/common/tokenizer.h>

#include <cstddef>
#include <cstdint>
#include <string>

using namespace jex::compiler::common;

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // First byte: the option bits (NoEofToken included); second byte: which meaningless
    // kinds are left out. The rest, two bytes a unit, is the text.
    const auto option = static_cast<Tokenizer::Option>((data[0] & 0x1F) | ((data[0] & 0x20) ? 256 : 0));
    std::unordered_set<TokenType> leftOut;
    if (data[1] & 1)
        leftOut.insert(TokenType::Comment);
    if (data[1] & 2)
        leftOut.insert(TokenType::NewLine);
    std::u16string text;
    for (std::size_t i = 2; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

    const SourceHolder holder{QUrl(), jex::string_t(text)};
    const std::vector<Token> tokens = Tokenizer::tokenize(holder, option, leftOut);
    const auto length = static_cast<std::int64_t>(text.size());

    if (!(option & Tokenizer::NoEofToken))
        check(!tokens.empty() && tokens.back().type == TokenType::Eof);
    std::int64_t lastBegin = 0;
    for (const Token& t : tokens) {
        check(t.text == holder.code().c_str());
        const std::int64_t b = t.range.begin().pos(), e = t.range.end().pos();
        if (t.type == TokenType::NewLine) {
            check((b == -1 && e == -1) || (b == e && b >= 0 && b <= length));
            continue;
        }
        check(t.type != TokenType::Eof || b == e);
        check(0 <= b && b <= e && e <= length && b >= lastBegin);
        lastBegin = b;
        check(!holder.location(t.range.begin()).empty());
        (void)t.getTokenString();
        (void)t.toString();
        (void)t.toHRString();
        (void)t.toSymbol();
        (void)t.toImmediate();
        (void)t.getBoolean();
        (void)t.isRawSymbol();
    }
    check(makeTokenClassString(tokens).size() == tokens.size());
    return 0;
}
