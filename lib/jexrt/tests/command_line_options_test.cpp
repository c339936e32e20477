#include "support/case_names.h"

#include <jexrt/runtime/command_line_options.h>

#include <support/log_capture.h>

#include <gtest/gtest.h>

#include <QDir>

#include <optional>
#include <string>

using namespace jex;

namespace {

struct Parsed {
    CommandLineOptions options;
    QString error;
};

Parsed parse(QStringList args) {
    args.prepend(QStringLiteral("norvane"));
    Parsed p;
    p.error = CommandLineOptions::parse(args, p.options);
    return p;
}

const LogLevel kDefaultLevel = AppInfo::isDebugBuild() ? LogLevel::Debug : LogLevel::Info;

struct OptionCase {
    const char* name;
    QStringList args;
    BootupMode mode;
    std::int64_t debugPort;
    bool waitIDE;
    LogLevel level;
    bool levelGiven;
    std::uint32_t stackLimit;
    QString proxy; // the stored URL's text; empty: none
};

void PrintTo(const OptionCase& c, std::ostream* os) {
    jex::test::printCaseName(os, c.name);
}

class OptionTable : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionTable, FillsTheOptions) {
    const OptionCase& c = GetParam();
    const Parsed p = parse(c.args);
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    EXPECT_EQ(p.options.bootupMode, c.mode);
    EXPECT_EQ(p.options.debugPort, c.debugPort);
    EXPECT_EQ(p.options.waitIDE, c.waitIDE);
    EXPECT_EQ(p.options.logLevel, c.level);
    EXPECT_EQ(p.options.logLevelGiven, c.levelGiven);
    EXPECT_EQ(p.options.maxCallStackDepth, c.stackLimit);
    EXPECT_EQ(p.options.proxyServer.toString(), c.proxy);
}

const QString kProxyUrl = QStringLiteral("http://127.0.0.1:8080/");

