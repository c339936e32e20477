// The text form of script stack traces, and the stack of the actor running on the calling
// thread for reports written while the process ends.

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/vm/exception_keys.h>
#include <jexrt/vm/stack_digest.h>

#include <QString>

#include <any>
#include <vector>

namespace jex {

string_t AppContext::formatStackTrace(const std::shared_ptr<jex_exception_info>& info) {
    const auto found = info->extraInfo().find(vm::stackTraceKey());
    if (found == info->extraInfo().end())
        return string_t();
    const auto* digests = std::any_cast<std::vector<vm::StackDigest>>(&found->second);
    return digests ? formatStackTrace(*digests, false) : string_t();
}

string_t AppContext::formatStackTrace(const std::vector<vm::StackDigest>& digests, bool numbered) {
    QString text;
    std::uint64_t number = digests.size();
    for (const vm::StackDigest& digest : digests)
        number += digest.repeats;
    for (auto it = digests.rbegin(); it != digests.rend(); ++it, --number) {
        if (numbered) {
            text += QString::number(number);
            text += QLatin1String(" : ");
        }
        text += it->toString(false);
        text += QLatin1Char('\n');
        if (it->repeats != 0) {
            text += QStringLiteral("[the frame above repeated %1 more %2]\n")
                        .arg(it->repeats)
                        .arg(it->repeats == 1 ? QLatin1String("time") : QLatin1String("times"));
            number -= it->repeats;
        }
    }
    return string_t(text);
}

std::optional<std::vector<vm::StackDigest>> AppContext::getSimpleStackTraceSafely() const {
    // Read from the thread's own record of current contexts: no lock that another thread
    // might hold while the process goes down.
    if (!mServices)
        return std::nullopt;
    ActorContext* context = findSameThreadActiveContext();
    if (!context || !context->hasServices())
        return std::nullopt;
    const ActorState state = context->actor().state();
    if (state != ActorState::Starting && state != ActorState::Running)
        return std::nullopt;
    try {
        return context->engine().getStackTrace(vm::StackDigestOption::Simple);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace jex
