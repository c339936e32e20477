#pragma once

#include <jexc/common/abstract_lexer.h>

namespace jex::compiler::jexexp {

// The token cursor of error-definition files: integers without fractions, "#", "//" and
// "/*" comments, keywords and the literal words recognised.
class Lexer : public common::AbstractLexer {
public:
    explicit Lexer(const common::SourceHolder& source);
    ~Lexer() override;
};

} // namespace jex::compiler::jexexp
