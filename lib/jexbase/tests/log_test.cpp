#include <jex/logging/log.h>
#include <jex/logging/loggers.h>
#include <jex/types/assert.h>

#include "support/fatal_log.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>


#include <csignal>
#include <cstdint>
#include <cstdio>
#include <future>
#include <thread>

#include <unistd.h>

using namespace jex;
using namespace std::chrono_literals;
using jex::test::CaptureSink;
using jex::test::LogRecorder;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setLogLevel(LogLevel::Verbose);
        Log::setCurrentUuid(QUuid());
    }
    void TearDown() override { Log::setCurrentUuid(QUuid()); }
};

QString formatted(Log::TimePoint time, LogLevel level, LogType type, const QString& text, bool colours,
                  const Log::Stack* stack = nullptr) {
    QString out;
    QTextStream s(&out);
    Log::format_default(s, time, level, type, text, stack, colours);
    s.flush();
    return out;
}

// The checks of the assertion tests, with their lines known to the test.
constexpr int kSimpleCheckLine = __LINE__ + 1;
[[gnu::noinline]] void simpleCheck() { JEX_ASSERT(1 + 1 == 3); }

constexpr int kExplainedCheckLine = __LINE__ + 3;
void explainedCheck() {
    const std::vector<int> items{1};
    JEX_ASSERT_X(items.empty(), "St\xc3\xbc" "ck \xe2\x84\x96 7 left");
}

// ---------------------------------------------------------------- levels

TEST_F(LogTest, CategoryWithoutOwnLevelFollowsGeneral) {
    Log::setLogLevel(LogLevel::Info);
    Log::setLogLevel(LogType::Compiler, LogLevel::Verbose);
    EXPECT_EQ(Log::getLogLevel(LogType::Compiler), LogLevel::Verbose);
    EXPECT_EQ(Log::getLogLevel(LogType::Ref), LogLevel::Info);
    EXPECT_EQ(Log::getLogLevel(), LogLevel::Info);
    EXPECT_TRUE(Log::isLogLevelSet(LogType::Compiler));
    EXPECT_FALSE(Log::isLogLevelSet(LogType::Ref));

    // Setting General again drops every per-category level.
    Log::setLogLevel(LogType::General, LogLevel::Warning);
    EXPECT_EQ(Log::getLogLevel(LogType::Compiler), LogLevel::Warning);
    EXPECT_FALSE(Log::isLogLevelSet(LogType::Compiler));
    EXPECT_TRUE(Log::isLogLevelSet(LogType::General));
}

TEST_F(LogTest, LevelFiltersMessagesWithoutCallingTheWriter) {
    LogRecorder sink;
    Log::setLogLevel(LogLevel::Warning);
    Log::setLogLevel(LogType::Runtime, LogLevel::Debug);

    int calls = 0;
    auto writer = [&](QTextStream& s) {
        ++calls;
        s << "x";
    };
    Log::i(LogType::App, writer);      // below Warning
    Log::v(LogType::Runtime, writer);  // below Debug
    EXPECT_EQ(calls, 0);
    Log::w(LogType::App, writer);
    Log::d(LogType::Runtime, writer);
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(sink.entries().size(), 2u);
    EXPECT_EQ(sink.entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(sink.entries()[1].level, LogLevel::Debug);
}

// What a writer captures is copied into the message only for a line that passes its level.
TEST_F(LogTest, AWriterBelowTheLevelIsNeverCopied) {
    struct Counted {
        int* copies;
        explicit Counted(int* c) : copies(c) {}
        Counted(const Counted& o) : copies(o.copies) { ++*copies; }
        Counted(Counted&& o) noexcept : copies(o.copies) { ++*copies; }
    };
    LogRecorder sink;
    Log::setLogLevel(LogLevel::Warning);
    int copies = 0;
    const Counted counted(&copies);
    Log::d(LogType::App, [counted](QTextStream& s) { s << *counted.copies; });
    Log::v(LogType::App, [counted](QTextStream& s) { s << *counted.copies; });
    Log::i(LogType::App, [counted](QTextStream& s) { s << *counted.copies; });
    EXPECT_EQ(copies, 3);  // the lambdas' own captures
    EXPECT_TRUE(sink.entries().empty());
    Log::w(LogType::App, [counted](QTextStream& s) { s << "kept"; (void)counted; });
    EXPECT_GT(copies, 4);
    ASSERT_EQ(sink.entries().size(), 1u);
    EXPECT_EQ(sink.entries()[0].text, "kept");
}

TEST_F(LogTest, EachShortcutWritesItsLevelWithTextForms) {
    LogRecorder sink;
    Log::v(LogType::App, u"verbose");
    Log::d(LogType::App, string_t(u"debug"));
    Log::i(LogType::App, [](QTextStream& s) { s << "info " << 3; });
    Log::w(LogType::App, QStringLiteral("warning"));
    Log::e(LogType::App, u"error");
    const std::vector<std::pair<LogLevel, QString>> expected = {{LogLevel::Verbose, "verbose"},
                                                                {LogLevel::Debug, "debug"},
                                                                {LogLevel::Info, "info 3"},
                                                                {LogLevel::Warning, "warning"},
                                                                {LogLevel::Error, "error"}};
    const std::vector<jex::test::LogEntry> entries = sink.entries();
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].level, expected[i].first);
        EXPECT_EQ(entries[i].type, LogType::App);
        EXPECT_EQ(entries[i].text, expected[i].second);
        EXPECT_FALSE(entries[i].hasStack);
    }
}

