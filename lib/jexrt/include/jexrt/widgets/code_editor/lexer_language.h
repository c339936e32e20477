#pragma once

// The language identifiers of the code editor's own lexers, and the one factory that makes a
// lexer by identifier (the UI library's style editor asks it for the StyleEdit lexer).

class QObject;
class QsciLexer;

namespace jex {

namespace constants {
enum class LexerLanguage : int {
    Jex = 120,
    StyleEdit = 121,
};
} // namespace constants

// A new lexer of that language with the given Qt parent, or null for another identifier.
QsciLexer* createLexer(int language, QObject* parent);

} // namespace jex
