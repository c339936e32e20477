// The input patterns' validator: a text the pattern matches whole is acceptable, a beginning
// intermediate, any other refused; a text whose search gives up at the engine's backtracking
// limit is kept (intermediate) and said once in a W line that names the pattern.

#include <jex_ui/widgets/pattern_validator.h>

#include "support/log_capture.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <string>

namespace jex::test {
namespace {

// The engine gives up on 25 "x" and a "z" (the first alternative backtracks without end);
// Python's re takes the text whole.
const QString kHeavy = QStringLiteral("^(?:(x+x+)+y|x+z)");
const QString kHeavyText = QString(25, QLatin1Char('x')) + QLatin1Char('z');

std::vector<QString> gaveUpLines(const LogRecorder& log) {
    return log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("gave up at the engine's backtracking limit"));
}

TEST(PatternValidator, JudgesAsQtsValidatorAndKeepsATextItsSearchGaveUpOn) {
    using V = QPatternValidator::Verdict;
    const struct {
        QString pattern;
        QString text;
        V verdict;
        QValidator::State state;
    } cases[] = {
        {QStringLiteral("[a-c]*"), QStringLiteral("abc"), V::Matches, QValidator::Acceptable},
        {QStringLiteral("[a-c]*"), QStringLiteral("abx"), V::Refused, QValidator::Invalid},
        {QStringLiteral("\\d{3}"), QStringLiteral("12"), V::Begins, QValidator::Intermediate},
        {QStringLiteral("\\d{3}"), QString(), V::Begins, QValidator::Intermediate},
        {QStringLiteral("a|ab"), QStringLiteral("ab"), V::Matches, QValidator::Acceptable},
        {QString(), QStringLiteral("anything"), V::Matches, QValidator::Acceptable},
        {kHeavy, QStringLiteral("xxxz"), V::Matches, QValidator::Acceptable},
        {kHeavy, kHeavyText, V::GaveUp, QValidator::Intermediate},
    };
    for (const auto& c : cases) {
        LogRecorder log;
        const QPatternValidator validator("Field.inputMode", QRegularExpression(c.pattern));
        EXPECT_EQ(validator.judge(c.text), c.verdict) << c.pattern.toStdString() << " " << c.text.toStdString();
        QString text = c.text;
        int pos = 0;
        EXPECT_EQ(validator.validate(text, pos), c.state) << c.pattern.toStdString() << " " << c.text.toStdString();
        EXPECT_EQ(text, c.text) << "the text is never changed";
        EXPECT_EQ(gaveUpLines(log).size(), c.verdict == V::GaveUp ? 1u : 0u) << c.pattern.toStdString();
    }
}

TEST(PatternValidator, AGiveUpIsSaidOnceForEachExpression) {
    LogRecorder log;
    QPatternValidator validator("TextBox.inputMode");
    validator.setRegularExpression(QRegularExpression(kHeavy));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(validator.judge(kHeavyText + QString(i, QLatin1Char('z'))), QPatternValidator::Verdict::GaveUp);
    std::vector<QString> lines = gaveUpLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("TextBox.inputMode: the search with \"") + kHeavy + QLatin1Char('"')))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("from position 0 of 26 characters"))) << lines[0].toStdString();

    validator.setRegularExpression(QRegularExpression(QStringLiteral("(?:") + kHeavy + QLatin1Char(')')));
    validator.judge(kHeavyText);
    validator.judge(kHeavyText);
    EXPECT_EQ(gaveUpLines(log).size(), 2u) << "a new expression is told anew";
}

// Python's re takes the text whole: refusing it, as the field did, refused what a person may
// type, keystroke by keystroke.
TEST(PatternValidator, PythonMatchesTheTextWholeWhereTheEngineGivesUp) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import re, sys; print(bool(re.fullmatch(sys.argv[1], sys.argv[2])))"),
                  kHeavy, kHeavyText});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("True"));
}

} // namespace
} // namespace jex::test
