#pragma once

// The regular-expression searcher of the editing widget: Qt's QRegularExpression over the
// document's UTF-8 bytes. Positions and lengths are byte offsets of the document; the searcher
// converts them to and from the UTF-16 indexes of the decoded text. Patterns are multi-line
// (so "^" and "$" match at every line), the dot never crosses a line end, and an empty match
// counts as no match, so repeated forward searches always advance.

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QVector>

namespace jex {

class RegexReplacement;

class QtRegex {
public:
    struct Hit {
        int position; // byte offset
        int length;   // bytes, at least 1
        QByteArray replacement; // its replacement's bytes, when the search was given one that names groups
    };

    // The expression for a pattern: multi-line, case-insensitive unless caseSensitive.
    static QRegularExpression expression(const QString& pattern, bool caseSensitive);
    // What is wrong with a pattern, and where, for the user: "The pattern is wrong after
    // "(abc": missing closing parenthesis." (at its start when nothing comes before the fault);
    // empty for a pattern that is right. One text for every search that takes a pattern.
    static QString patternFault(const QString& pattern);
    // The expression that finds a text as written; a whole word has no word character (letter,
    // digit, "_" or any non-ASCII character) on either side.
    static QRegularExpression literal(const QString& text, bool caseSensitive, bool wholeWord);

    // The first match at or after minPos, or when maxPos < minPos the last match that starts
    // before minPos. minPos is first normalised as the editing component normalises a search
    // range; maxPos only gives the direction. Returns the match's byte position (length set)
    // or -1.
    static int search(const char* document, int documentLength, int minPos, int maxPos,
                      const QRegularExpression& expr, int& length);

    // The hits that forward searches find one after another from `from`, each search starting
    // where the last hit ended, up to the first hit that starts at or after `until` (or the
    // first search that finds nothing): what `search` called again and again would find in a
    // document that does not change, with the document decoded once. With a replacement that
    // names groups, each hit carries what it is replaced by.
    static QVector<Hit> successiveMatches(const char* document, int documentLength, int from, int until,
                                          const QRegularExpression& expr,
                                          const RegexReplacement* replacement = nullptr);

    // The match that a search found over the bytes [from, to): the one that starts at `from`
    // and ends at `to` in the document, else the first within those bytes taken alone; no match
    // when neither.
    static QRegularExpressionMatch matchOf(const char* document, int documentLength, int from, int to,
                                           const QRegularExpression& expr);

    // Every non-empty match that lies within [from, to), found by one pass over that range
    // alone (decoded once), in document order.
    static QVector<Hit> matchesInRange(const char* document, int documentLength, int from, int to,
                                       const QRegularExpression& expr);
};

} // namespace jex
