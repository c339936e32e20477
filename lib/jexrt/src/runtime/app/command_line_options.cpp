#include <jexrt/runtime/command_line_options.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <limits>
#include <optional>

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

void logInvalid(const QString& name, const QString& value) {
    Log::e(LogType::App, [&](QTextStream& s) {
        s << "invalid command-line option : --" << name << " '" << value << "' (invalid value)";
    });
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
    QUrl url(text.contains(QLatin1String("://")) ? text : QStringLiteral("http://") + text, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return {};
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url;
}

QUrl CommandLineOptions::startUrlFromArgument(const QString& argument) {
    QUrl url = argument.contains(QLatin1String("://"))
                   ? QUrl(argument, QUrl::TolerantMode)
                   : QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath());
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("jex") || scheme == QLatin1String("jex-http"))
        url.setScheme(QStringLiteral("http"));
    else if (scheme == QLatin1String("jex-https"))
        url.setScheme(QStringLiteral("https"));
    return url;
}

std::optional<LogLevel> CommandLineOptions::givenLogLevel(const QStringList& arguments) {
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(arguments) || !parser.isSet(kLogLevel))
        return std::nullopt;
    return Log::logLevelFromName(string_t(parser.value(kLogLevel)));
}

QString CommandLineOptions::parse(const QStringList& arguments, CommandLineOptions& options) {
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(arguments))
        return parser.errorText();

    if (parser.isSet(kProxy)) {
        const QString value = parser.value(kProxy);
        options.proxyServer = proxyUrlFromText(value);
        // The proxy's user name and password stay out of every log.
        if (options.proxyServer.isEmpty())
            logInvalid(kProxy, QUrl(value, QUrl::TolerantMode).toString(QUrl::RemoveUserInfo));
        else
            logValue(kProxy, options.proxyServer.toString(QUrl::RemoveUserInfo));
    }
    if (parser.isSet(kLogLevel)) {
        const QString value = parser.value(kLogLevel);
        options.logLevel = Log::logLevelFromName(string_t(value));
        options.logLevelGiven = true;
        logValue(kLogLevel, value);
    }
    if (parser.isSet(kUnitTest)) {
        options.enableUnitTest = true;
        logOption(kUnitTest);
    }
    if (parser.isSet(kStackLimit)) {
        const QString value = parser.value(kStackLimit);
        bool ok = false;
        const qlonglong limit = value.toLongLong(&ok, 10);
        if (ok && limit >= 0 && limit <= qlonglong(std::numeric_limits<std::uint32_t>::max())) {
            options.maxCallStackDepth = std::uint32_t(limit);
            logValue(kStackLimit, value);
        } else {
            logInvalid(kStackLimit, value);
        }
    }
    if (parser.isSet(kIde)) {
        options.bootupMode = BootupMode::Ide;
        logOption(kIde);
    }
    if (parser.isSet(kDebug)) {
        options.bootupMode = BootupMode::Debuggee;
        const QString value = parser.value(kDebug);
        bool ok = false;
        const qlonglong port = value.toLongLong(&ok, 10);
        // A TCP port: a larger number would be cut to some other port.
        if (ok && port > 0 && port <= 65535) {
            options.debugPort = port;
            logValue(kDebug, value);
        } else {
            logInvalid(kDebug, value);
        }
    }
    if (parser.isSet(kWaitIDE)) {
        options.bootupMode = BootupMode::Debuggee;
        options.waitIDE = true;
        logOption(kWaitIDE);
    }
    if (parser.isSet(kImport)) {
        options.importArchives = parser.values(kImport);
        logOption(kImport);
    }
    if (parser.isSet(kCompatNorvaneV)) {
        options.compatNorvaneV = true;
        logOption(kCompatNorvaneV);
    }

    for (const QString& argument : parser.positionalArguments()) {
        options.loginUrls.push_back(startUrlFromArgument(argument));
        const QUrl& url = options.loginUrls.back();
        Log::d(LogType::App, [&](QTextStream& s) { s << "command-line option : '" << url.toString(QUrl::RemovePassword) << "'"; });
    }

    // A debugged application gets its scripts from the IDE's project server, reached as the
    // proxy: without one there is nothing to run.
    if (options.bootupMode == BootupMode::Debuggee && !options.proxyServer.isValid())
        return QStringLiteral("The options --debug and --waitIDE need the IDE's proxy server: --proxy <host:port>.");
    return {};
}

} // namespace jex
