#pragma once

#include <jexc/common/abstract_lexer.h>

#include <vector>

namespace jex::compiler::jex5 {

// The script language's lexer. The words var, class and mixin are ordinary names
// unless their neighbours make them declarations; this lexer decides that after
// tokenizing, so they stay usable as identifiers elsewhere.
class Lexer : public common::AbstractLexer {
public:
    explicit Lexer(const common::SourceHolder& source);

    // The base's rule, final here: the parser and every node's range check ask it through
    // this class, and so call no virtual function.
    bool isMeaningfulToken(common::TokenType type) const final { return AbstractLexer::isMeaningfulToken(type); }

protected:
    // "var" before a name followed by = ) , : ; or in becomes Var; "class" before a name
    // becomes Class; "mixin" inside a class header (after Class, before its "{") or right
    // before Class becomes Mixin.
    void resolvContextDependentToken(std::vector<common::Token>& tokens) const override;
};

} // namespace jex::compiler::jex5
