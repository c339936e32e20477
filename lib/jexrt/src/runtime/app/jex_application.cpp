#include "console_log_filter.h"

#include <jexrt/runtime/jex_application.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/credentials_prompt.h>
#include <jexrt/runtime/debug_receiver.h>
#include <jexrt/runtime/default_terminate_handler.h>
#include <jexrt/runtime/fatal_log_handler.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/input_hook.h>
#include <jexrt/runtime/network_services.h>
#include <jexrt/runtime/network_setup.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/style_manager.h>
#include <jexrt/runtime/window_activation.h>
#include <jexrt/widgets/http_auth_dialog.h>

#include <jex/logging/callstack.h>
#include <jex/logging/dll_load_log.h>
#include <jex/logging/loggers.h>
#include <jex/threading/transponder.h>
#include <jex/types/assert.h>
#include <jex/types/date.h>

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QSurfaceFormat>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <list>
#include <optional>

namespace jex {

namespace {

template <std::size_t N>
const qname_t& settingKey(const char16_t (&text)[N]) {
    return qname_t::fromStringLiteral(text, N - 1);
}

// Translators that loaded stay installed until the process ends.
std::list<std::unique_ptr<QTranslator>>& installedTranslators() {
    static std::list<std::unique_ptr<QTranslator>> list;
    return list;
}

void loadTranslator(const QLocale& locale, const QString& name, const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(locale, name, QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator.get()))
        installedTranslators().push_back(std::move(translator));
}

// Qt's default platform needs a display server; without one, and without a platform named by
// the environment or the command line, the process would abort in the application object.
void fallBackToOffscreenWithoutDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(name))
            return;
    for (const string_t& argument : AppInfo::args())
        if (argument.q_str() == QLatin1String("-platform"))
            return;
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    Log::w(LogType::App, u"No display (DISPLAY and WAYLAND_DISPLAY are unset): the offscreen platform is used");
}

// The start logs at Debug level until the command line is read, unless the command line asks
// for fewer lines: a silent start shows none.
std::optional<LogLevel> commandLineLogLevel() {
    QStringList arguments;
    for (const string_t& argument : AppInfo::args())
        arguments << argument.q_str();
    return CommandLineOptions::givenLogLevel(arguments);
}

LogLevel preparingLogLevel() {
    const std::optional<LogLevel> given = commandLineLogLevel();
    return given && int(*given) > int(LogLevel::Debug) ? *given : LogLevel::Debug;
}

// The log level chosen in the settings application (or the administrator's file) for a start
// whose command line names none; none when none is chosen. A value that is no level was told
// of when the settings were first read.
std::optional<LogLevel> storedLogLevel() {
    const QString level = GlobalSettings::get(settingKey(u"app.settings.log_level"), Primitive()).toQString().trimmed();
    return level.isEmpty() ? std::nullopt : Log::findLogLevel(string_t(level));
}

std::int64_t integerSetting(const qname_t& key) { return GlobalSettings::get(key, Primitive()).toInteger(); }

bool flagSetting(const qname_t& key) { return GlobalSettings::get(key, Primitive()).toBoolean(); }

} // namespace

