#include "runtime/context/unhandled_count.h"

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/interactive_screen.h>
#include <jexrt/runtime/open_failure.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/message_box.h>

#include <jex/logging/log.h>
#include <jex/types/text_excerpt.h>
#include <jex/threading/attached_looper.h>

#include <QApplication>
#include <QMessageBox>

#include <any>
#include <atomic>

namespace jex {

namespace {

template <typename T>
const T* findAttribute(const jex_exception_info& info, const char16_t* key) {
    const auto found = info.extraInfo().find(qname_t::fromString(string_t(key)));
    return found == info.extraInfo().end() ? nullptr : std::any_cast<T>(&found->second);
}

// The characters of each end of a word too long for the box: both ends on one line of its width.
constexpr int kBoxWordEnds = 30;

// Set while a box is open: a second unhandled exception meanwhile is only logged.
std::atomic<bool> sBoxOpen{false};

std::atomic<int> sUnhandled{0};

// The error entry of an unhandled exception, saying `text`, then the call stack.
void logUnhandled(const jex_exception& e, const QString& text) {
    const std::shared_ptr<jex_exception_info> info = e.info();
    const ActorAddress* address = findAttribute<ActorAddress>(*info, u"actor.address");
    const ActorAddress actor = address ? *address : ActorAddress();
    // The call stack's lines follow the error's, each ending the line it is on: the entry ends
    // with its last frame, and a start's error without a stack is one line.
    QString trace = AppContext::formatStackTrace(info).q_str();
    if (trace.endsWith(QLatin1Char('\n')))
        trace.chop(1);
    Log::e(LogType::Runtime, [&](QTextStream& s) {
        s << "unhandled exception[" << actor.shortString() << "] : " << text;
        if (!trace.isEmpty())
            s << "\n" << trace;
    });
}

} // namespace

int context_detail::unhandledExceptionCount() noexcept { return sUnhandled.load(); }

void AppContext::onStartAbandoned(const ActorAddress& actor, const QString& what) {
    Log::e(LogType::Runtime,
           [&](QTextStream& s) { s << "start given up[" << actor.shortString() << "] : " << what; });
    ++sUnhandled;
}

void AppContext::logUnhandledException(const jex_exception& e) {
    logUnhandled(e, formatExceptionString(e.info()).q_str());
}

void AppContext::onUnhandledException(const jex_exception& e) {
    reportUnhandled(e, formatExceptionString(e.info()).q_str());
}

void AppContext::onStartFailed(const QUrl& address, const jex_exception& e) {
    reportUnhandled(e, open_failure::text(address, e));
}

void AppContext::reportUnhandled(const jex_exception& e, const QString& text) {
    const std::shared_ptr<jex_exception_info> info = e.info();
    const string_t trace = formatStackTrace(info);
    const bool* handled = findAttribute<bool>(*info, u"vm.handled_at_grlobal_exception");
    const bool unhandled = !(handled && *handled);
    logUnhandled(e, text);
    if (unhandled)
        ++sUnhandled;
    // The failing actor's dump waits for the report: it follows the line, or the box.
    const ActorAddress* address = findAttribute<ActorAddress>(*info, u"actor.address");
    const ActorAddress actor = address ? *address : ActorAddress();
    const auto reported = [this, &actor, unhandled] {
        if (actor.isNull())
            return;
        if (const std::shared_ptr<Actor> failing = actorManager().findSameThreadActor(actor))
            failing->onUnhandledExceptionReported(unhandled);
    };
    if (!unhandled || mConsoleRun || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        reported();
        return;
    }
    // The log has the text whole; the box names a word of thousands of letters (an address, a
    // path) by its ends, so that it stays within the box and the reason after it shows.
    auto showBox = [this, shown = wordsByTheirEnds(text, kBoxWordEnds), trace] {
        if (!canShowModalDialog() || sBoxOpen.exchange(true))
            return;
        QMessageBox box(QMessageBox::Critical, AppInfo::appName().shortName, shown, QMessageBox::Ok,
                        windowManager().lastActiveMainWindow());
        box.setDetailedText(trace.q_str());
        fitMessageBoxToScreen(box);
        box.exec();
        sBoxOpen.store(false);
    };
    if (isMainThread())
        showBox();
    else
        mainLooper().send(showBox);
    reported();
}

} // namespace jex
