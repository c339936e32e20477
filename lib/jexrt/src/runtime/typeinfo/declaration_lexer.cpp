#include <jexrt/runtime/declaration_lexer.h>

namespace jex::compiler::spec_signature {

Lexer::~Lexer() = default;

} // namespace jex::compiler::spec_signature
