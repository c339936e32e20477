#include <jexc/common/token.h>

namespace jex::compiler::common {

namespace {

// The token covers at least one unit of a source text.
bool spansText(const Token& token) noexcept {
    return token.text && token.range.begin().pos() >= 0 && token.range.distance() > 0;
}

} // namespace

string_t Token::getTokenString() const {
    if (!spansText(*this))
        return {};
    return string_t(begin(), static_cast<string_t::size_type>(range.distance()));
}

Primitive Token::toImmediate() const {
    switch (type) {
    case TokenType::String:
        return Primitive::String(toString());
    case TokenType::Integer:
        return Primitive::Integer(getInteger());
    case TokenType::Number:
        return Primitive::Number(getNumber());
    case TokenType::Fixed:
        return Primitive::Fixed(getFixed());
    case TokenType::Boolean:
        return Primitive::Boolean(getBoolean());
    case TokenType::Null:
        return Primitive::Null();
    default:
        return Primitive();
    }
}

symbol_t Token::toSymbol() const {
    switch (type) {
    case TokenType::Symbol:
        if (isRawSymbol()) {
            // The text between the backquotes; the scanner left the hash to be computed here.
            const auto inner = range.distance() >= 2 ? range.distance() - 2 : 0;
            const auto length = static_cast<std::size_t>(inner);
            return symbol_t::intern(begin() + 1, length, symbol_t::calcHash(begin() + 1, length));
        }
        [[fallthrough]];
    case TokenType::Reserved:
    case TokenType::EventKeyword:
    case TokenType::DollarName:
    case TokenType::DollarDollarName:
    case TokenType::Annotation:
    case TokenType::LiteralName:
        // The scanner stored the hash of exactly this text, so no rehashing.
        if (!spansText(*this))
            return symbol_t();
        return symbol_t::intern(begin(), static_cast<std::size_t>(range.distance()), static_cast<std::size_t>(value));
    default:
        return symbol_t();
    }
}

string_t Token::toHRString() const {
    switch (type) {
    case TokenType::Bof:
        return string_t(u"ファイル先頭");
    case TokenType::Eof:
        return string_t(u"ファイル終端");
    case TokenType::NewLine:
        return string_t(u"'改行'");
    case TokenType::Semicolon:
        return string_t(u"';'");
    case TokenType::String: {
        string_t value = toString();
        string_t s(u"文字列\"");
        if (value.size() <= 8) {
            s += value;
        } else {
            s += value.substr(0, 5);
            s += u"...";
        }
        s += u'"';
        return s;
    }
    case TokenType::Symbol:
        return string_t(u"シンボル \"") + getTokenString() + u"\"";
    case TokenType::Unknown:
        return string_t(u"トークン \"") + getTokenString() + u"\"";
    default:
        return string_t(u"'") + getTokenString() + u"'";
    }
}

} // namespace jex::compiler::common
