// The log file of a run and the banner that opens it.

#include "console_log_filter.h"

#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/jex_application.h>

#include <jex/logging/loggers.h>
#include <jex/types/date.h>

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>

namespace jex {

namespace {

// The folders tried in order: beside the program, the user's own folder of the runtime,
// then the product's folder among the user's documents.
QStringList logFolders() {
    static const qname_t kPerUser = qname_t::fromString(string_t(u"app.path.per_user_directory"));
    QStringList folders{QCoreApplication::applicationDirPath(),
                        GlobalSettings::get(kPerUser, Primitive()).toString().expandEnvironmentVariable().q_str()};
    const QStringList documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty())
        folders << QDir(documents.first()).filePath(AppInfo::appName().longId.q_str());
    return folders;
}

} // namespace

void JEXApplication::openLogFile() {
    for (const QString& folder : logFolders()) {
        if (folder.isEmpty())
            continue;
        QDir dir(folder);
        if (!dir.mkpath(QStringLiteral("logs")))
            continue;
        const QString name = QStringLiteral("logs/debug_") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")) +
                             QLatin1Char('_') + QString::number(QCoreApplication::applicationPid()) +
                             QStringLiteral(".log");
        // Made with its first line: a silent run ("-d s") writes none and leaves no empty file.
        auto logger = std::make_unique<StreamLogger>(dir.filePath(name), true, app::consoleLogFilter(),
                                                     StreamLogger::Opening::OnFirstLine);
        if (!logger->valid())
            continue;
        mFileLogger = std::move(logger);
        Log::addLogger(mFileLogger.get());
        return;
    }
}

void JEXApplication::logStartBanner() const {
    Log::i(LogType::App, [](QTextStream& s) { s << ">>> Initializing : " << date_t::now().toString() << " <<<"; });
    Log::i(LogType::App, [](QTextStream& s) {
        s << "    Version " << AppInfo::appVersion().q_str() << " (API:" << int(AppInfo::maxApiVersion())
          << ", Private Build:" << AppInfo::privateBuild() << ", "
          << (AppInfo::isProductReleaseBuild() ? "ProductReleaseBuild" : "InternalDebugBuild") << ")";
    });
    Log::i(LogType::App, [](QTextStream& s) {
        s << "    Platform: " << PlatformInfo::os().q_str() << PlatformInfo::os_version().q_str();
    });
    Log::i(LogType::App, [](QTextStream& s) {
        s << "    Qt: " << qVersion() << " " << QSysInfo::buildCpuArchitecture();
    });
    Log::i(LogType::App, [](QTextStream& s) {
        const QLocale locale;
        s << "    Locale: " << locale.name() << " (" << locale.nativeCountryName() << ", "
          << locale.nativeLanguageName() << ")";
    });
    if (QCoreApplication::testAttribute(Qt::AA_UseDesktopOpenGL))
        Log::i(LogType::App, u"    Graphics Driver: OpenGL");
    if (QCoreApplication::testAttribute(Qt::AA_UseOpenGLES))
        Log::i(LogType::App, u"    Graphics Driver: ANGLE");
    if (QCoreApplication::testAttribute(Qt::AA_UseSoftwareOpenGL))
        Log::i(LogType::App, u"    Graphics Driver: Software OpenGL");
    Log::flush();
}

} // namespace jex
