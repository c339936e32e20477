#include <jex/logging/loggers.h>

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <limits>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace jex;
using namespace std::chrono_literals;

namespace {

// Collects what reaches Qt's message handler while it lives.
class QtMessages {
public:
    QtMessages() {
        sCurrent = this;
        _previous = qInstallMessageHandler(&QtMessages::handle);
    }
    ~QtMessages() {
        qInstallMessageHandler(_previous);
        sCurrent = nullptr;
    }
    std::vector<std::pair<QtMsgType, QString>> messages;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        EXPECT_EQ(context.file, nullptr);
        EXPECT_EQ(context.line, 0);
        sCurrent->messages.emplace_back(type, text);
    }
    static inline QtMessages* sCurrent = nullptr;
    QtMessageHandler _previous;
};

const auto kNow = std::chrono::steady_clock::now();

class LoggersTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setLogLevel(LogLevel::Verbose); }
};

// ---------------------------------------------------------------- QDebugLogger

TEST_F(LoggersTest, QDebugLoggerSplitsLinesKeepingEmptyOnes) {
    QDebugLogger logger(false);
    QtMessages qt;
    logger.write(kNow, LogLevel::Warning, LogType::App, "first\n\nthird", nullptr);
    ASSERT_EQ(qt.messages.size(), 3u);
    EXPECT_EQ(qt.messages[0], std::make_pair(QtWarningMsg, QString("first")));
    EXPECT_EQ(qt.messages[1], std::make_pair(QtWarningMsg, QString()));
    EXPECT_EQ(qt.messages[2], std::make_pair(QtWarningMsg, QString("third")));
}

// A NUL in a line (a script's text, a format it printed) is shown by its sign, and the line
// goes on after it.
TEST_F(LoggersTest, QDebugLoggerKeepsALineWholePastANul) {
    QDebugLogger logger(false);
    QtMessages qt;
    logger.write(kNow, LogLevel::Info, LogType::App, QString::fromUtf16(u"a\0b\nc\0", 6), nullptr);
    ASSERT_EQ(qt.messages.size(), 2u);
    EXPECT_EQ(qt.messages[0].second, QString::fromUtf16(u"a\u2400b"));
    EXPECT_EQ(qt.messages[1].second, QString::fromUtf16(u"c\u2400"));
}

TEST_F(LoggersTest, QDebugLoggerMapsLevelsToQtSeverities) {
    const std::pair<LogLevel, int> cases[] = {
        {LogLevel::Verbose, QtDebugMsg},   {LogLevel::Debug, QtDebugMsg},   {LogLevel::Info, QtInfoMsg},
        {LogLevel::Warning, QtWarningMsg}, {LogLevel::Error, QtCriticalMsg}, {LogLevel::Fatal, QtCriticalMsg},
        {LogLevel::Silent, -1},            {static_cast<LogLevel>(0), -1},  {static_cast<LogLevel>(9), -1},
    };
    QDebugLogger logger(false);
    for (const auto& [level, type] : cases) {
        QtMessages qt;
        logger.write(kNow, level, LogType::App, "m", nullptr);
        if (type < 0) {
            EXPECT_TRUE(qt.messages.empty()) << int(level);
        } else {
            ASSERT_EQ(qt.messages.size(), 1u) << int(level);
            EXPECT_EQ(qt.messages[0].first, type) << int(level);
            EXPECT_EQ(qt.messages[0].second, "m");
        }
    }
}

TEST_F(LoggersTest, QDebugLoggerFormatsWithColoursAndKeepsUtf8) {
    QDebugLogger logger;  // format on by default
    QtMessages qt;
    logger.write(Log::startTime() + 61s, LogLevel::Info, LogType::Ide, QString::fromUtf8("gr\xc3\xbc\xc3\x9f"), nullptr);
    ASSERT_EQ(qt.messages.size(), 1u);
    EXPECT_EQ(qt.messages[0].second, "\x1b[32m01:01.000'000 I Ide  " + jex::test::threadTagText() + " " +
                                         QString::fromUtf8("gr\xc3\xbc\xc3\x9f") + "\x1b[39m\x1b[49m\x1b[0m");
}

TEST_F(LoggersTest, QDebugLoggerWithoutColoursWritesThePlainLine) {
    QDebugLogger logger(true, {}, false, false);
    QtMessages qt;
    logger.write(Log::startTime() + 61s, LogLevel::Warning, LogType::App, QStringLiteral("w"), nullptr);
    ASSERT_EQ(qt.messages.size(), 1u);
    EXPECT_EQ(qt.messages[0].second, "01:01.000'000 W App  " + jex::test::threadTagText() + " w");
}

