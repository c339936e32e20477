#pragma once

// The runtime's command line: the options of a start and the start URLs, read once by the
// application object before anything else of the application starts.

#include <jexrt/runtime/app_info.h>

#include <jex/logging/log.h>

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <vector>

namespace jex {

// How the process was started. The values are stored in the table of running processes
// that other processes read: keep them.
enum class BootupMode : std::uint8_t {
    Normal = 0,   // a browser process
    Debuggee = 1, // started by the IDE to be debugged
    Ide = 2,
};

struct CommandLineOptions {
    // The exit status of a start with an unknown option, an option without its value or
    // options that cannot go together.
    static constexpr int kErrorExitCode = 1;

    QUrl proxyServer;
    std::vector<QUrl> loginUrls;
    std::uint32_t maxCallStackDepth = 0; // 0: not given
    LogLevel logLevel = AppInfo::isDebugBuild() ? LogLevel::Debug : LogLevel::Info;
    bool logLevelGiven = false;
    bool enableUnitTest = false;
    std::int64_t debugPort = 0; // 0: not given
    bool waitIDE = false;
    QStringList importArchives;
    bool compatNorvaneV = false;
    BootupMode bootupMode = BootupMode::Normal;

    // Reads the arguments (the program first) into `options`, logging each option found.
    // An empty result means success; otherwise it is the one line for the user that names
    // what is wrong (an unknown option, a missing or unusable value, options that cannot go
    // together), and the process is to end with kErrorExitCode after it and `usage`.
    static QString parse(const QStringList& arguments, CommandLineOptions& options);
    // The launcher's options, one line each, as the README's table gives them.
    static QString usage();

    // The letter that names the level on the command line ("v" to "s").
    static QChar logLevelLetter(LogLevel level);

    // The log level the arguments give, read before anything else is logged; none when they
    // give none or do not parse (parse then says why).
    static std::optional<LogLevel> givenLogLevel(const QStringList& arguments);

    // A start argument as a URL: an argument with "://" is a URL, in which "jex" and
    // "jex-http" stand for "http" and "jex-https" for "https"; anything else is a local file,
    // taken relative to the current folder.
    static QUrl startUrlFromArgument(const QString& argument);

    // The proxy as an "http" or "https" URL with a host and at least the path "/"; a value
    // without "://" is an "http" proxy. An empty URL when the value names no such proxy.
    static QUrl proxyUrlFromText(const QString& value);
};

} // namespace jex
