#include <jexrt/runtime/command_line_options.h>

#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/setting_values.h>
#include <jexrt/runtime/typed_address.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace jex {

namespace {

const QString kProxy = QStringLiteral("proxy");
const QString kIde = QStringLiteral("ide");
const QString kLogLevel = QStringLiteral("logLevel");
const QString kUnitTest = QStringLiteral("unitTest");
const QString kDebug = QStringLiteral("debug");
const QString kWaitIDE = QStringLiteral("waitIDE");
const QString kStackLimit = QStringLiteral("stackLimit");
const QString kImport = QStringLiteral("import");
const QString kCompatNorvaneV = QStringLiteral("compatNorvaneV");

void logOption(const QString& name) {
    Log::d(LogType::App, [&](QTextStream& s) { s << "command-line option : --" << name; });
}

void logValue(const QString& name, const QString& value) {
    Log::d(LogType::App, [&](QTextStream& s) { s << "command-line option : --" << name << " '" << value << "'"; });
}

// What a refused value gets: the option, the value (as much of it as a message quotes) and
// what the option takes.
QString invalidValue(const QString& name, const QString& value, const QString& takes) {
    return QStringLiteral("Invalid value '%1' for -%2: %3.").arg(setting_values::writtenText(value), name, takes);
}

// A proxy's text as a refusal shows it: as typed, less a user name and password before an "@"
// (HOST:PORT without a scheme is no URL that could remove them).
QString shownProxy(const QString& value) {
    QString shown = value.trimmed();
    const int at = shown.lastIndexOf(QLatin1Char('@'));
    const int authority = shown.indexOf(QLatin1String("://"));
    const int from = authority >= 0 ? authority + 3 : 0;
    if (at >= from)
        shown.remove(from, at - from + 1);
    return shown;
}

// A decimal integer within the range, or the line that says what the value is instead.
struct Number {
    std::int64_t value = 0;
    QString refused;
};

Number numberIn(const QString& name, const QString& value, setting_values::Range range) {
    const setting_values::Judged judged = setting_values::judgeText(value, range);
    if (judged.verdict == setting_values::Judged::Verdict::Taken)
        return {judged.value, {}};
    return {0, invalidValue(name, value, QStringLiteral("it ") + setting_values::refusal(judged.verdict, range))};
}

// The launcher's options, as every reader of the command line knows them.
void addOptions(QCommandLineParser& parser) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption(kProxy, QStringLiteral("proxy name"), kProxy));
    parser.addOption(QCommandLineOption(kIde, QStringLiteral("start up in IDE mode")));
    // "-d" is the one-letter form of the log level.
    parser.addOption(QCommandLineOption({QStringLiteral("d"), kLogLevel}, QStringLiteral("intial log level"), kLogLevel,
                                        QStringLiteral("d")));
    parser.addOption(QCommandLineOption(kUnitTest, QStringLiteral("enable engine unit test")));
    parser.addOption(QCommandLineOption(kDebug, QStringLiteral("enable debug mode"), kDebug, QStringLiteral("18888")));
    parser.addOption(QCommandLineOption(kWaitIDE, QStringLiteral("IDE Application")));
    parser.addOption(QCommandLineOption(kStackLimit, QStringLiteral("max stack depth"), kStackLimit));
    parser.addOption(QCommandLineOption(kImport, QStringLiteral("default import archives"), kImport));
    parser.addOption(QCommandLineOption(kCompatNorvaneV, QStringLiteral("Norvane V compatible mode")));
}

} // namespace

QUrl CommandLineOptions::proxyUrlFromText(const QString& value) {
    const QString text = value.trimmed();
    if (text.isEmpty())
        return {};
    const bool withScheme = text.contains(QLatin1String("://"));
    QUrl url(withScheme ? text : QStringLiteral("http://") + text, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    // Port 0 reaches no server: a request through it would fail long after the start. Without
    // a scheme the text is HOST:PORT, so that a word typed alone is no proxy on port 80.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || url.port() == 0 || (!withScheme && url.port() < 0))
        return {};
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url;
}

QUrl CommandLineOptions::startUrlFromArgument(const QString& argument) {
    QUrl url = argument.contains(QLatin1String("://"))
                   ? QUrl(argument, QUrl::TolerantMode)
                   : QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath());
    // Setting a scheme clears what made an invalid URL invalid, which its start names.
    const QString fetched = typed_address::fetchedScheme(url.scheme());
    if (fetched != url.scheme())
        url.setScheme(fetched);
    return url;
}

std::optional<LogLevel> CommandLineOptions::givenLogLevel(const QStringList& arguments) {
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(arguments) || !parser.isSet(kLogLevel))
        return std::nullopt;
    return Log::findLogLevel(string_t(parser.value(kLogLevel)));
}

QChar CommandLineOptions::logLevelLetter(LogLevel level) {
    return QLatin1Char("vdiwefs"[std::clamp(int(level), 1, 7) - 1]);
}