// Standard error in turn on a pseudo-terminal and on a pipe, with and without NO_COLOR.
TEST(ConsoleColours, OnlyATerminalWithoutNoColorTakesThem) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const QByteArray noColor = qgetenv("NO_COLOR");
    const bool hadNoColor = qEnvironmentVariableIsSet("NO_COLOR");
    const int saved = ::dup(STDERR_FILENO);

    qunsetenv("NO_COLOR");
    ::dup2(terminal, STDERR_FILENO);
    const bool onTerminal = consoleTakesColours();
    qputenv("NO_COLOR", "1");
    const bool onTerminalWithNoColor = consoleTakesColours();
    qunsetenv("NO_COLOR");
    ::dup2(pipeEnds[1], STDERR_FILENO);
    const bool onPipe = consoleTakesColours();

    ::dup2(saved, STDERR_FILENO);
    for (int fd : {saved, terminal, master, pipeEnds[0], pipeEnds[1]})
        ::close(fd);
    if (hadNoColor)
        qputenv("NO_COLOR", noColor);
    EXPECT_TRUE(onTerminal);
    EXPECT_FALSE(onTerminalWithNoColor);
    EXPECT_FALSE(onPipe);
}

TEST_F(LoggersTest, QDebugLoggerPrintsStackAfterBareText) {
    QDebugLogger logger(false);
    QtMessages qt;
    const std::vector<void*> stack;
    logger.write(kNow, LogLevel::Error, LogType::App, "oops\n", &stack);
    std::vector<QString> texts;
    for (const auto& m : qt.messages)
        texts.push_back(m.second);
    EXPECT_EQ(texts, (std::vector<QString>{"oops", "Stack Trace :", "Stack Trace End", ""}));
}

TEST_F(LoggersTest, QDebugLoggerRegistersItselfWhenAsked) {
    QtMessages qt;
    {
        QDebugLogger logger(false, {}, true);
        Log::i(LogType::App, u"seen");
    }
    Log::i(LogType::App, u"after destruction");
    {
        QDebugLogger unregistered(false);
        Log::i(LogType::App, u"nobody listens");
    }
    ASSERT_EQ(qt.messages.size(), 1u);
    EXPECT_EQ(qt.messages[0].second, "seen");
}

TEST_F(LoggersTest, FiltersDecidePerLevelAndCategory) {
    const LogFilter errorsUp = [](LogLevel l, LogType) { return l >= LogLevel::Error; };
    QDebugLogger q(false, errorsUp);
    QBuffer buffer;
    StreamLogger s(buffer, false, errorsUp);
    for (int t = 0; t <= 11; ++t) {
        const auto type = static_cast<LogType>(t);
        EXPECT_FALSE(q.isWritable(LogLevel::Warning, type));
        EXPECT_FALSE(s.isWritable(LogLevel::Warning, type));
        EXPECT_TRUE(q.isWritable(LogLevel::Error, type));
        EXPECT_TRUE(s.isWritable(LogLevel::Fatal, type));
    }
    QDebugLogger all(false);
    StreamLogger allStream(buffer, false);
    EXPECT_TRUE(all.isWritable(LogLevel::Verbose, LogType::Other));
    EXPECT_TRUE(allStream.isWritable(LogLevel::Verbose, LogType::Other));
    EXPECT_TRUE(all.canOutputCriticalLog());
    EXPECT_TRUE(allStream.canOutputCriticalLog());
}

// ---------------------------------------------------------------- StreamLogger

QString written(QBuffer& buffer) {
    return QString::fromUtf8(buffer.data());
}

TEST_F(LoggersTest, StreamLoggerOnDevice) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        StreamLogger bare(buffer, false);
        EXPECT_FALSE(bare.valid());
        bare.write(kNow, LogLevel::Info, LogType::App, "one", nullptr);
        EXPECT_EQ(written(buffer), "one\n");  // flushed at once
        const std::vector<void*> stack;
        bare.write(kNow, LogLevel::Error, LogType::App, "two", &stack);
        EXPECT_EQ(written(buffer), "one\ntwo\nStack Trace :\nStack Trace End\n");
    }
    buffer.buffer().clear();
    buffer.seek(0);
    StreamLogger formatted(buffer, true);
    formatted.write(Log::startTime() + 2ms, LogLevel::Debug, LogType::Event, "three", nullptr);
    EXPECT_EQ(written(buffer), "00:00.002'000 D Evt  " + jex::test::threadTagText() + " three\n");
}