void JEXApplication::prepare() {
    CppCallStack::updateDebugSymbols();
    QDebugLogger console(true, app::consoleLogFilter(), true, consoleTakesColours());
    Log::setLogLevel(preparingLogLevel());
    Log::d(LogType::App, [](QTextStream& s) { s << ">>> Preparing : " << date_t::now().toString() << " <<<"; });
    CppCallStack::setStackBottom();
    InputHook::prepare();
    fallBackToOffscreenWithoutDisplay();

    for (const char* name : {"QT_NO_SUBTRACTOPAQUESIBLINGS", "QT_NO_REPARENTFOCUSWIDGETS", "QT_FAST_CLEANUP_GESTURES",
                             "QT_PASTE_REPLACE_CRLF", "QT_MASK_VALIDATION_FIX", "QT_NO_ADJUST_INVALID_DATETIME"})
        qputenv(name, QByteArrayLiteral("1"));

    QCoreApplication::setOrganizationName(AppInfo::appCompanyName().longId.q_str());
    QCoreApplication::setOrganizationDomain(AppInfo::appDomain().q_str());
    QString appName = AppInfo::appName().longId.q_str();
    if (PlatformInfo::isWow64Process())
        appName += QStringLiteral("_x86");
    QCoreApplication::setApplicationName(appName);

    // The first read of the settings judges every value of the settings file and the user's
    // store. From here on the user's own level serves a start that names none, as it will after;
    // in place of one refused, what the warning named serves from that line on.
    if (!commandLineLogLevel()) {
        const std::optional<LogLevel> stored = storedLogLevel();
        if (stored || GlobalSettings::refused(settingKey(u"app.settings.log_level"))) {
            const LogLevel level = stored.value_or(CommandLineOptions().logLevel);
            if (level > LogLevel::Debug)
                Log::setLogLevel(level);
        }
    }
    const std::int64_t driver = integerSetting(settingKey(u"app.settings.graphics_driver"));
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, driver == 0);
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES, driver == 1);
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL, driver == 2);
    if (flagSetting(settingKey(u"app.settings.alpha_buffer_size"))) {
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setAlphaBufferSize(8);
        QSurfaceFormat::setDefaultFormat(format);
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
}

