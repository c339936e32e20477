#pragma once

// The CSV lexer: cuts a text into cell, separator and line-end tokens. A quoted cell may hold
// the separator, CR and LF, and two quotes in it are one; a quote never closed runs to the
// end of the text.

#include <jex/types/string.h>

#include <cstdint>

namespace jex::objects::core {

class CsvLexer {
public:
    enum TOKEN { END_OF_TEXT = 0, CELL = 1, SEPARATOR = 2, NEWLINE = 3 };

    explicit CsvLexer(char16_t separator = u',') : mSeparator(separator) {}

    void setSrcText(string_t&& text) {
        mSrcText = std::move(text);
        mPosition = 0;
    }
    TOKEN getToken();
    // Skips TABs, and only those, first.
    TOKEN getTrimToken();
    string_t&& getTokenCell() { return std::move(mTokenCell); }

private:
    bool atEnd() const { return mPosition >= static_cast<std::uint64_t>(mSrcText.q_str().size()); }
    char16_t at(std::uint64_t position) const { return mSrcText.q_str()[static_cast<int>(position)].unicode(); }

    string_t mSrcText;
    std::uint64_t mPosition = 0;
    string_t mTokenCell;
    char16_t mSeparator;
};

} // namespace jex::objects::core