TEST_F(LogTest, SilentLetsNothingBelowFatalThrough) {
    LogRecorder sink;
    Log::setLogLevel(LogLevel::Silent);
    Log::e(LogType::App, u"dropped");
    EXPECT_TRUE(sink.entries().empty());
}

TEST_F(LogTest, OutOfRangeCategoryIsFatal) {
    EXPECT_DEATH((jex::test::routeFatalLogToStderr(), Log::getLogLevel(static_cast<LogType>(12))),
                 "assert\\(type >= LogType::_LogTypeFirst && type <= LogType::_LogTypeLast\\) failed\\.");
    EXPECT_DEATH(Log::setLogLevel(static_cast<LogType>(-1), LogLevel::Info), "");
    EXPECT_DEATH(Log::isLogLevelSet(static_cast<LogType>(99)), "");
}

// The recorder every test suite uses: it must see everything and leave the levels as it
// found them, or tests would depend on their order.
TEST_F(LogTest, RecorderOpensEveryLevelThenPutsBackWhatItFound) {
    Log::setLogLevel(LogLevel::Warning);
    Log::setLogLevel(LogType::Compiler, LogLevel::Error);
    {
        LogRecorder log;
        EXPECT_EQ(Log::getLogLevel(LogType::Compiler), LogLevel::Verbose);
        Log::v(LogType::Compiler, u"first line");
        Log::e(LogType::Ref, u"second");
        Log::setLogLevel(LogType::Event, LogLevel::Silent); // a test may narrow them
        EXPECT_EQ(log.texts(), (QStringList{"first line", "second"}));
        EXPECT_TRUE(log.has(LogLevel::Verbose, "first line"));
        EXPECT_FALSE(log.has(LogLevel::Error, "first line"));
        EXPECT_FALSE(log.has(LogLevel::Verbose, "first"));
        EXPECT_TRUE(log.mentions("st li"));
        EXPECT_EQ(log.find(LogLevel::Error, LogType::Ref, "sec"), std::vector<QString>{"second"});
        EXPECT_TRUE(log.find(LogLevel::Error, LogType::App, "sec").empty());
    }
    EXPECT_EQ(Log::getLogLevel(), LogLevel::Warning);
    EXPECT_EQ(Log::getLogLevel(LogType::Compiler), LogLevel::Error);
    EXPECT_FALSE(Log::isLogLevelSet(LogType::Event));
    EXPECT_FALSE(Log::isLogLevelSet(LogType::Ref));
}

// ---------------------------------------------------------------- routing

TEST_F(LogTest, WriterRunsOnlyWhenSomeSinkWantsTheMessage) {
    int calls = 0;
    auto writer = [&](QTextStream&) { ++calls; };
    Log::e(LogType::App, writer);  // no sink at all
    LogRecorder errorsOnly(true, [](LogLevel l, LogType) { return l >= LogLevel::Error; });
    Log::w(LogType::App, writer);
    EXPECT_EQ(calls, 0);
    Log::e(LogType::App, writer);
    EXPECT_EQ(calls, 1);
}

TEST_F(LogTest, AllSinksShareOneTimeAndText) {
    LogRecorder a, b;
    int calls = 0;
    Log::i(LogType::Event, [&](QTextStream& s) {
        ++calls;
        s << "once";
    });
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(a.entries().size(), 1u);
    ASSERT_EQ(b.entries().size(), 1u);
    EXPECT_EQ(a.entries()[0].time, b.entries()[0].time);
    EXPECT_EQ(a.entries()[0].text, "once");
    EXPECT_EQ(b.entries()[0].text, "once");
}

