#include <jexrt/runtime/fatal_log_handler.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/default_terminate_handler.h>
#include <jexrt/runtime/input_hook.h>
#include <jexrt/runtime/interactive_screen.h>
#include <jexrt/runtime/jex_application.h>
#include <jexrt/vm/stack_digest.h>

#include <jex/logging/debugger.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>

#include <cstdio>
#include <limits>
#include <unistd.h>

namespace jex {

namespace {

const char* const kFatalLogContext = "jex::FatalLogHandler";

QString productName() {
    // The entry may be the broken invariant of an uninitialised AppInfo itself.
    return AppInfo::isInitialized() ? AppInfo::appName().longName.q_str() : QCoreApplication::applicationName();
}

// Whether the user asked to keep a dump of the process.
bool showDialog(const QString& title, const QString& instruction, const QString& content, const QString& details) {
    QMessageBox box(QMessageBox::Critical, title, instruction, QMessageBox::Close);
    box.setInformativeText(content);
    box.setDetailedText(details);
    auto* dump = new QCheckBox(QCoreApplication::translate(kFatalLogContext, "Generate memory dump file before exit"));
    box.setCheckBox(dump);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    return dump->isChecked();
}

// The script stack of the actor on this thread, when the runtime's application runs.
std::optional<std::vector<vm::StackDigest>> scriptStackOfThisThread() {
    auto* app = qobject_cast<JEXApplication*>(QCoreApplication::instance());
    AppContext* context = app ? app->tryGetAppContext() : nullptr;
    return context ? context->getSimpleStackTraceSafely() : std::nullopt;
}

void writeReport(const QString& title, const QString& instruction, const QString& content, const QString& details) {
    const QString report = title + QLatin1Char('\n') + instruction + QLatin1Char('\n') + content + details;
    std::fputs(report.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

} // namespace

QString FatalLogHandler::detailsText(const std::optional<std::vector<vm::StackDigest>>& scriptStack,
                                     const std::vector<void*>* stack) {
    QString details = QStringLiteral("\n\n");
    QTextStream s(&details);
    if (scriptStack)
        s << "JEX Stack Trace : \n" << AppContext::formatStackTrace(*scriptStack, true) << "\n";
    if (stack) {
        s << "C++ ";
        Log::printStackTrace(s, *stack, std::numeric_limits<std::size_t>::max());
    }
    s.flush();
    return details;
}

bool FatalLogHandler::isWritable(LogLevel level, LogType) const {
    return level > LogLevel::Error;
}

void FatalLogHandler::write(std::chrono::steady_clock::time_point, LogLevel, LogType, const QString& text,
                            const std::vector<void*>* stack) {
    // A debugger shows the failure itself; the log goes on to end the process.
    if (isDebuggerAttached())
        return;
    InputHook::dispose();

    const QString title = QCoreApplication::translate(kFatalLogContext, "Application Error");
    const QString instruction =
        QCoreApplication::translate(kFatalLogContext, "An application error occurred. Exit %1.").arg(productName());
    const QString details = detailsText(scriptStackOfThisThread(), stack);

    // On stderr also where the box shows it: a further failure while the box is open ends the
    // process at once, and the report stays.
    writeReport(title, instruction, text, details);
    DefaultTerminateHandler::reportWritten();
    if (!canShowModalDialog())
        ::_exit(1);
    // A kept dump: the log ends the process through std::terminate and abort, and the
    // operating system keeps the core.
    if (showDialog(title, instruction, text, details))
        return;
    ::_exit(1);
}

} // namespace jex
