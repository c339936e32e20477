#include <jexc/jexexp/lexer.h>

namespace jex::compiler::jexexp {

using common::Tokenizer;

Lexer::Lexer(const common::SourceHolder& source)
    : AbstractLexer(source, Tokenizer::NoFloat | Tokenizer::SlashSlashComment) {}

Lexer::~Lexer() = default;

} // namespace jex::compiler::jexexp
