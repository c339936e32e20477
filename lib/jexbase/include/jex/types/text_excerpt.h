#pragma once

// How a message quotes a text that a user may give at any length.

#include <QString>
#include <QStringView>

#include <limits>

namespace jex {

// The position (in UTF-16 units) after the first `characters` characters of the text, a
// surrogate pair being one: never inside a pair. The text's size when it holds no more.
int characterEnd(QStringView text, int characters);
// How many characters the text holds, a surrogate pair being one.
int characterCount(QStringView text);

// The first `characters` characters of the text (a surrogate pair is one), followed by "..."
// when the text holds more.
QString textExcerpt(const QString& text, int characters);

// A text a person gives at any length (a path, an address) named in a message by its two ends:
// one of more than four times `characters` characters is its first and last `characters`
// characters with "\u2026" between them (a surrogate pair is one, never cut), so that the words
// around it stay where they can be read; a shorter one is whole.
QString textByItsEnds(const QString& text, int characters);
// Each word of the text (a run without blanks or line breaks) named as textByItsEnds names it,
// what is between the words as it is: for a box of a bounded width, which cuts off a word wider
// than its lines (an address of thousands of letters) and the words after it on its line.
QString wordsByTheirEnds(const QString& text, int characters);

// A text put together from parts up to a number of characters, for showing values of any
// size to a person: a part appended once the text holds more is left out, so that building
// costs what is shown. Its text is the first `characters` characters, followed by "..." when
// something was left out.
class TextExcerpt {
public:
    static constexpr int kWhole = std::numeric_limits<int>::max();

    explicit TextExcerpt(int characters) noexcept : mCharacters(characters) {}

    // Whether the text holds more than its characters: what is appended is left out.
    bool full() const noexcept { return mCount > mCharacters; }
    // How many characters the next part needs to show at most: those left, and one more, so
    // that a part cut to it still fills the excerpt.
    int room() const noexcept;
    void append(QStringView part);
    // Says that more follows what was appended.
    void leaveOut() noexcept { mLeftOut = true; }
    QString text() const;

private:
    int mCharacters;
    QString mText;
    int mCount = 0; // the characters of mText, a surrogate pair being one
    bool mLeftOut = false;
};

// One level of a value shown inside another on this thread, for as long as it lives. An
// excerpt shows a container nested deeper than kDeepestShown levels by its brackets alone, so
// that showing a value of any depth (in a stack trace, a dump, a message) costs a bounded
// stack. A whole text (TextExcerpt::kWhole) has no such bound: its walk is guarded by the
// caller instead.
class ExcerptLevel {
public:
    static constexpr int kDeepestShown = 32;

    ExcerptLevel() noexcept;
    ~ExcerptLevel();
    ExcerptLevel(const ExcerptLevel&) = delete;
    ExcerptLevel& operator=(const ExcerptLevel&) = delete;

    // Whether an excerpt of `characters` shows this level's content as "...".
    bool elided(int characters) const noexcept { return characters != TextExcerpt::kWhole && mDepth > kDeepestShown; }

private:
    const int mDepth;
};

} // namespace jex
