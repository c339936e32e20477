// Names of objects in the tree: the detail and path names of messages and dumps, and the
// walk along a relative path.

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/interface.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>

#include <jexc/common/source_holder.h>
#include <jexc/common/token.h>
#include <jexc/jex5/lexer.h>

#include <jex/logging/log.h>
#include <jex/types/strings.h>

#include <QTextStream>
#include <QUrl>

#include <algorithm>

namespace jex {

namespace {

string_t serialText(const Handle::Id& id) { return strings::from(static_cast<unsigned long long>(id.id())); }

} // namespace

string_t IJEXObject::makeDetailName(bool withIds) const {
    string_t text;
    if (withIds)
        text = string_t(u"<") + serialText(handleId()) + string_t(u">");
    const symbol_t& ownName = name();
    if (ownName.empty()) {
        text = cls().name().str() + text;
        if (!withIds)
            text += string_t(u"<") + serialText(handleId()) + string_t(u">");
    } else {
        text += ownName.str();
    }
    switch (nodeType()) {
    case NodeType::ArrayHolder:
        text += u"[]";
        break;
    case NodeType::ArrayPrototype:
        text += u"[...]";
        break;
    case NodeType::ArrayElement:
        text += string_t(u"[") + strings::from(static_cast<long long>(getArrayElementIndex())) + string_t(u"]");
        break;
    case NodeType::Normal:
        break;
    }
    if (isArrayFragment())
        text += u"+";
    else if (isArrayParts())
        text += u"*";
    if (withIds) {
        if (isRootDirectNode())
            text += u"!";
        if (isClassDirectNode())
            text += u"%";
    }
    return text;
}

string_t IJEXObject::makePathName(bool withIds) const {
    // Detail names from this object up to the top, joined top first.
    std::vector<string_t> parts{makeDetailName(withIds)};
    for (LocalReference parent = getParent(); parent; parent = parent->getParent())
        parts.push_back(parent->makeDetailName(withIds));
    string_t path = std::move(parts.back());
    for (auto it = parts.rbegin() + 1; it != parts.rend(); ++it) {
        path += u".";
        path += *it;
    }
    return path;
}

IJEXObject::LocalReference IJEXObject::walkObjectTree(const string_t& path) const {
    using compiler::common::Token;
    using compiler::common::TokenType;

    const compiler::common::SourceHolder source{QUrl(), string_t(path)};
    compiler::jex5::Lexer lexer(source);
    LocalReference current = self();

    const auto syntaxError = [&](const Token& token) {
        const compiler::common::LinePosition at = source.location(token.range.begin());
        Log::d(LogType::Runtime, [&](QTextStream& s) {
            s << "IJEXObject : walkObjectTree - syntax error '" << path.q_str() << "' @" << at.line() << ','
              << at.col();
        });
    };

    Token token = lexer.nextToken();
    if (token.type == TokenType::Eof)
        return current;
    for (;;) {
        switch (token.type) {
        case TokenType::SlashSlash:
            // Designates nothing while the actor has no root yet.
            current = LocalReference(context().rootObjectId());
            break;
        case TokenType::Caret:
            if (current)
                current = current->getParent();
            break;
        case TokenType::Symbol: {
            const symbol_t childName = token.toSymbol();
            bool indexed = false;
            std::int64_t index = 0;
            if (lexer.nextToken().type == TokenType::LeftBracket) {
                const Token number = lexer.nextToken();
                if (number.type != TokenType::Integer) {
                    syntaxError(number);
                    return current;
                }
                const Token close = lexer.nextToken();
                if (close.type != TokenType::RightBracket) {
                    syntaxError(close);
                    return current;
                }
                indexed = true;
                index = number.getInteger();
            } else {
                lexer.ungetToken();
            }
            if (current)
                current = current->getChild(childName);
            if (indexed) {
                const Reference::Local<IJEXArrayHolder> holder = current.cast<IJEXArrayHolder>();
                if (holder && index >= 0 && static_cast<std::uint64_t>(index) < holder->getArraySize())
                    current = holder->getArrayItemAt(static_cast<std::uint64_t>(index));
                else
                    current.reset();
            }
            break;
        }
        default:
            syntaxError(token);
            return current;
        }
        token = lexer.nextToken();
        if (token.type == TokenType::Eof)
            return current;
        if (token.type != TokenType::Dot) {
            syntaxError(token);
            return current;
        }
        token = lexer.nextToken();
    }
}

} // namespace jex
