#pragma once

// The CSV lexer: cuts a text into cell, separator and line-end tokens. A quoted cell may hold
// the separator, CR and LF, and two quotes in it are one; a quote never closed runs to the
// end of the text. It reads UTF-16 units or, with an ASCII separator, UTF-8 bytes: every unit
// it looks for is ASCII, which never stands inside a UTF-8 sequence.

#include "objects/repeated_texts.h"

#include <QString>

#include <cstddef>
#include <string>
#include <type_traits>

namespace jex::objects::core {

template <typename Unit>
class CsvLexer {
public:
    enum TOKEN { END_OF_TEXT = 0, CELL = 1, SEPARATOR = 2, NEWLINE = 3 };

    CsvLexer(const Unit* text, std::size_t size, char16_t separator, RepeatedTexts& cells)
        : mText(text), mSize(size), mSeparator(separator), mCells(cells) {}

    TOKEN getToken() {
        mTokenCell = QString();
        if (atEnd())
            return END_OF_TEXT;
        char16_t c = at(mPosition);
        if (c == mSeparator) {
            ++mPosition;
            return SEPARATOR;
        }
        if (c == kCr || c == kLf) {
            if (c == kCr)
                ++mPosition;
            if (mPosition < mSize && at(mPosition) == kLf)
                ++mPosition;
            return NEWLINE;
        }
        // A cell is a span of the text unless two quotes in it stand for one: then its units
        // are gathered in the scratch buffer.
        std::size_t begin = mPosition;
        bool gathered = false;
        const auto gather = [&](std::size_t end) {
            if (!gathered)
                mScratch.assign(mText + begin, mText + end);
            gathered = true;
        };
        std::size_t end = 0;
        if (c == kQuote) {
            begin = ++mPosition;
            end = mSize;
            while (mPosition < mSize) {
                c = at(mPosition);
                if (c == kQuote) {
                    if (mPosition + 1 < mSize && at(mPosition + 1) == kQuote) {
                        gather(mPosition);
                        mScratch.push_back(mText[mPosition]);
                        mPosition += 2;
                        continue;
                    }
                    end = mPosition++;
                    break;
                }
                if (gathered)
                    mScratch.push_back(mText[mPosition]);
                ++mPosition;
            }
            while (mPosition < mSize && ((at(mPosition) == kSpace && mSeparator != kSpace) ||
                                         (at(mPosition) == kTab && mSeparator != kTab)))
                ++mPosition;
        } else {
            while (mPosition < mSize) {
                c = at(mPosition);
                if (c == mSeparator || c == kCr || c == kLf)
                    break;
                if (c == kQuote && mPosition + 1 < mSize && at(mPosition + 1) == kQuote) {
                    gather(mPosition);
                    mScratch.push_back(mText[mPosition]);
                    mPosition += 2;
                    continue;
                }
                if (gathered)
                    mScratch.push_back(mText[mPosition]);
                ++mPosition;
            }
            end = mPosition;
        }
        mTokenCell = gathered ? mCells.make(mScratch.data(), mScratch.size()) : mCells.make(mText + begin, end - begin);
        return CELL;
    }

    // Skips TABs, and only those, first.
    TOKEN getTrimToken() {
        while (!atEnd() && at(mPosition) == kTab)
            ++mPosition;
        return getToken();
    }

    QString&& getTokenCell() { return std::move(mTokenCell); }

private:
    static constexpr char16_t kQuote = u'"';
    static constexpr char16_t kTab = u'\t';
    static constexpr char16_t kSpace = u' ';
    static constexpr char16_t kCr = u'\r';
    static constexpr char16_t kLf = u'\n';

    bool atEnd() const { return mPosition >= mSize; }
    char16_t at(std::size_t position) const {
        return static_cast<char16_t>(static_cast<std::make_unsigned_t<Unit>>(mText[position]));
    }

    const Unit* mText;
    std::size_t mSize;
    std::size_t mPosition = 0;
    QString mTokenCell;
    std::basic_string<Unit> mScratch;
    char16_t mSeparator;
    RepeatedTexts& mCells;
};

} // namespace jex::objects::core
