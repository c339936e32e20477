#pragma once

// The texts a person may type into a field whose input mode is a regular expression: one the
// expression matches whole is acceptable, the beginning of one intermediate, any other is
// refused, as QRegularExpressionValidator judges them. A search that reaches the engine's
// backtracking limit gave up and decides nothing: the text is then neither refused (what was
// typed stays) nor taken as matching (intermediate), and one W line names the pattern, once
// for each expression the validator is given.

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace jex {

class QPatternValidator : public QRegularExpressionValidator {
    Q_OBJECT

public:
    enum class Verdict { Matches, Begins, Refused, GaveUp };

    // `member` names the field's member in the W line ("TextBox.inputMode").
    explicit QPatternValidator(const char* member, QObject* parent = nullptr);
    QPatternValidator(const char* member, const QRegularExpression& expression, QObject* parent = nullptr);

    State validate(QString& text, int& pos) const override;
    // How the text stands against the expression (an empty pattern matches every text).
    Verdict judge(const QString& text) const;

private:
    void expressionChanged(const QRegularExpression& expression);

    const char* mMember;
    QRegularExpression mWhole; // the expression anchored at both ends
    mutable bool mTold = false;
};

} // namespace jex
