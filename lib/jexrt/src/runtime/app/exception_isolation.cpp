// Script exceptions that escape a Qt event handler: kept away from the event loop and handed to
// the actor that raised them, so that one failing actor does not end the process.

#include <jexrt/runtime/jex_application.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/handler_guard.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <any>
#include <exception>

namespace jex {

namespace {

ActorAddress raisingActor(const jex_exception& e) {
    static const qname_t key = qname_t::fromString(string_t(u"actor.address"));
    const auto& extra = e.info()->extraInfo();
    const auto found = extra.find(key);
    if (found == extra.end())
        return ActorAddress();
    const auto* address = std::any_cast<ActorAddress>(&found->second);
    return address ? *address : ActorAddress();
}

} // namespace

void isolateException(AppContext& app, const jex_exception& e) {
    const ActorAddress address = raisingActor(e);
    if (!address.isNull() && AppContext::isCallingActorContextAvailable(address) != 0) {
        const std::shared_ptr<Actor> act = app.actorManager().findSameThreadActor(address);
        JEX_ASSERT(act);
        act->context().holdException(e);
        return;
    }
    Log::e(LogType::App, u"未ハンドル例外を検出しました");
    app.onUnhandledException(e);
}

void guardedHandlerFailed(AppContext& app, const jex_exception& e) noexcept {
    try {
        const ActorAddress address = raisingActor(e);
        auto* application = qobject_cast<JEXApplication*>(QCoreApplication::instance());
        if (!application || (!address.isNull() && AppContext::isCallingActorContextAvailable(address) != 0)) {
            isolateException(app, e);
            return;
        }
        // Reported from the event loop: the caller (a web engine's navigation request among
        // them) gets its answer first and goes on while the message box is open. An
        // application already torn down reports nothing.
        QMetaObject::invokeMethod(
            application,
            [application, info = e.info()] {
                if (AppContext* context = application->tryGetAppContext())
                    isolateException(*context, jex_exception(info));
            },
            Qt::QueuedConnection);
    } catch (...) {
        // The report itself failed (no memory for its text): the handler's caller still
        // gets its default answer.
    }
}

bool JEXApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const jex_exception&) {
        handleCurrentExceptionForIsolation();
        return true;
    }
}

bool JEXApplication::reportUncaughtPostedWork(const jex_exception& e) noexcept {
    try {
        const auto* application = qobject_cast<const JEXApplication*>(QCoreApplication::instance());
        AppContext* context = application ? application->tryGetAppContext() : nullptr;
        if (!context)
            return false;
        isolateException(*context, e);
        return true;
    } catch (...) {
        // The report itself failed (no memory for its text): the looper logs the error.
        return false;
    }
}

void JEXApplication::handleCurrentExceptionForIsolation() {
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try {
        std::rethrow_exception(current);
    } catch (const jex_exception& e) {
        if (!mAppContext)
            throw;
        isolateException(*mAppContext, e);
    }
}

} // namespace jex
