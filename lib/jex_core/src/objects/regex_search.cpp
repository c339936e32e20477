#include <jex_core/regex_search.h>

#include <jex/logging/log.h>
#include <jex/types/text_excerpt.h>

namespace jex::objects::core::regex {

namespace {

// Qt reports a search the engine gave up on as an invalid match of a valid expression.
bool gaveUp(const QRegularExpression& expression, bool validResult) { return !validResult && expression.isValid(); }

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

bool gaveUp(const QRegularExpressionMatch& match) { return gaveUp(match.regularExpression(), match.isValid()); }

void tellGaveUp(const char* member, const QRegularExpression& expression, int size, int offset) {
    constexpr int kShown = 200;
    const QString pattern = expression.pattern();
    Log::w(LogType::ClsLib, [&](QTextStream& s) {
        s << member << ": the search with \"" << textExcerpt(pattern, kShown) << "\" gave up at the engine's backtracking limit (from position " << offset << " of "
          << size << " characters): its \"no match\" is no answer";
    });
}

QRegularExpressionMatch firstMatch(const char* member, const QRegularExpression& expression, const QString& subject,
                                   int offset, QRegularExpression::MatchOptions options) {
    QRegularExpressionMatch match = expression.match(subject, offset, QRegularExpression::NormalMatch, options);
    if (gaveUp(match))
        tellGaveUp(member, expression, subject.size(), offset);
    return match;
}

Matches::Matches(const char* member, const QRegularExpression& expression, const QString& subject, int offset,
                 QRegularExpression::MatchOptions options)
    : mMember(member), mMatches(expression.globalMatch(subject, offset, QRegularExpression::NormalMatch, options)),
      mSize(subject.size()), mFrom(offset) {}

QRegularExpressionMatch Matches::next() {
    QRegularExpressionMatch match = mMatches.next();
    mFrom = match.capturedEnd(0);
    return match;
}

bool Matches::hasNext() {
    if (mMatches.hasNext())
        return true;
    // At the end the iterator is invalid only when its last search gave up.
    if (!mTold && gaveUp(mMatches.regularExpression(), mMatches.isValid())) {
        mTold = true;
        tellGaveUp(mMember, mMatches.regularExpression(), mSize, mFrom);
    }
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