JEXApplication::JEXApplication(int& argc, char** argv)
    : QApplication(argc, argv) {
    QDebugLogger console(true, app::consoleLogFilter(), true, consoleTakesColours());
    JEX_ASSERT(AppInfo::isInitialized() == true);

    parseCommandLineOptions();
    if (!mOptions.logLevelGiven) {
        if (const std::optional<LogLevel> stored = storedLogLevel()) {
            // Chosen by the user as a command line would give it: with the log file too.
            mOptions.logLevel = *stored;
            mOptions.logLevelGiven = true;
        }
    }
    if (!applySingleInstanceRules()) {
        mSkipStart = true;
        return;
    }

    setQuitOnLastWindowClosed(false);
    activateWindowsOnInput();

    const std::int64_t debugPort = effectiveDebugPort();

    QLocale locale = QLocale::system();
    if (const Primitive chosen = GlobalSettings::stored(QStringLiteral("settings/mainwindow/default_locale"));
        !chosen.isVoid())
        locale = QLocale(chosen.toQString().trimmed());
    QLocale::setDefault(locale);

    const QString translations = applicationDirPath() + QStringLiteral("/translations");
    loadTranslator(locale, QStringLiteral("qt"), QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    for (const char* name : {"jex", "qscintilla", "qtwebengine"})
        loadTranslator(locale, QString::fromLatin1(name), translations);

    mTerminateHandler = std::make_unique<DefaultTerminateHandler>();
    mDllLoaderLogger = std::make_unique<Win32DllLoaderLogger>(LogLevel::Debug, LogType::App, false);
    Log::setLogLevel(mOptions.logLevel);
    if (!AppInfo::isProductReleaseBuild() || mOptions.logLevelGiven)
        openLogFile();
    // After the log files, so that a fatal entry is in them before the dialog opens.
    mFatalLogHandler = std::make_unique<FatalLogHandler>();
    Log::addLogger(mFatalLogHandler.get());
    logStartBanner();

    deferNetworkSetup();
    credentials_prompt::install(&askHttpCredentials);

    if (debugPort > 0)
        startDebugReceiver(debugPort);

    mAppContext = std::make_unique<AppContext>();
    Transponder::setUncaughtReport(&JEXApplication::reportUncaughtPostedWork);
    if (mDebugReceiver)
        mDebugReceiver->setContext(mAppContext.get());
    mAppContext->setMaxStackDepth(mOptions.maxCallStackDepth);
    mAppContext->setDefaultLocale(locale);
    const string_t style = GlobalSettings::get(settingKey(u"app.settings.style"), Primitive::String(string_t(u"default")))
                               .toString();
    mAppContext->styleManager().setStyle(symbol_t::fromString(style));
}

JEXApplication::~JEXApplication() { finish(); }

void JEXApplication::finish() {
    if (mFinished)
        return;
    mFinished = true;
    QDebugLogger console(true, app::consoleLogFilter(), true, consoleTakesColours());
    InputHook::dispose();
    delete mSplash.data();
    if (mAppContext) {
        Transponder::setUncaughtReport(nullptr);
        if (mDebugReceiver)
            mDebugReceiver->setContext(nullptr);
        mAppContext.reset();
    }
    Log::i(LogType::App, [](QTextStream& s) { s << ">>> Finalized : " << date_t::now().toString() << " <<<"; });
    Log::flush();
    if (mDebugReceiver) {
        Log::removeLogger(mDebugReceiver.get());
        mDebugReceiver.reset();
    }
    if (mFatalLogHandler) {
        Log::removeLogger(mFatalLogHandler.get());
        mFatalLogHandler.reset();
    }
    if (mFileLogger) {
        Log::removeLogger(mFileLogger.get());
        mFileLogger.reset();
    }
    mDllLoaderLogger.reset();
}

JEXApplication& JEXApplication::instance() {
    auto* app = dynamic_cast<JEXApplication*>(QCoreApplication::instance());
    JEX_ASSERT(app != nullptr);
    return *app;
}

AppContext& JEXApplication::appContext() const {
    JEX_ASSERT(mAppContext != nullptr);
    return *mAppContext;
}

QSplashScreen& JEXApplication::splash() {
    // Made on first use: the first widget loads the system's font configuration, as much work
    // as all the rest of a console start.
    if (!mSplashMade) {
        mSplashMade = true;
        mSplash = new QSplashScreen(QPixmap(), Qt::WindowFlags());
        mSplash->setWindowFlags(mSplash->windowFlags() | Qt::WindowStaysOnTopHint);
        mSplash->setPixmap(QPixmap(QStringLiteral(":/internal/rt/images/splash.png")));
        mSplash->setEnabled(false);
    }
    JEX_ASSERT(mSplash != nullptr);
    return *mSplash;
}

void JEXApplication::parseCommandLineOptions() {
    const QString error = CommandLineOptions::parse(arguments(), mOptions);
    if (error.isEmpty())
        return;
    // The process has no window yet; the message goes where a console start shows it.
    std::fprintf(stderr, "%s\n%s", qPrintable(error), qPrintable(CommandLineOptions::usage()));
    std::fflush(stderr);
    std::exit(CommandLineOptions::kErrorExitCode);
}

std::int64_t JEXApplication::effectiveDebugPort() const {
    if (mOptions.bootupMode == BootupMode::Ide)
        return 0;
    std::int64_t port = mOptions.debugPort;
    if (port <= 0 && flagSetting(settingKey(u"app.settings.debug_enabled")))
        port = integerSetting(settingKey(u"app.settings.debug_port"));
    return port;
}

void JEXApplication::deferNetworkSetup() const {
    const bool importCertificates =
        GlobalSettings::get(settingKey(u"app.http.autoload_system_client_certificate"), Primitive::True()).toBoolean();
    const BootupMode mode = mOptions.bootupMode;
    const QUrl proxyServer = mOptions.proxyServer;
    if (mode == BootupMode::Debuggee) {
        // The command line refuses a debugged start without the IDE's proxy.
        JEX_ASSERT_X(proxyServer.isValid(), "IDE proxy server not specified.");
        ResourceLoader::SetupInternalProxySettings(proxyServer);
    }
    const ProxyChoice proxy = mode == BootupMode::Debuggee ? ProxyChoice::None
                              : proxyServer.isValid()      ? ProxyChoice::Given
                                                           : ProxyChoice::System;
    // Run at the first network use, of the runtime's module or of a class library's sockets.
    network_setup::defer([importCertificates, proxy, proxyServer] {
        if (NetworkServices* const services = network_services::get())
            services->setUpProcess(proxy, proxyServer, importCertificates);
    });
}

} // namespace jex
