#include <jexrt/runtime/actor_context.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/core_dump.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/logging/log.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

namespace jex {

namespace {

void writeGeneralSection(Dump& dump, const QString& path, const jex_exception* exception) {
    GeneralDumpSection section(dump);
    // The time field is written by hand: tag, size code 8, the 64-bit seconds.
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(now) >> (8 * i));
    section.writeByte(1);
    const std::uint8_t sizeCode = 8;
    dump.write(&sizeCode, 1, true, false);
    dump.write(bytes, sizeof bytes, true, false);
    section.writeTaggedString(2, string_t(path));
    section.writeTaggedString(3, exception ? exception->message() : string_t());
    // Secrets given on the command line (passwords, keys, proxy credentials) never reach the file.
    std::vector<string_t> arguments;
    for (const QString& argument : QCoreApplication::arguments())
        arguments.emplace_back(argument);
    QStringList masked;
    for (const string_t& argument : ActorContext::maskCommandLineSecrets(arguments))
        masked << argument.q_str();
    section.writeTaggedString(4, string_t(masked.join(QLatin1Char(' '))));
}

void writeEnvironmentSection(Dump& dump, const ActorContext& context) {
    EnvironmentDumpSection section(dump);
    section.writeTaggedString(1, PlatformInfo::os());
    section.writeTaggedString(13, PlatformInfo::os_version());
    section.writeTaggedString(8, AppInfo::appName().longName);
    section.writeTaggedString(14, AppInfo::appVersion());
    section.writeTaggedString(7, string_t(QSysInfo::machineHostName()));
    section.writeTaggedString(33, string_t(QSysInfo::currentCpuArchitecture()));
    section.writeTaggedString(6, context.hasServices() ? string_t(context.localeManager().locale().name()) : string_t());
    section.writeTaggedString(11, string_t(QString::number(AppInfo::privateBuild())));
}

// Opens a new file for the dump, never one that holds another dump or anything else:
// "Norvane.core", else "Norvane-2.core", "Norvane-3.core" and on, past the highest number the
// folder holds. Each is made by the system's exclusive creation, so that two actors or two
// processes that dump at the same time never write into one file. On failure the file names
// the name tried last.
bool openNewDumpFile(QFile& file, const QString& directory) {
    const QDir folder(directory);
    const QString base = AppInfo::appName().shortId.q_str();
    const QRegularExpression numbered(QRegularExpression::anchoredPattern(QRegularExpression::escape(base) +
                                                                          QStringLiteral("-([0-9]{1,9})\\.core")));
    int next = 1;
    for (const QString& name : folder.entryList({base + QStringLiteral("*.core")}, QDir::AllEntries | QDir::System)) {
        if (const QRegularExpressionMatch match = numbered.match(name); match.hasMatch())
            next = std::max(next, match.captured(1).toInt() + 1);
    }
    // Bounded: a folder whose names are all taken at once by others is given up on.
    for (int tried = 0; tried < 1000 && next > 0; ++tried, ++next) {
        const QString name = next == 1 ? base + QStringLiteral(".core") : QStringLiteral("%1-%2.core").arg(base).arg(next);
        file.setFileName(folder.filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        // Another failure than a name in use (a link counts, even one leading nowhere).
        if (const QFileInfo taken(file.fileName()); !taken.exists() && !taken.isSymLink())
            return false;
    }
    return false;
}

} // namespace

void ActorContext::deferCoreDump(const jex_exception& exception, const string_t& directory) {
    if (mCoreDumping.load() || mDeferredDump)
        return;
    mDeferredDump = exception.info();
    mDeferredDumpDirectory = directory;
}

void ActorContext::writeDeferredCoreDump() {
    if (!mDeferredDump)
        return;
    const jex_exception exception(std::exchange(mDeferredDump, nullptr));
    // The report ran outside the actor's own code: the dump reads its objects inside it.
    const ActorContextScope scope(*this);
    coreDump(&exception, std::exchange(mDeferredDumpDirectory, string_t()));
}

void ActorContext::coreDump(const jex_exception* exception, const string_t& directory) const {
    if (mCoreDumping.exchange(true))
        return;
    const auto start = std::chrono::steady_clock::now();
    QFile file;
    const bool opened = openNewDumpFile(file, directory.q_str());
    const QString path = file.fileName();
    // Said where it is read: a dump that is not there is looked for after a failure.
    if (!opened) {
        Log::w(LogType::Runtime, [&](QTextStream& s) {
            s << "Dump : no core dump was written: \"" << path << "\" could not be made (" << file.errorString()
              << ")";
        });
        return;
    }
    Log::i(LogType::Runtime, [&](QTextStream& s) { s << "Dump : coreDump start @" << path; });
    if (exception) {
        Log::d(LogType::Runtime, [&](QTextStream& s) {
            s << "Dump : exception => " << AppContext::formatExceptionString(exception->info());
        });
    }
    enterStackDigestMode();
    struct LeaveDigestMode {
        const ActorContext& context;
        ~LeaveDigestMode() { context.leaveStackDigestMode(); }
    } leaveDigestMode{*this};

    std::unique_ptr<Dump> dump;
    try {
        dump = std::make_unique<Dump>(*this, file);
        Log::d(LogType::Runtime, u"Dump : processing - General Section");
        writeGeneralSection(*dump, path, exception);
        Log::d(LogType::Runtime, u"Dump : processing - Environment Section");
        writeEnvironmentSection(*dump, *this);
        if (hasServices()) {
            // A dump reads the actor as it is and makes nothing: a value that only reading
            // would make (a getter answering with a new object) is left out.
            const ReferenceManager::NoNewObjects noNewObjects(referenceManager());
            classManager().coreDump(*dump);
            referenceManager().coreDump(*dump);
            engine().coreDump(*dump, exception);
        }
        dump->close();
    } catch (const std::exception&) {
        Log::e(LogType::Runtime, u"Dump : failed.");
        if (dump) {
            static const char kAborted[] = "!!! aborted !!!";
            try {
                dump->write(kAborted, sizeof kAborted - 1, false, false);
                dump->close();
            } catch (const std::exception&) {
                // The stream is broken; the file keeps what reached it.
            }
        }
        return;
    }
    dump.reset();
    file.close();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    Log::d(LogType::Runtime, [&](QTextStream& s) { s << "Dump : succeeded. @" << elapsed.count() << "[msec]"; });
}

} // namespace jex
