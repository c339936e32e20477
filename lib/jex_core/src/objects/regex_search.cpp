#include <jex_core/regex_search.h>

#include <jex/logging/log.h>
#include <jex/types/text_excerpt.h>

#include <QHash>
#include <QPair>

#include <algorithm>

namespace jex::objects::core::regex {

namespace {

const QString& noStartOptimisation() {
    static const QString verb = QStringLiteral("(*NO_START_OPT)");
    return verb;
}

// Whether the pattern may hold a look-around or a verb. Read from the text alone, so an
// escaped "\(?=" or one inside a class counts too: such a pattern only loses the optimisations.
bool loosesMatchesOptimised(const QString& pattern) {
    const QChar* c = pattern.constData();
    const int size = pattern.size();
    for (int i = 0; i + 1 < size; ++i) {
        if (c[i] != QLatin1Char('('))
            continue;
        if (c[i + 1] == QLatin1Char('*'))
            return true;
        if (c[i + 1] != QLatin1Char('?') || i + 2 >= size)
            continue;
        const QChar kind = c[i + 2];
        if (kind == QLatin1Char('=') || kind == QLatin1Char('!'))
            return true;
        if (kind == QLatin1Char('<') && i + 3 < size && (c[i + 3] == QLatin1Char('=') || c[i + 3] == QLatin1Char('!')))
            return true;
    }
    return false;
}

// Whether the text is valid UTF-16: no half of a surrogate pair alone. Read in blocks of a
// fixed size that the compiler vectorises, and unit by unit only in a block that holds
// surrogates: the engine's own check of a subject goes a unit at a time, which cost a
// literal-led search of a long text three quarters of its time.
bool isValidUtf16(const QString& text) {
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const int size = text.size();
    constexpr int kBlock = 64;
    int at = 0;
    while (at < size) {
        const int end = std::min(size, at + kBlock);
        unsigned surrogates = 0;
        if (end - at == kBlock) {
            for (int i = 0; i < kBlock; ++i)
                surrogates |= (units[at + i] & 0xF800u) == 0xD800u;
        } else {
            for (int i = at; i < end; ++i)
                surrogates |= (units[i] & 0xF800u) == 0xD800u;
        }
        if (!surrogates) {
            at = end;
            continue;
        }
        // Each high half takes the low half after it, which may stand in the next block.
        for (; at < end; ++at) {
            if ((units[at] & 0xF800u) != 0xD800u)
                continue;
            if (units[at] >= 0xDC00u || at + 1 >= size || (units[at + 1] & 0xFC00u) != 0xDC00u)
                return false;
            ++at;
        }
    }
    return true;
}

// The options of a search from `offset` (Qt counts a negative one from the end): a valid
// subject searched from the start of a character is not checked by the engine again. The
// options of an earlier match (a matcher's, which it searches with again after a reset to
// another text) hold that the text was valid: only this subject's own reading may say so.
QRegularExpression::MatchOptions searchOptions(QRegularExpression::MatchOptions options, const QString& subject,
                                               int offset) {
    options &= ~QRegularExpression::MatchOptions(QRegularExpression::DontCheckSubjectStringMatchOption);
    const int at = offset < 0 ? offset + subject.size() : offset;
    const bool insidePair = at > 0 && at < subject.size() && subject[at].isLowSurrogate() && subject[at - 1].isHighSurrogate();
    if (at >= 0 && at <= subject.size() && !insidePair && isValidUtf16(subject))
        options |= QRegularExpression::DontCheckSubjectStringMatchOption;
    return options;
}

void tellUnsearchable(const char* member, const QRegularExpression& expression, const QString& subject) {
    constexpr int kShown = 200;
    int at = 0;
    while (at < subject.size()) {
        const QChar c = subject[at];
        if (c.isHighSurrogate() && at + 1 < subject.size() && subject[at + 1].isLowSurrogate())
            at += 2;
        else if (c.isSurrogate())
            break;
        else
            ++at;
    }
    Log::w(LogType::ClsLib, [&](QTextStream& s) {
        s << member << ": the text holds a lone surrogate at position " << at << ", which the engine refuses: the search with \""
          << textExcerpt(givenForm(expression).pattern(), kShown) << "\" found nothing, and its \"no match\" is no answer";
    });
}

// An invalid result of a valid expression is the engine's limit unless the search began past
// the subject's end or the engine refused the subject.
bool gaveUp(const char* member, const QRegularExpression& expression, bool validResult, const QString& subject,
            int offset) {
    if (validResult || !expression.isValid() || offset > subject.size())
        return false;
    if (!isValidUtf16(subject)) {
        tellUnsearchable(member, expression, subject);
        return false;
    }
    return true;
}

// Appends the replacement for one match.
void appendReplacement(QString& out, const QString& after, const QRegularExpressionMatch& match) {
    const int groups = match.regularExpression().captureCount();
    const int length = after.size();
    for (int i = 0; i < length; ++i) {
        if (after[i] == QLatin1Char('\\') && i + 1 < length) {
            int number = after[i + 1].digitValue();
            if (number > 0 && number <= groups) {
                int skip = 1;
                if (i + 2 < length) {
                    const int second = after[i + 2].digitValue();
                    if (second != -1 && number * 10 + second <= groups) {
                        number = number * 10 + second;
                        skip = 2;
                    }
                }
                out += match.captured(number);
                i += skip;
                continue;
            }
        }
        out += after[i];
    }
}

} // namespace

const QRegularExpression& searchForm(const QRegularExpression& expression) {
    const QString& verb = noStartOptimisation();
    if (!loosesMatchesOptimised(expression.pattern()) || expression.pattern().startsWith(verb))
        return expression;
    // Compiled once for its pattern and options: a compiled expression is shared by its copies.
    constexpr int kKept = 256;
    thread_local QHash<QPair<QString, int>, QRegularExpression> made;
    const QPair<QString, int> key(expression.pattern(), int(expression.patternOptions()));
    const auto found = made.constFind(key);
    if (found != made.constEnd())
        return *found;
    if (made.size() >= kKept)
        made.clear();
    return *made.insert(key, QRegularExpression(verb + expression.pattern(), expression.patternOptions()));
}

QRegularExpression givenForm(const QRegularExpression& expression) {
    const QString& verb = noStartOptimisation();
    if (!expression.pattern().startsWith(verb))
        return expression;
    return QRegularExpression(expression.pattern().mid(verb.size()), expression.patternOptions());
}

bool gaveUp(const char* member, const QRegularExpressionMatch& match, const QString& subject, int offset) {
    return gaveUp(member, match.regularExpression(), match.isValid(), subject, offset);
}

void tellGaveUp(const char* member, const QRegularExpression& expression, int size, int offset) {
    constexpr int kShown = 200;
    const QString pattern = givenForm(expression).pattern();
    Log::w(LogType::ClsLib, [&](QTextStream& s) {
        s << member << ": the search with \"" << textExcerpt(pattern, kShown) << "\" gave up at the engine's backtracking limit (from position " << offset << " of "
          << size << " characters): its \"no match\" is no answer";
    });
}

QRegularExpressionMatch firstMatch(const char* member, const QRegularExpression& expression, const QString& subject,
                                   int offset, QRegularExpression::MatchOptions options) {
    QRegularExpressionMatch match =
        searchForm(expression).match(subject, offset, QRegularExpression::NormalMatch, searchOptions(options, subject, offset));
    // Qt counts a negative offset from the end.
    if (gaveUp(member, match, subject, offset < 0 ? offset + subject.size() : offset))
        tellGaveUp(member, expression, subject.size(), offset);
    return match;
}

Matches::Matches(const char* member, const QRegularExpression& expression, const QString& subject, int offset,
                 QRegularExpression::MatchOptions options)
    : mMember(member), mSubject(subject),
      mMatches(searchForm(expression).globalMatch(subject, offset, QRegularExpression::NormalMatch,
                                                  searchOptions(options, subject, offset))),
      mFrom(offset < 0 ? offset + subject.size() : offset) {}

QRegularExpressionMatch Matches::next() {
    QRegularExpressionMatch match = mMatches.next();
    mFrom = match.capturedEnd(0);
    mAfterEmpty = match.capturedLength(0) == 0;
    return match;
}

bool Matches::hasNext() {
    if (mMatches.hasNext())
        return true;
    // At the end the iterator is invalid when its last search did not end with "no match":
    // after an empty match at the subject's end that search began past it.
    if (!mTold && gaveUp(mMember, mMatches.regularExpression(), mMatches.isValid(), mSubject,
                         mAfterEmpty ? mFrom + 1 : mFrom)) {
        tellGaveUp(mMember, mMatches.regularExpression(), mSubject.size(), mFrom);
    }
    mTold = true;
    return false;
}

QString replaced(const char* member, const QString& text, const QRegularExpression& expression, const QString& after) {
    if (!expression.isValid())
        return text;
    QString result;
    int copied = 0;
    Matches matches(member, expression, text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += text.midRef(copied, match.capturedStart(0) - copied);
        appendReplacement(result, after, match);
        copied = match.capturedEnd(0);
    }
    result += text.midRef(copied);
    return result;
}

QStringList split(const char* member, const QString& text, const QRegularExpression& expression) {
    QStringList pieces;
    if (!expression.isValid())
        return pieces;
    int start = 0;
    Matches matches(member, expression, text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        pieces.append(text.mid(start, match.capturedStart(0) - start));
        start = match.capturedEnd(0);
    }
    pieces.append(text.mid(start));
    return pieces;
}

} // namespace jex::objects::core::regex