QString CommandLineOptions::usage() {
    // The README's table of options says the same.
    return QStringLiteral(
               "Usage: norvane [OPTIONS] [FILE-OR-URL ...]\n"
               "Options:\n"
               "  -ide                 starts the development environment instead of a script\n"
               "  -logLevel L, -d L    log level v, d, i, w, e, f or s (verbose to silent; default %1)\n"
               "  -debug PORT          lets an IDE debug this run on PORT (default 18888); needs -proxy\n"
               "  -waitIDE             with -debug: waits until the IDE has logged in before the first script, and\n"
               "                       ends when that IDE's session ends (the IDE closed, ended or gone)\n"
               "  -proxy HOST:PORT     the HTTP proxy for every request (an IDE passes its project web server);\n"
               "                       https://HOST:PORT is spoken to over TLS\n"
               "  -stackLimit N        the deepest script call stack before \"stack overflow\"\n"
               "  -import URL          an archive imported into every actor before its script (may repeat): a URL or a\n"
               "                       path, a relative one from the working folder\n"
               "  -compatNorvaneV      runs an application of the previous generation on the compatibility library\n"
               "  -unitTest            runs the engine's self-check scripts before the start\n")
        .arg(logLevelLetter(CommandLineOptions().logLevel));
}

QString CommandLineOptions::parse(const QStringList& arguments, CommandLineOptions& options) {
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(arguments))
        return parser.errorText();

    // A value that cannot be used ends the start: running on without what the user asked for
    // (another port, no proxy, a flood of log lines) would look like a start that took it.
    if (parser.isSet(kProxy)) {
        const QString value = parser.value(kProxy);
        options.proxyServer = proxyUrlFromText(value);
        // The proxy's user name and password stay out of every log and message.
        if (options.proxyServer.isEmpty())
            return invalidValue(kProxy, shownProxy(value),
                                QStringLiteral("a proxy is HOST:PORT or an http:// or https:// address"));
        logValue(kProxy, options.proxyServer.toString(QUrl::RemoveUserInfo));
    }
    if (parser.isSet(kLogLevel)) {
        const QString value = parser.value(kLogLevel);
        const std::optional<LogLevel> level = Log::findLogLevel(string_t(value));
        if (!level)
            return invalidValue(kLogLevel, value,
                                QStringLiteral("a log level is v, d, i, w, e, f or s (Verbose, Debug, Info, Warning, "
                                               "Error, Fatal or Silent)"));
        options.logLevel = *level;
        options.logLevelGiven = true;
        logValue(kLogLevel, value);
    }
    if (parser.isSet(kUnitTest)) {
        options.enableUnitTest = true;
        logOption(kUnitTest);
    }
    if (parser.isSet(kStackLimit)) {
        const QString value = parser.value(kStackLimit);
        // A count of calls: one the runtime cannot hold is too large, not some other limit.
        const Number limit = numberIn(kStackLimit, value, {0, std::numeric_limits<std::uint32_t>::max()});
        if (!limit.refused.isEmpty())
            return limit.refused;
        options.maxCallStackDepth = std::uint32_t(limit.value);
        logValue(kStackLimit, value);
    }
    if (parser.isSet(kIde)) {
        options.bootupMode = BootupMode::Ide;
        logOption(kIde);
    }
    if (parser.isSet(kDebug)) {
        options.bootupMode = BootupMode::Debuggee;
        const QString value = parser.value(kDebug);
        // A TCP port: a larger number would be cut to some other port.
        const Number port = numberIn(kDebug, value, setting_values::kPort);
        if (!port.refused.isEmpty())
            return port.refused;
        options.debugPort = port.value;
        logValue(kDebug, value);
    }
    if (parser.isSet(kWaitIDE)) {
        options.bootupMode = BootupMode::Debuggee;
        options.waitIDE = true;
        logOption(kWaitIDE);
    }
    if (parser.isSet(kImport)) {
        options.importArchives = parser.values(kImport);
        // An empty one names no archive: the start would run without what was asked for.
        for (const QString& archive : std::as_const(options.importArchives))
            if (archive.trimmed().isEmpty())
                return invalidValue(kImport, archive, QStringLiteral("an archive is a URL or a path"));
        logOption(kImport);
    }
    if (parser.isSet(kCompatNorvaneV)) {
        options.compatNorvaneV = true;
        logOption(kCompatNorvaneV);
    }

    for (const QString& argument : parser.positionalArguments()) {
        // An empty one names nothing to open: its start would show nothing and never end. (A
        // blank is a file name, whose start fails as a missing file's does.)
        if (argument.isEmpty())
            return QStringLiteral("Invalid address '': an address is a URL or a path.");
        options.loginUrls.push_back(startUrlFromArgument(argument));
        const QUrl& url = options.loginUrls.back();
        Log::d(LogType::App, [&](QTextStream& s) { s << "command-line option : '" << loader::urlForLog(url) << "'"; });
    }

    // A debugged application gets its scripts from the IDE's project server, reached as the
    // proxy: without one there is nothing to run.
    if (options.bootupMode == BootupMode::Debuggee && !options.proxyServer.isValid())
        return QStringLiteral("The options --debug and --waitIDE need the IDE's proxy server: --proxy <host:port>.");
    return {};
}

} // namespace jex