// The log file shows a NUL as the console does, by its sign, in the bare and the formatted
// line alike: the line the file keeps is the console's.
TEST_F(LoggersTest, StreamLoggerShowsANulAsTheConsoleDoes) {
    const QString text = QString::fromUtf16(u"a\0b\0", 4);
    for (const bool format : {false, true}) {
        SCOPED_TRACE(format);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        StreamLogger file(buffer, format);
        file.write(kNow, LogLevel::Info, LogType::App, text, nullptr);
        QtMessages qt;
        QDebugLogger(format, {}, false, false).write(kNow, LogLevel::Info, LogType::App, text, nullptr);
        EXPECT_FALSE(buffer.data().contains('\0'));
        ASSERT_EQ(qt.messages.size(), 1u);
        EXPECT_EQ(written(buffer), qt.messages[0].second + QLatin1Char('\n'));
        EXPECT_TRUE(written(buffer).contains(QString::fromUtf16(u"a\u2400b\u2400"))) << written(buffer).toStdString();
    }
}

TEST_F(LoggersTest, StreamLoggerThroughLog) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    StreamLogger logger(buffer, false);
    jex::test::ScopedSink reg(&logger);
    Log::w(LogType::App, u"a");
    Log::e(LogType::Ref, u"b", true);
    EXPECT_EQ(written(buffer), "a\nb\n");
}

TEST_F(LoggersTest, StreamLoggerOnClosedDeviceWritesNothingAndStaysQuiet) {
    QBuffer buffer;
    StreamLogger logger(buffer, true);
    QtMessages qt;
    logger.write(kNow, LogLevel::Error, LogType::App, "lost", nullptr);
    EXPECT_TRUE(buffer.data().isEmpty());
    EXPECT_TRUE(qt.messages.empty());
}

TEST_F(LoggersTest, StreamLoggerFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("app.log");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents that must go\n");
    }
    {
        StreamLogger logger(path, false);
        EXPECT_TRUE(logger.valid());
        // Emptied on opening, before anything is written.
        EXPECT_EQ(QFileInfo(path).size(), 0);
        logger.write(kNow, LogLevel::Info, LogType::App, QString::fromUtf8("caf\xc3\xa9"), nullptr);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QString::fromUtf8("caf\xc3\xa9\n"));
}

// Made to open with its first line, the file is there only once a line passed the filter: a
// logger whose filter lets nothing through (a silent log level) leaves no file at all, and one
// whose folder is missing says so before any line.
TEST_F(LoggersTest, StreamLoggerOpenedOnItsFirstLineMakesTheFileThen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString silentPath = dir.filePath("silent.log");
    {
        StreamLogger silent(silentPath, false, [](LogLevel, LogType) { return false; },
                            StreamLogger::Opening::OnFirstLine);
        EXPECT_TRUE(silent.valid());
        jex::test::ScopedSink reg(&silent);
        Log::e(LogType::App, u"dropped", true);
        EXPECT_FALSE(QFileInfo::exists(silentPath));
    }
    EXPECT_FALSE(QFileInfo::exists(silentPath)) << "no empty file is left behind";

    const QString path = dir.filePath("first.log");
    StreamLogger logger(path, false, {}, StreamLogger::Opening::OnFirstLine);
    EXPECT_TRUE(logger.valid());
    EXPECT_FALSE(QFileInfo::exists(path));
    logger.write(kNow, LogLevel::Info, LogType::App, "one", nullptr);
    logger.write(kNow, LogLevel::Info, LogType::App, "two", nullptr);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("one\ntwo\n"));

    StreamLogger nowhere(dir.filePath("no/such/folder/app.log"), true, {}, StreamLogger::Opening::OnFirstLine);
    EXPECT_FALSE(nowhere.valid());
}

TEST_F(LoggersTest, StreamLoggerInMissingFolderIsInvalidAndHarmless) {
    QTemporaryDir dir;
    const QString path = dir.filePath("no/such/folder/app.log");
    StreamLogger logger(path, true);
    EXPECT_FALSE(logger.valid());
    QtMessages qt;
    logger.write(kNow, LogLevel::Error, LogType::App, "nowhere", nullptr);
    logger.flush();
    EXPECT_TRUE(qt.messages.empty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
