#pragma once

#include <jexc/common/abstract_lexer.h>

namespace jex::compiler::spec_signature {

// The lexer of declaration texts (types, signatures, candidate lists). Every word is a
// plain identifier: neither the literal words true, false and null nor the language's
// keywords are recognised, so "void" and "null" can name types.
class Lexer final : public common::AbstractLexer {
public:
    explicit Lexer(const common::SourceHolder& source)
        : AbstractLexer(source, common::Tokenizer::NoLiteralWords | common::Tokenizer::NoKeywords) {}
    ~Lexer() override;
};

} // namespace jex::compiler::spec_signature
