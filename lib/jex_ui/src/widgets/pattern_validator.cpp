// The input patterns' validator: QRegularExpressionValidator's judgement, with a search that
// gave up kept apart from a text that does not match.

#include <jex_ui/widgets/pattern_validator.h>

#include <jex_core/regex_search.h>

#include <utility>

namespace jex {

QPatternValidator::QPatternValidator(const char* member, QObject* parent)
    : QPatternValidator(member, QRegularExpression(), parent) {}

QPatternValidator::QPatternValidator(const char* member, const QRegularExpression& expression, QObject* parent)
    : QRegularExpressionValidator(expression, parent), mMember(member) {
    expressionChanged(expression);
    connect(this, &QRegularExpressionValidator::regularExpressionChanged, this, &QPatternValidator::expressionChanged);
}

void QPatternValidator::expressionChanged(const QRegularExpression& expression) {
    mWhole = objects::core::regex::searchForm(
        QRegularExpression(QRegularExpression::anchoredPattern(expression.pattern()), expression.patternOptions()));
    mTold = false;
}

QPatternValidator::Verdict QPatternValidator::judge(const QString& text) const {
    if (regularExpression().pattern().isEmpty())
        return Verdict::Matches;
    const QRegularExpressionMatch match = mWhole.match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (objects::core::regex::gaveUp(mMember, match, text, 0)) {
        if (!std::exchange(mTold, true))
            objects::core::regex::tellGaveUp(mMember, regularExpression(), text.size(), 0);
        return Verdict::GaveUp;
    }
    if (match.hasMatch())
        return Verdict::Matches;
    return text.isEmpty() || match.hasPartialMatch() ? Verdict::Begins : Verdict::Refused;
}

QValidator::State QPatternValidator::validate(QString& text, int& pos) const {
    switch (judge(text)) {
    case Verdict::Matches:
        return Acceptable;
    case Verdict::Begins:
    case Verdict::GaveUp:
        return Intermediate;
    case Verdict::Refused:
        break;
    }
    pos = text.size();
    return Invalid;
}

} // namespace jex
