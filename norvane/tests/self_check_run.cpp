// The engine's self-check suite as the launcher runs it: the internal build runs the whole
// suite before its start file and logs its lines in a fixed order; the product release build
// only says that it skipped it. Registered under CTest by name (selfcheck, selfcheck_cp932,
// selfcheck_product_release), one run of the launcher each.

#include "console_run.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace {

QString withoutColours(QString output) {
    static const QRegularExpression colour(QStringLiteral("\x1b\\[[0-9;]*m"));
    return output.remove(colour);
}

// The texts of all log lines of the terminal output, without the colours and the time,
// level, category, thread and actor in front.
QStringList logTexts(const QString& output) {
    static const QRegularExpression entry(
        // The actor's mark is left out of lines written outside an actor.
        QStringLiteral("^\\d{2,}:\\d{2}\\.\\d{3}'\\d{3} [VDIWEF] .{4} [0-9a-f]{4} (?:\\[[0-9a-f]{6}\\] )?(.*)$"));
    QStringList texts;
    for (const QString& line : withoutColours(output).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = entry.match(line);
        if (m.hasMatch())
            texts << m.captured(1);
    }
    return texts;
}

// A line the log must show: its whole text, or a pattern the whole text matches.
struct Line {
    QString text;
    bool pattern = false;
    bool matches(const QString& candidate) const {
        if (!pattern)
            return candidate == text;
        return QRegularExpression(QRegularExpression::anchoredPattern(text)).match(candidate).hasMatch();
    }
};

std::vector<Line> passingRunLines() {
    std::vector<Line> lines{{">>> Unit Testing <<<"}, {"jexrt - Unit Test Starting ..."}, {"Type infomation ..."}};
    for (const char* type : {"size_t", "char16_t", "std::u16string", "jex::string_t", "jex::symbol_t",
                             "jex::ActorAddress", "jex::Primitive", "jex::Handle::Id", "jex::IJEXObject",
                             "jex::IJEXObject::LocalRef", "jex::Variant", "jex::StrongVariant",
                             "jex::objects::builtin::SimpleObject"})
        lines.push_back({QRegularExpression::escape(QString::fromLatin1(type)) + QStringLiteral(" : [1-9][0-9]*\\[byte\\]"),
                         true});
    lines.push_back({"Unit Test : C++ ..."});
    for (const char* group : {"strings", "types", "primitive", "reference", "parcel", "other"})
        lines.push_back({QStringLiteral("Unit Test : %1 ...").arg(QLatin1String(group))});
    lines.push_back({"Unit Test : grammar ..."});
    for (const char* script : {"immediate", "var", "arithmetic", "logic", "if", "for", "switch", "exception",
                               "function", "namespace", "class.basic", "class.advanced", "mixin", "constants",
                               "import", "immediate"})
        lines.push_back({QStringLiteral("Unit Test : grammar.%1").arg(QLatin1String(script))});
    lines.push_back({"Unit Test : global exception ..."});
    lines.push_back({"Unit Test : global objects ..."});
    for (const char* script : {"primitive", "array", "object_tree", "event", "eval", "reflect", "async", "csv"})
        lines.push_back({QStringLiteral("Unit Test : object.%1").arg(QLatin1String(script))});
#if COMPAT_LIBRARY_BUILT
    lines.push_back({"Unit Test NorvaneV Compat : NorvaneV Compat ..."});
    lines.push_back({"Unit Test : compat.grammar"});
#else
    // Without the compatibility class library its checks are reported as skipped.
    lines.push_back({"Unit Test NorvaneV Compat : NorvaneV Compat ... skipped: the compatibility class library "
                     "(jex_compat) is missing"});
#endif
    lines.push_back({"Unit Test : after NorvaneV Compat (Native Mode) ..."});
    lines.push_back({"Unit Test : compat_after.grammar"});
    lines.push_back({"jexrt - Unit Test Passed"});
    lines.push_back({"Test Passed at [0-9]+ \\[msec\\]", true});
    return lines;
}

// The first expected line that the texts do not show in order after the lines before it;
// empty when all are there.
QString firstMissing(const QStringList& texts, const std::vector<Line>& expected) {
    int at = 0;
    for (const Line& line : expected) {
        while (at < texts.size() && !line.matches(texts[at]))
            ++at;
        if (at == texts.size())
            return line.text;
        ++at;
    }
    return QString();
}

// Whether a Debug line of the Runtime category follows the suite's last line: the suite's
// levels (Runtime at Error) have given way to the start's own ("-d d").
bool runtimeDebugAfterSuite(const QString& terminal) {
    const QString output = withoutColours(terminal);
    const int end = output.indexOf(QStringLiteral("Test Passed at "));
    return end >= 0 && output.indexOf(QRegularExpression(QStringLiteral("\n[0-9:.']+ D Rtm ")), end) > end;
}

