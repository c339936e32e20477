#pragma once

// Searches with a script's regular expression. The engine gives up on a search that reaches
// its backtracking limit (the limit keeps patterns such as "(x+x+)+y" fast), and Qt then
// reports no match, as for a text that holds none. Every search of the script classes goes
// through these functions, which tell such a search in one W line naming the member and the
// pattern, so that what looks like "no match" is not taken silently for an answer; the input
// patterns of the UI's fields judge typed text by the same rule and tell it in the same line.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace jex::objects::core::regex {

// The form of an expression that a search runs with. The engine's start-up optimisations (a
// first or required character, a least length) are what make a search for a literal as fast as
// memchr and give up at once where a required character is missing ("(a+)+b" over a's), but
// the engine of this system (PCRE2 10.42) throws matches away with them where a look-around
// stands before an optional part, such as that of "(?=a)b*a" in "a", which Perl and Python
// find: a pattern with a look-around, or with any verb "(*...)", whose meaning the
// optimisations change too, runs with them off (PCRE2's "(*NO_START_OPT)"), made once for
// each pattern and options on each thread; any other expression is itself.
const QRegularExpression& searchForm(const QRegularExpression& expression);
// The expression as it was given, of its search form (a match's regularExpression()); any
// other expression as it is.
QRegularExpression givenForm(const QRegularExpression& expression);

// Whether the search from `offset` of `subject` that gave this match gave up at the engine's
// limit. Qt reports that as an invalid match of a valid expression, and so it reports a search
// from past the subject's end (as the step past an empty match at the end makes one) and a
// subject that is no valid UTF-16 (a lone surrogate), which are not; a subject of the second
// kind is told in its own W line, as the engine searches none of it. `member` names the script
// member in that line.
bool gaveUp(const char* member, const QRegularExpressionMatch& match, const QString& subject, int offset);

// The W line of a search with the expression that gave up, from `offset` in a subject of
// `size` characters. `member` names the script member ("RegexPattern.matches").
void tellGaveUp(const char* member, const QRegularExpression& expression, int size, int offset);

// The first match from the offset, as QRegularExpression::match gives it. `member` names the
// script member in the W line ("RegexPattern.matches").
QRegularExpressionMatch firstMatch(const char* member, const QRegularExpression& expression, const QString& subject,
                                   int offset = 0,
                                   QRegularExpression::MatchOptions options = QRegularExpression::NoMatchOption);

// The matches one after the other, as QRegularExpression::globalMatch gives them; a search
// that gave up ends the series (told once).
class Matches {
public:
    Matches(const char* member, const QRegularExpression& expression, const QString& subject, int offset = 0,
            QRegularExpression::MatchOptions options = QRegularExpression::NoMatchOption);
    bool hasNext();
    QRegularExpressionMatch next();

private:
    const char* mMember;
    const QString& mSubject;
    QRegularExpressionMatchIterator mMatches;
    int mFrom;              // where the next search starts
    bool mAfterEmpty = false; // the last match was empty: the next search starts one further
    bool mTold = false;
};

// The text with every match from the start replaced by `after`, in which a backslash and a
// digit from 1 to 9 stand for that group when the expression has as many, two digits when the
// two-digit number still names a group; every other character ("$" and "\0" included) stays.
// An invalid expression leaves the text as it is.
QString replaced(const char* member, const QString& text, const QRegularExpression& expression, const QString& after);

// The text cut at every match, empty pieces kept, as QString::split with Qt::KeepEmptyParts
// cuts it; an invalid expression gives no pieces.
QStringList split(const char* member, const QString& text, const QRegularExpression& expression);

} // namespace jex::objects::core::regex