INSTANTIATE_TEST_SUITE_P(
    CommandLine, OptionTable,
    ::testing::Values(
        OptionCase{"Nothing", {}, BootupMode::Normal, 0, false, kDefaultLevel, false, 0, {}},
        OptionCase{"IdeOneDash", {"-ide"}, BootupMode::Ide, 0, false, kDefaultLevel, false, 0, {}},
        OptionCase{"IdeTwoDashes", {"--ide"}, BootupMode::Ide, 0, false, kDefaultLevel, false, 0, {}},
        OptionCase{"LogLevelLetter", {"-logLevel", "W"}, BootupMode::Normal, 0, false, LogLevel::Warning, true, 0, {}},
        OptionCase{"LogLevelOneLetter", {"-d", "e"}, BootupMode::Normal, 0, false, LogLevel::Error, true, 0, {}},
        OptionCase{"LogLevelJoined", {"--logLevel=error"}, BootupMode::Normal, 0, false, LogLevel::Error, true, 0, {}},
        OptionCase{"LogLevelVerboseByName", {"-d", "VERBOSE"}, BootupMode::Normal, 0, false, LogLevel::Verbose, true, 0,
                   {}},
        OptionCase{"LogLevelSilent", {"-d", "s"}, BootupMode::Normal, 0, false, LogLevel::Silent, true, 0, {}},
        OptionCase{"StackLimit", {"-stackLimit", "300"}, BootupMode::Normal, 0, false, kDefaultLevel, false, 300, {}},
        OptionCase{"StackLimitZero", {"-stackLimit", "0"}, BootupMode::Normal, 0, false, kDefaultLevel, false, 0, {}},
        OptionCase{"StackLimitLargest", {"-stackLimit", "4294967295"}, BootupMode::Normal, 0, false, kDefaultLevel,
                   false, 4294967295u, {}},
        OptionCase{"Debug", {"-debug", "18889", "-proxy", "127.0.0.1:8080"}, BootupMode::Debuggee, 18889, false,
                   kDefaultLevel, false, 0, kProxyUrl},
        OptionCase{"DebugHighestPort", {"-debug", "65535", "-proxy", "127.0.0.1:8080"}, BootupMode::Debuggee, 65535,
                   false, kDefaultLevel, false, 0, kProxyUrl},
        OptionCase{"WaitIDE", {"-waitIDE", "-proxy", "127.0.0.1:8080"}, BootupMode::Debuggee, 0, true, kDefaultLevel,
                   false, 0, kProxyUrl},
        OptionCase{"IdeThenDebugIsDebuggee", {"-ide", "-debug", "5000", "-proxy", "127.0.0.1:8080"},
                   BootupMode::Debuggee, 5000, false, kDefaultLevel, false, 0, kProxyUrl}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

TEST(CommandLineOptions, ProxyValuesBecomeProxyUrls) {
    struct Case {
        const char* value;
        const char* stored;
    };
    const Case cases[] = {
        {"proxy.example:3128", "http://proxy.example:3128/"},
        {"http://proxy.example:3128/", "http://proxy.example:3128/"},
        {"HTTP://Proxy.Example:3128", "http://proxy.example:3128/"},
        {"https://proxy.example:8443", "https://proxy.example:8443/"},
        {"http://user:secret@proxy.example:3128", "http://user:secret@proxy.example:3128/"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse({QStringLiteral("-proxy"), QString::fromLatin1(c.value)});
        ASSERT_TRUE(p.error.isEmpty()) << c.value;
        EXPECT_EQ(p.options.proxyServer.toString(), QString::fromLatin1(c.stored)) << c.value;
    }
}

// Neither the proxy's credentials nor those of a start address reach the log.
TEST(CommandLineOptions, ProxyCredentialsNeverReachTheLog) {
    test::LogRecorder log;
    const Parsed p = parse({QStringLiteral("-proxy"), QStringLiteral("http://user:secret@proxy.example:3128"),
                            QStringLiteral("http://alice:hunter2@server.example/app.jex")});
    ASSERT_TRUE(p.error.isEmpty());
    EXPECT_EQ(p.options.proxyServer.password(), QStringLiteral("secret"));
    EXPECT_FALSE(log.mentions(QStringLiteral("secret")));
    EXPECT_FALSE(log.mentions(QStringLiteral("hunter2")));
    EXPECT_FALSE(log.mentions(QStringLiteral("alice")));
    EXPECT_TRUE(log.has(LogLevel::Debug, QStringLiteral("command-line option : --proxy 'http://proxy.example:3128/'")));
    EXPECT_TRUE(log.has(LogLevel::Debug, QStringLiteral("command-line option : 'http://server.example/app.jex'")));
}

TEST(CommandLineOptions, LogsEachOptionInItsForm) {
    test::LogRecorder log;
    const Parsed p = parse({QStringLiteral("-unitTest"), QStringLiteral("-stackLimit"), QStringLiteral("40"),
                            QStringLiteral("-logLevel"), QStringLiteral("i")});
    ASSERT_TRUE(p.error.isEmpty());
    EXPECT_TRUE(p.options.enableUnitTest);
    EXPECT_TRUE(log.has(LogLevel::Debug, QStringLiteral("command-line option : --unitTest")));
    EXPECT_TRUE(log.has(LogLevel::Debug, QStringLiteral("command-line option : --logLevel 'i'")));
    EXPECT_TRUE(log.has(LogLevel::Debug, QStringLiteral("command-line option : --stackLimit '40'")));
}

TEST(CommandLineOptions, ImportsAndCompatibilityMode) {
    const Parsed p = parse({QStringLiteral("-import"), QStringLiteral("a.vesk"), QStringLiteral("--import=b.vesk"),
                            QStringLiteral("-compatNorvaneV")});
    ASSERT_TRUE(p.error.isEmpty());
    EXPECT_EQ(p.options.importArchives, (QStringList{QStringLiteral("a.vesk"), QStringLiteral("b.vesk")}));
    EXPECT_TRUE(p.options.compatNorvaneV);
}

// Each refused command line gets one line that names what is wrong; the start does not go on
// without what the user asked for.
TEST(CommandLineOptions, RefusedCommandLinesAreNamed) {
    struct Case {
        QStringList args;
        const char* named; // what the line says, in part
    };
    const Case cases[] = {
        {{"-nosuch"}, "Unknown option 'nosuch'"},
        {{"-h"}, "Unknown option 'h'"},
        {{"--help"}, "Unknown option 'help'"},
        {{"-version"}, "Unknown option 'version'"},
        {{"-logLevel"}, "Missing value after '-logLevel'"},
        {{"-proxy"}, "Missing value after '-proxy'"},
        {{"-d", "q"}, "Invalid value 'q' for -logLevel: a log level is v, d, i, w, e, f or s"},
        {{"-logLevel", "loud"}, "Invalid value 'loud' for -logLevel"},
        {{"-logLevel", ""}, "Invalid value '' for -logLevel"},
        // Numbers are named as typed and judged as the settings' numbers are.
        {{"-stackLimit", "-1"}, "Invalid value '-1' for -stackLimit: it is not an integer of 0 or more."},
        {{"-stackLimit", "abc"}, "Invalid value 'abc' for -stackLimit: it is not an integer of 0 or more."},
        {{"-stackLimit", "5.0"}, "Invalid value '5.0' for -stackLimit: it is not an integer of 0 or more."},
        {{"-stackLimit", ""}, "Invalid value '' for -stackLimit: it is not an integer of 0 or more."},
        {{"-stackLimit", "4294967296"},
         "Invalid value '4294967296' for -stackLimit: it is too large: the largest it takes is 4294967295."},
        {{"-stackLimit", "99999999999999999999"},
         "Invalid value '99999999999999999999' for -stackLimit: it is too large: the largest it takes is 4294967295."},
        {{"-debug", "abc", "-proxy", "127.0.0.1:8080"},
         "Invalid value 'abc' for -debug: it is not an integer from 1 to 65535."},
        {{"-debug", "70000", "-proxy", "127.0.0.1:8080"},
         "Invalid value '70000' for -debug: it is not an integer from 1 to 65535."},
        {{"-debug", "0", "-proxy", "127.0.0.1:8080"}, "Invalid value '0' for -debug: it is not an integer from 1 to 65535."},
        {{"-debug", "9223372036854775808", "-proxy", "127.0.0.1:8080"},
         "Invalid value '9223372036854775808' for -debug: it is not an integer from 1 to 65535."},
        // An archive to import is named, as every other value is.
        {{"-import", ""}, "Invalid value '' for -import: an archive is a URL or a path."},
        {{"-import", "a.vesk", "--import=  "}, "Invalid value '  ' for -import: an archive is a URL or a path."},
        {{"-proxy", "ftp://proxy.example:21"}, "Invalid value 'ftp://proxy.example:21' for -proxy"},
        {{"-proxy", "http://"}, "for -proxy"},
        // HOST:PORT is named as typed, though it is no URL.
        {{"-proxy", "127.0.0.1:abc"}, "Invalid value '127.0.0.1:abc' for -proxy"},
        {{"-proxy", "127.0.0.1:99999"}, "Invalid value '127.0.0.1:99999' for -proxy"},
        {{"-proxy", "127.0.0.1:0"}, "Invalid value '127.0.0.1:0' for -proxy"},
        {{"-proxy", "http://127.0.0.1:0"}, "Invalid value 'http://127.0.0.1:0' for -proxy"},
        {{"-proxy", "   "}, "for -proxy"},
        // Without a scheme it is HOST:PORT: a word alone names no port.
        {{"-proxy", "nonsense"}, "Invalid value 'nonsense' for -proxy: a proxy is HOST:PORT"},
        {{"-proxy", "proxy.example:"}, "Invalid value 'proxy.example:' for -proxy"},
        {{"-proxy", "user:secret@proxy.example"}, "Invalid value 'proxy.example' for -proxy"},
        // A debugged start gets its scripts through the IDE's proxy.
        {{"-debug", "18888"}, "need the IDE's proxy server"},
        {{"-waitIDE"}, "need the IDE's proxy server"},
    };
    for (const Case& c : cases) {
        test::LogRecorder log;
        const Parsed p = parse(c.args);
        EXPECT_TRUE(p.error.contains(QString::fromUtf8(c.named))) << c.args.join(' ').toStdString() << ": "
                                                                 << p.error.toStdString();
        EXPECT_FALSE(p.error.contains(QLatin1Char('\n'))) << "one line: " << p.error.toStdString();
        EXPECT_TRUE(log.find(LogLevel::Error, LogType::App, QString()).empty())
            << "said once, by the line: " << c.args.join(' ').toStdString();
    }
    EXPECT_EQ(CommandLineOptions::kErrorExitCode, 1);
}

// A refused value of any length is quoted by its first hundred characters, as the settings
// are: a line of ten thousand digits tells the user nothing more.
TEST(CommandLineOptions, ALongRefusedValueIsQuotedByItsFirstHundredCharacters) {
    const QString digits(10000, QLatin1Char('9'));
    const QString shown = QString(100, QLatin1Char('9')) + QStringLiteral("...");
    const struct {
        const char* option;
        QString value;
        QString line;
    } cases[] = {
        {"-stackLimit", digits,
         QStringLiteral("Invalid value '%1' for -stackLimit: it is too large: the largest it takes is 4294967295.")
             .arg(shown)},
        {"-debug", digits, QStringLiteral("Invalid value '%1' for -debug: it is not an integer from 1 to 65535.").arg(shown)},
        {"-logLevel", digits, QStringLiteral("Invalid value '%1' for -logLevel").arg(shown)},
        {"-proxy", digits, QStringLiteral("Invalid value '%1' for -proxy").arg(shown)},
    };
    for (const auto& c : cases) {
        QStringList args{QString::fromLatin1(c.option), c.value};
        if (std::string(c.option) == "-debug")
            args << QStringLiteral("-proxy") << QStringLiteral("127.0.0.1:8080");
        const Parsed p = parse(args);
        EXPECT_TRUE(p.error.startsWith(c.line)) << c.option << ": " << p.error.left(300).toStdString();
        EXPECT_LT(p.error.size(), 300) << c.option;
    }
}

TEST(CommandLineOptions, ARefusedProxyIsNamedWithoutItsPassword) {
    const struct {
        const char* value;
        const char* named;
    } cases[] = {
        {"ftp://user:secret@proxy.example:21", "'ftp://proxy.example:21'"},
        {"user:secret@proxy.example:abc", "'proxy.example:abc'"},
        {"http://user:se@cret@proxy.example:0", "'http://proxy.example:0'"},
    };
    for (const auto& c : cases) {
        const Parsed p = parse({QStringLiteral("-proxy"), QString::fromLatin1(c.value)});
        EXPECT_TRUE(p.error.contains(QString::fromLatin1(c.named))) << c.value << ": " << p.error.toStdString();
        EXPECT_FALSE(p.error.contains(QStringLiteral("secret"))) << p.error.toStdString();
        EXPECT_FALSE(p.error.contains(QStringLiteral("cret"))) << p.error.toStdString();
    }
}

// The list that follows a refused command line: every option, each in the forms it is written.
TEST(CommandLineOptions, TheUsageListsEveryOption) {
    const QString usage = CommandLineOptions::usage();
    for (const char* form : {"-ide", "-logLevel L, -d L", "-debug PORT", "-waitIDE", "-proxy HOST:PORT",
                             "-stackLimit N", "-import URL", "-compatNorvaneV", "-unitTest"})
        EXPECT_TRUE(usage.contains(QStringLiteral("\n  ") + QString::fromLatin1(form) + QLatin1Char(' ')))
            << form << "\n" << usage.toStdString();
    EXPECT_TRUE(usage.startsWith(QStringLiteral("Usage: norvane"))) << usage.toStdString();
}

TEST(CommandLineOptions, StartArgumentsBecomeUrls) {
    struct Case {
        QString argument;
        QString url;
    };
    const Case cases[] = {
        {"jex://host.example/app/main.jex?a=1", "http://host.example/app/main.jex?a=1"},
        {"jex-http://host.example:8080/x.jex", "http://host.example:8080/x.jex"},
        {"jex-https://host.example/x.jex", "https://host.example/x.jex"},
        {"https://host.example/x.jex", "https://host.example/x.jex"},
        {"norvane://login?url=http://a/b.jex", "norvane://login?url=http://a/b.jex"},
        {"/tmp/app/main.jex", "file:///tmp/app/main.jex"},
        {"rel dir/main.jex", QUrl::fromLocalFile(QDir::current().absoluteFilePath("rel dir/main.jex")).toString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLineOptions::startUrlFromArgument(c.argument).toString(), c.url) << c.argument.toStdString();

    const Parsed p = parse({QStringLiteral("jex://a/x.jex"), QStringLiteral("/tmp/y.jex")});
    ASSERT_EQ(p.options.loginUrls.size(), 2u);
    EXPECT_EQ(p.options.loginUrls[0], QUrl(QStringLiteral("http://a/x.jex")));
    EXPECT_EQ(p.options.loginUrls[1], QUrl(QStringLiteral("file:///tmp/y.jex")));
    EXPECT_TRUE(parse({}).options.loginUrls.empty());
}

} // namespace