TEST_F(LogTest, SinksAreFlushedAfterInfoAndAbove) {
    LogRecorder sink;
    Log::v(LogType::App, u"v");
    Log::d(LogType::App, u"d");
    Log::i(LogType::App, u"i");
    Log::w(LogType::App, u"w");
    Log::e(LogType::App, u"e");
    std::vector<bool> flushedAfter;
    for (const jex::test::LogEntry& e : sink.entries())
        flushedAfter.push_back(e.flushedAfter);
    EXPECT_EQ(flushedAfter, (std::vector<bool>{false, false, true, true, true}));
    Log::flush();
    EXPECT_EQ(sink.flushes(), 4);
}

TEST_F(LogTest, CriticalMessagesReachOnlyCriticalSinks) {
    LogRecorder critical(true), plain(false);
    Log::w(LogType::App, u"critical", true);
    Log::w(LogType::App, u"ordinary");
    ASSERT_EQ(critical.entries().size(), 2u);
    ASSERT_EQ(plain.entries().size(), 1u);
    EXPECT_EQ(plain.entries()[0].text, "ordinary");
}

TEST_F(LogTest, AddingTwiceRegistersOnceAndRemovedSinksGetNothing) {
    CaptureSink sink;
    Log::addLogger(&sink);
    Log::addLogger(&sink);
    Log::addLogger(nullptr);
    Log::i(LogType::App, u"one");
    Log::removeLogger(&sink);
    Log::i(LogType::App, u"two");
    ASSERT_EQ(sink.entries().size(), 1u);
    EXPECT_EQ(sink.entries()[0].text, "one");
}

TEST_F(LogTest, SinkThatLogsFromItsOwnWriteDoesNotDeadlock) {
    LogRecorder sink;
    CaptureSink late;
    bool nested = false;
    sink.onWrite = [&](const QString&) {
        if (nested)
            return;
        nested = true;
        Log::addLogger(&late);  // the registry may change while it is being walked
        Log::w(LogType::Runtime, u"from inside");
    };
    std::promise<void> done;
    std::thread t([&] {
        Log::w(LogType::App, u"outer");
        done.set_value();
    });
    const bool finished = done.get_future().wait_for(10s) == std::future_status::ready;
    if (!finished) {
        t.detach();
        FAIL() << "logging from inside a sink deadlocked";
    }
    t.join();
    Log::removeLogger(&late);
    ASSERT_EQ(sink.entries().size(), 2u);
    EXPECT_EQ(sink.entries()[0].text, "outer");
    EXPECT_EQ(sink.entries()[1].text, "from inside");
}

TEST_F(LogTest, ThreadsLogConcurrently) {
    LogRecorder sink;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                Log::i(LogType::App, [&](QTextStream& s) { s << t << ':' << i; });
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(sink.entries().size(), 800u);
}

// ---------------------------------------------------------------- per-thread UUID

TEST_F(LogTest, CurrentUuidIsPerThreadAndNullAtStart) {
    const QUuid id = QUuid::createUuid();
    Log::setCurrentUuid(id);
    EXPECT_EQ(Log::getCurrentUuid(), id);
    QUuid seen = id;
    std::thread([&] { seen = Log::getCurrentUuid(); }).join();
    EXPECT_TRUE(seen.isNull());
}

// ---------------------------------------------------------------- line format

