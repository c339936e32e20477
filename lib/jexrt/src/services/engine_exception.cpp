// The root object's exception handler: the last word on an exception that left the
// outermost execution.

#include <jexrt/runtime/engine.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/file_system_manager.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/exception.h>

#include <exception>

namespace jex {

namespace {

// "app.coredump.mode": 0 none, 1 every time, 2 only when the handler does not handle.
enum class CoreDumpMode : long long { None = 0, Always = 1, Unhandled = 2 };

} // namespace

bool Engine::handleGlobalException(jex_exception& e) {
    ActorContext& ctx = context();
    static const qname_t modeKey = qname_t::fromString(string_t(u"app.coredump.mode"));
    const Primitive setting = ctx.property().get(modeKey, Primitive());
    const auto mode = static_cast<CoreDumpMode>(setting.isVoid() ? 0 : setting.toInteger());
    const bool dumpsUnhandled = mode == CoreDumpMode::Always || mode == CoreDumpMode::Unhandled;

    // The dump comes after the script's own handler, and for an exception that stays
    // unhandled after its report: a large application is told of its error at once, and the
    // dump (which reads every object) follows.
    bool handled = false;
    {
        // A handler that throws leaves the exception unhandled: its dump waits for the report
        // of the handler's own exception, which propagates.
        struct DumpOnEscape {
            const Engine& engine;
            const jex_exception& e;
            const bool armed;
            const int pending = std::uncaught_exceptions();
            ~DumpOnEscape() {
                if (armed && std::uncaught_exceptions() > pending)
                    engine.conditionalCoreDump(e, true);
            }
        } guard{*this, e, dumpsUnhandled};

        static const symbol_t handlerName(string_t(u"onException"));
        const auto found = findInvocable(ctx.rootObject(), handlerName, -1);
        const Method::Accessor& handler = found.first;
        if (handler && handler.spec().minArgs() <= 1 && handler.spec().maxArgs() >= 1) {
            std::vector<Variant> args;
            args.emplace_back(ctx.makeExceptionObject(e.info()));
            try {
                handled = handler.invoke(std::move(args), true).toBoolean();
            } catch (...) {
                // The handler's own error leaves both unhandled: the run ends as it would
                // without a handler, and the report of that error is the run's last word.
                if (mFailuresEndCallOnly == 0)
                    abort();
                throw;
            }
            // A handler that ends the actor (`_quit`) is stopped there, before it can answer:
            // the run ends as the script asked, and what it took up is not reported.
            if (!handled && !mSlowRoad.any(SlowRoad::kAborted) && mSlowRoad.any(SlowRoad::kFinishing))
                handled = true;
        }
    }

    if (handled ? mode == CoreDumpMode::Always : dumpsUnhandled)
        conditionalCoreDump(e, !handled);
    if (handled)
        ctx.referenceManager().fullGC(false);
    else if (mFailuresEndCallOnly == 0)
        abort();
    return handled;
}

void Engine::runFailed(jex_exception& e, bool outermost) {
    attachStackTrace(e);
    if (!outermost || !handleGlobalException(e))
        throw;
}

void Engine::conditionalCoreDump(const jex_exception& e, bool deferred) const {
    ActorContext& ctx = context();
    if (ctx.options(ContextOptions::IdeMode))
        return;
    const string_t directory = ctx.fileSystemManager().queryCoreDumpDirPath();
    if (deferred)
        ctx.deferCoreDump(e, directory);
    else
        ctx.coreDump(&e, directory);
}

} // namespace jex
