#pragma once

// The compiled expressions of the StyleEdit lexer, shared by all its documents: at most 100,
// the least recently used forgotten first. Expressions come from scripts, so they run on Qt's
// regular-expression engine (PCRE2), whose matching does not recurse on the native stack.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QRegularExpression>

#include <list>
#include <memory>

namespace jex {

class StyleEditMatcher {
public:
    enum class Engine { Bytes, Text, CodePage };

    StyleEditMatcher(Engine engine, QRegularExpression expression)
        : mEngine(engine), mExpression(std::move(expression)) {}
    Engine engine() const { return mEngine; }
    // The matches of one line (its UTF-8 bytes with the line end) as (byte offset, byte length).
    QList<QPair<int, int>> matches(const QByteArray& line) const;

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