TEST_F(LogTest, DefaultLineFormat) {
    const QString hash = jex::test::threadTagText();
    const Log::TimePoint start = Log::startTime();
    struct Case {
        std::chrono::nanoseconds elapsed;
        LogLevel level;
        LogType type;
        bool colours;
        QString expected;
    };
    const Case cases[] = {
        {3250117us, LogLevel::Info, LogType::App, false, "00:03.250'117 I App  " + hash + " hello"},
        {2h + 5min + 7s + 9us, LogLevel::Error, LogType::Compiler, false,
         "125:07.000'009 E Comp " + hash + " hello"},
        {59min + 59s + 999ms + 999us + 999ns, LogLevel::Verbose, LogType::General, false,
         "59:59.999'999 V #### " + hash + " hello"},
        {0ns, LogLevel::Debug, LogType::Assertion, false, "00:00.000'000 D !!!  " + hash + " hello"},
        {0ns, LogLevel::Silent, LogType::Other, false, "00:00.000'000 S ***  " + hash + " hello"},
        {1ms, LogLevel::Warning, LogType::Runtime, true,
         "\x1b[30m\x1b[43m00:00.001'000 W Rtm  " + hash + " hello\x1b[39m\x1b[49m\x1b[0m"},
        {0ns, LogLevel::Fatal, LogType::ClsLib, true,
         "\x1b[33m\x1b[41m00:00.000'000 F Cls  " + hash + " hello\x1b[39m\x1b[49m\x1b[0m"},
        {0ns, LogLevel::Verbose, LogType::Archive, true,
         "\x1b[36m00:00.000'000 V Arc  " + hash + " hello\x1b[39m\x1b[49m\x1b[0m"},
        // Unknown level: no letter and no colour, but the reset; unknown category: no tag.
        {0ns, static_cast<LogLevel>(0), LogType::App, true,
         "00:00.000'000  App  " + hash + " hello\x1b[39m\x1b[49m\x1b[0m"},
        {0ns, LogLevel::Info, static_cast<LogType>(12), false, "00:00.000'000 I  " + hash + " hello"},
        // A time before the start shows as zero.
        {-5s, LogLevel::Info, LogType::Ref, false, "00:00.000'000 I Ref  " + hash + " hello"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatted(start + c.elapsed, c.level, c.type, "hello", c.colours), c.expected)
            << c.expected.toStdString();
}

TEST_F(LogTest, TagsOfAllCategoriesAreFourCharacters) {
    const char* tags[] = {"####", "App ", "Rtm ", "Cls ", "Comp", "Arc ", "Ref ", "Evt ", "DbgL", "!!! ", "Ide ", "*** "};
    for (int t = 0; t < 12; ++t) {
        const QString line = formatted(Log::startTime(), LogLevel::Info, static_cast<LogType>(t), "x", false);
        EXPECT_EQ(line.mid(16, 4), QLatin1String(tags[t])) << t;
    }
}

TEST_F(LogTest, LineShowsFirstSixDigitsOfCurrentUuid) {
    Log::setCurrentUuid(QUuid(QStringLiteral("{1b4e9c2d-0000-4000-8000-000000000001}")));
    EXPECT_EQ(formatted(Log::startTime(), LogLevel::Info, LogType::App, "t", false),
              "00:00.000'000 I App  " + jex::test::threadTagText() + " [1b4e9c] t");
    Log::setCurrentUuid(QUuid(QStringLiteral("{000abc00-0000-4000-8000-000000000001}")));
    EXPECT_TRUE(formatted(Log::startTime(), LogLevel::Info, LogType::App, "t", false).endsWith("[000abc] t"));
}

TEST(LogThreadTag, IsTheLow16BitsOfFnv1aOverTheOsThreadId) {
    // FNV-1a (64 bits) over the id's four bytes, least significant first.
    const std::pair<std::uint32_t, std::uint16_t> cases[] = {
        {0, 0x13f5}, {1, 0x5764}, {4242, 0xb3f7}, {0x12345678, 0x3365}, {0xffffffff, 0x3951}};
    for (const auto& [id, tag] : cases)
        EXPECT_EQ(Log::threadTag(id), tag) << id;
}

TEST_F(LogTest, LinesCarryTheTagOfTheirThread) {
    const auto lineTag = [] { return formatted(Log::startTime(), LogLevel::Info, LogType::App, "", false).mid(21, 4); };
    const auto idTag = [] {
        const std::uint16_t tag = Log::threadTag(static_cast<std::uint32_t>(::gettid()));
        return QStringLiteral("%1").arg(unsigned(tag), 4, 16, QLatin1Char('0'));
    };
    EXPECT_EQ(lineTag(), idTag());
    QString other, expectedOther;
    std::thread([&] {
        other = lineTag();
        expectedOther = idTag();
    }).join();
    EXPECT_EQ(other, expectedOther);
}

TEST_F(LogTest, FormatterResetsStreamStateAndIgnoresCallersWidth) {
    QString out;
    QTextStream s(&out);
    s.setIntegerBase(16);
    s.setFieldWidth(30);
    s.setPadChar(QLatin1Char('x'));
    Log::format_default(s, Log::startTime() + 1s, LogLevel::Info, LogType::App, "m", nullptr, false);
    EXPECT_EQ(s.integerBase(), 10);
    EXPECT_EQ(s.fieldWidth(), 0);
    EXPECT_EQ(s.padChar(), QLatin1Char(' '));
    s.flush();
    EXPECT_EQ(out, "00:01.000'000 I App  " + jex::test::threadTagText() + " m");
}

TEST_F(LogTest, FormatterAppendsPrintedStackOnTheSameLine) {
    const Log::Stack stack{nullptr};  // one frame in no module: dropped
    EXPECT_EQ(formatted(Log::startTime(), LogLevel::Fatal, LogType::App, "boom", false, &stack),
              "00:00.000'000 F App  " + jex::test::threadTagText() + " boomStack Trace :\nStack Trace End\n");
}

TEST_F(LogTest, PrintStackTraceIntoString) {
    EXPECT_EQ(Log::printStackTrace(Log::getStackTrace(), 0).q_str(), "Stack Trace :\nStack Trace End\n");
}

// ---------------------------------------------------------------- manipulators

TEST(LogManipulators, WidthFillAndLineEnd) {
    QString out;
    QTextStream s(&out);
    s << setw(5) << setfill(QLatin1Char('0')) << 42 << ends;
    EXPECT_EQ(s.fieldWidth(), 5);
    s << resetw << resetfill << 7 << ends;
    EXPECT_EQ(s.fieldWidth(), 0);
    EXPECT_EQ(s.padChar(), QLatin1Char(' '));
    s.flush();
    EXPECT_EQ(out, "00042\n7\n");
}

// ---------------------------------------------------------------- fatal path

// A sink that refuses critical output and must therefore never be flushed on the fatal path.
class ExitOnFlushSink : public CaptureSink {
public:
    ExitOnFlushSink() : CaptureSink(false) {}
    void flush() override { std::_Exit(3); }
};

// A critical sink that marks its flush on stderr.
class MarkFlushSink : public CaptureSink {
public:
    void flush() override { std::fputs("critical sink flushed\n", stderr); }
};

TEST(LogDeathTest, FatalFlushesCriticalSinksOnlyAndTerminates) {
    EXPECT_EXIT(
        {
            Log::setLogLevel(LogLevel::Verbose);
            static ExitOnFlushSink plain;
            static MarkFlushSink critical;
            Log::addLogger(&plain);
            Log::addLogger(&critical);
            Log::f(LogType::App, u"fatal");
        },
        ::testing::KilledBySignal(SIGABRT), "critical sink flushed");
}

TEST(LogDeathTest, FatalEndsTheProcessEvenWhenNothingIsWritten) {
    // No sink at all.
    EXPECT_EXIT(Log::f(LogType::App, u"gone"), ::testing::KilledBySignal(SIGABRT), "");
    // Filtered out by the level.
    EXPECT_EXIT(
        {
            Log::setLogLevel(LogLevel::Silent);
            Log::f(LogType::App, string_t(u"gone"));
        },
        ::testing::KilledBySignal(SIGABRT), "");
}

TEST(LogDeathTest, FatalLineCarriesTextAndStack) {
    EXPECT_DEATH(
        {
            jex::test::routeLogLinesToStderr();
            Log::f(LogType::Runtime, [](QTextStream& s) { s << "it broke"; });
        },
        "^[0-9]{2}:[0-9]{2}\\.[0-9]{3}'[0-9]{3} F Rtm  [0-9a-f]{4} it broke\nStack Trace :\n"
        "(.*\n)?Stack Trace End\n");
}

TEST(LogDeathTest, FatalSinkReceivesTextEndingInLineEndAndAStack) {
    // The sink checks what it receives and reports through its exit code.
    class CheckingSink : public CaptureSink {
    public:
        void write(std::chrono::steady_clock::time_point, LogLevel level, LogType type, const QString& text,
                   const std::vector<void*>* stack) override {
            const bool ok = level == LogLevel::Fatal && type == LogType::Ide && text == "last words\n" && stack &&
                            !stack->empty();
            std::_Exit(ok ? 42 : 1);
        }
    };
    EXPECT_EXIT(
        {
            Log::setLogLevel(LogLevel::Verbose);
            static CheckingSink sink;
            Log::addLogger(&sink);
            Log::f(LogType::Ide, u"last words");
        },
        ::testing::ExitedWithCode(42), "");
}

// While a fatal entry is reported (its sink holds it, as a box waiting for the user does), what
// another thread logs is dropped rather than waited for, and a fatal entry of another thread ends
// the process at once, saying so on stderr: nothing waits for the log the first report holds.
// (An alarm ends a child that waits after all.)
TEST(LogDeathTest, AFatalEntryWhileAnotherIsReportedEndsTheProcessAtOnce) {
    EXPECT_EXIT(
        {
            ::alarm(60);
            Log::setLogLevel(LogLevel::Verbose);
            static std::promise<void> reporting;
            class HoldingSink : public CaptureSink {
            public:
                void write(std::chrono::steady_clock::time_point, LogLevel level, LogType, const QString&,
                           const std::vector<void*>*) override {
                    if (level < LogLevel::Fatal)
                        return;
                    reporting.set_value();
                    for (;;)
                        ::pause();
                }
            };
            static HoldingSink sink;
            Log::addLogger(&sink);
            std::thread first([] { Log::f(LogType::App, u"first"); });
            first.detach();
            reporting.get_future().wait();
            Log::w(LogType::App, u"meanwhile");
            Log::flush();
            std::fputs("went on\n", stderr);
            Log::f(LogType::App, u"second");
        },
        ::testing::ExitedWithCode(1),
        "went on\n\nA fatal failure of another thread: a further fatal failure while the first one was being "
        "reported; the process ends now, the first report stands\n");
}

// The first fatal failure claimed by a crash handler reports itself; any later one on any
// thread ends the process at once.
TEST(LogDeathTest, AClaimAfterTheFirstEndsTheProcessAtOnce) {
    EXPECT_EXIT(
        {
            Log::claimFatal("SIGSEGV");
            std::thread([] { Log::claimFatal("SIGBUS"); }).join();
        },
        ::testing::ExitedWithCode(1), "^\nSIGBUS: a further fatal failure");
}

// A failure claimed whose report was never written (its text could not be made, say) is not
// said to stand: the further failure says the first went unreported.
TEST(LogDeathTest, AFurtherFailureBeforeAnyReportSaysTheFirstWentUnreported) {
    EXPECT_EXIT(
        {
            Log::claimFatal("std::terminate");
            std::thread([] { Log::claimFatal("SIGSEGV"); }).join();
        },
        ::testing::ExitedWithCode(1),
        "^\nSIGSEGV: a further fatal failure before the first one could be reported; the process ends now "
        "without its report\n$");
}

// ---------------------------------------------------------------- assertions

TEST(AssertDeathTest, AssertionLineThroughStreamLogger) {
    const std::string expected =
        "^[0-9]{2}:[0-9]{2}\\.[0-9]{3}'[0-9]{3} F !!!  [0-9a-f]{4} " +
        jex::test::regexQuote("log_test.cpp:" + std::to_string(kSimpleCheckLine) + " - assert(1 + 1 == 3) failed.\n") +
        "Stack Trace :\n[0-9]+ : " + jex::test::regexQuote("(anonymous namespace)::simpleCheck() -- jexbase_log_test\n");
    EXPECT_DEATH(
        {
            jex::test::routeLogLinesToStderr();
            simpleCheck();
        },
        expected);
}

TEST(AssertDeathTest, AssertionWithExplanationThroughQDebugLogger) {
    const std::string expected =
        "^" + jex::test::regexQuote("log_test.cpp:" + std::to_string(kExplainedCheckLine) +
                                    " - assert(items.empty()) failed [St\xc3\xbc" "ck \xe2\x84\x96 7 left].\n") +
        "Stack Trace :\n";
    EXPECT_DEATH(
        {
            // Plain message text to stderr through Qt's message handler.
            Log::setLogLevel(LogLevel::Verbose);
            static QDebugLogger logger(false, {}, true);
            explainedCheck();
        },
        expected);
}

TEST(AssertDeathTest, AssertionFileNameIsLastPathPart) {
    jex::test::routeFatalLogToStderr();
    EXPECT_DEATH(assertion_failed("C:\\src\\jex\\win.cpp", 12, "x"), "^win\\.cpp:12 - assert\\(x\\) failed\\.\n");
    EXPECT_DEATH(assertion_failed("/a/b/mixed\\dir/unix.h", 3, "p != nullptr"),
                 "^unix\\.h:3 - assert\\(p != nullptr\\) failed\\.\n");
}

TEST(AssertDeathTest, PassingAssertionsDoNothing) {
    int evaluated = 0;
    JEX_ASSERT(++evaluated == 1);
    JEX_ASSERT_X(++evaluated == 2, "never shown");
    EXPECT_EQ(evaluated, 2);
}

} // namespace