class SelfCheck : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.make()); }

    // Runs a copy of the launcher, beside copies of the core class library and its network
    // part (and of the compatibility actor's libraries and archive when they are built), in
    // the world (its log file is written there), on the start file (none when empty). The code
    // page given is the environment's choice of the local one. Without the archive the
    // compatibility actor cannot start.
    Outcome run(const char* program, const char* codePage = nullptr, bool withArchive = true,
               const QString& startFile = QStringLiteral(EXIT0_FIXTURE)) {
        const QString bin = mWorld.path(QStringLiteral("bin/"));
        const QString copy = bin + QFileInfo(QString::fromUtf8(program)).fileName();
        for (const char* file : {program, CORE_LIBRARY, CORE_NET_LIBRARY}) {
            const QString from = QString::fromUtf8(file);
            if (!QFile::copy(from, bin + QFileInfo(from).fileName()))
                return Outcome();
        }
#if COMPAT_LIBRARY_BUILT
        // The compatibility actor loads every class library there is and imports the
        // compatibility archive beside the launcher.
        for (const char* library : {"jex_ui", "jex_ui_spread", "jex_ui_extra", "jex_ui_extra_print", "jex_compat"}) {
            const QString file = QStringLiteral("lib%1.so").arg(QLatin1String(library));
            if (!QFile::copy(QStringLiteral(LIBRARY_FOLDER "/") + file, bin + file))
                return Outcome();
        }
        if (withArchive && !QFile::copy(QStringLiteral(COMPAT_ARCHIVE), bin + QStringLiteral("jex_compat.vesk")))
            return Outcome();
#endif
        if (codePage)
            qputenv("JEX_ANSI_CODEPAGE", codePage);
        QStringList arguments{QStringLiteral("--unitTest"), QStringLiteral("-d"), QStringLiteral("d")};
        if (!startFile.isEmpty())
            arguments << startFile;
        Outcome outcome = runLauncher(mWorld, copy, arguments);
        if (codePage)
            qunsetenv("JEX_ANSI_CODEPAGE");
        return outcome;
    }

    void expectPassingRun(const Outcome& outcome) {
        ASSERT_TRUE(outcome.finished);
        EXPECT_FALSE(outcome.crashed);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
        EXPECT_EQ(firstMissing(logTexts(outcome.output), passingRunLines()), QString()) << outcome.output.toStdString();
        EXPECT_FALSE(outcome.output.contains(QStringLiteral(" - assert("))) << outcome.output.toStdString();
        // A script's uncaught exception ends only its actor, and the run would go on as if
        // the rest of its checks had passed.
        EXPECT_FALSE(outcome.output.contains(QStringLiteral("unhandled exception"))) << outcome.output.toStdString();
        // A run that passes reports no error: an answer a check asks for (a missing archive
        // entry's 404) is none.
        static const QRegularExpression error(QStringLiteral("^\\S+ E "), QRegularExpression::MultilineOption);
        EXPECT_FALSE(withoutColours(outcome.output).contains(error)) << outcome.output.toStdString();
        EXPECT_TRUE(runtimeDebugAfterSuite(outcome.output)) << outcome.output.toStdString();
    }

    LauncherWorld mWorld;
};

TEST_F(SelfCheck, PassesWithTheLocalCodePage) { expectPassingRun(run(NORVANE_INTERNAL_EXECUTABLE)); }

// The native-string rows run too: they name code page 932's bytes.
TEST_F(SelfCheck, PassesWithCodePage932) { expectPassingRun(run(NORVANE_INTERNAL_EXECUTABLE, "932")); }

// Asked for nothing but the suite, the launcher ends after it, off screen too, where nobody
// could close a start page's window.
TEST_F(SelfCheck, EndsAfterTheSuiteWhenNoAddressIsGiven) {
    const Outcome outcome = run(NORVANE_INTERNAL_EXECUTABLE, nullptr, true, QString());
    ASSERT_TRUE(outcome.finished) << "still running after the suite";
    expectPassingRun(outcome);
    EXPECT_FALSE(outcome.output.contains(QStringLiteral("login.jex"))) << outcome.output.toStdString();
}

// A check script that cannot run its checks fails the run instead of letting it pass.
TEST_F(SelfCheck, FailsWhenACheckScriptEndsOnAnUnhandledException) {
#if COMPAT_LIBRARY_BUILT
    const Outcome outcome = run(NORVANE_INTERNAL_EXECUTABLE, nullptr, false);
    ASSERT_TRUE(outcome.finished);
    EXPECT_TRUE(outcome.crashed || outcome.exitCode != 0) << outcome.output.toStdString();
    const QStringList texts = logTexts(outcome.output);
    EXPECT_FALSE(texts.contains(QStringLiteral("jexrt - Unit Test Passed"))) << outcome.output.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Unit Test : after NorvaneV Compat (Native Mode) ...")))
        << outcome.output.toStdString();
    EXPECT_TRUE(outcome.output.contains(
        QStringLiteral("failed [NorvaneV Compat: the script ended on an unhandled exception].")))
        << outcome.output.toStdString();
#else
    GTEST_SKIP() << "the compatibility class library is not built";
#endif
}

TEST_F(SelfCheck, ProductReleaseBuildSkipsTheSuite) {
    const Outcome outcome = run(NORVANE_EXECUTABLE);
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    const QStringList texts = logTexts(outcome.output);
    const int start = texts.indexOf(QStringLiteral(">>> Unit Testing <<<"));
    ASSERT_GE(start, 0) << outcome.output.toStdString();
    ASSERT_LT(start + 1, texts.size());
    EXPECT_EQ(texts[start + 1], QStringLiteral("App is product release build. Test was skipped."));
    for (const QString& text : texts) {
        EXPECT_FALSE(text.startsWith(QStringLiteral("Unit Test")) || text.startsWith(QStringLiteral("jexrt - Unit")) ||
                     text.startsWith(QStringLiteral("Test Passed at ")) || text == QStringLiteral("Type infomation ..."))
            << text.toStdString();
    }
}

} // namespace
