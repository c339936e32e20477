#pragma once

// The compiled expressions of the StyleEdit lexer, shared by all its documents: at most 100,
// the least recently used forgotten first. Expressions come from scripts, so they run on Qt's
// regular-expression engine (PCRE2), whose matching does not recurse on the native stack.

#include <QByteArray>
#include <QRegularExpression>

#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace jex {

// Matches as (byte offset in the line, byte length).
using StyleEditMatches = std::vector<std::pair<int, int>>;

// The text of one lexer pass in UTF-8 bytes; its bytes as Latin-1 text (one unit a byte) are
// made once, when the byte engine first needs them, and shared by all its lines.
class StyleEditText {
public:
    explicit StyleEditText(const QByteArray& bytes) : mBytes(bytes) {}
    const QByteArray& bytes() const { return mBytes; }
    const QString& latin1() const;

private:
    const QByteArray& mBytes;
    mutable QString mLatin1;
    mutable bool mLatin1Made = false;
};

class StyleEditMatcher {
public:
    enum class Engine { Bytes, Text, CodePage };

    StyleEditMatcher(Engine engine, QRegularExpression expression)
        : mEngine(engine), mExpression(std::move(expression)) {}
    Engine engine() const { return mEngine; }
    // Appends the matches of the line of the text from start, size bytes long with its line end.
    void appendMatches(const StyleEditText& text, int start, int size, StyleEditMatches& out) const;

private:
    Engine mEngine;
    QRegularExpression mExpression;
};

class StyleEditMatcherCache {
public:
    static constexpr int kCapacity = 100;

    static StyleEditMatcherCache& instance();

    // The matcher of a pattern (UTF-8 bytes), or null when the pattern does not compile.
    const StyleEditMatcher* find(const QByteArray& pattern, bool ignoreCase, bool codePage);
    bool contains(const QByteArray& pattern, bool ignoreCase, bool codePage) const;
    int size() const { return int(mEntries.size()); }

private:
    struct Entry {
        QByteArray pattern;
        bool ignoreCase;
        bool codePage;
        std::unique_ptr<StyleEditMatcher> matcher;
    };
    // Most recently used first.
    std::list<Entry> mEntries;
};

// A line's UTF-16 units, each encoded in the base library's ANSI code page, as one element
// each (a double-byte character is one element of value first byte * 256 + second byte).
QString codePageElements(const QString& text);

} // namespace jex
