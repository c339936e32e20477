#pragma once

// The two halves of Application.login, apart so that each can be checked on its own: reading
// the arguments into a target and the new actor's start parameters, then placing the new
// application (in the caller's own tab, a new tab, a new window, or the previous generation's
// runtime). Making the window actor is handed in; the script member passes the actor manager's.

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/variant.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace jex {
class ActorContext;
class BaseWidget;
} // namespace jex

namespace jex::objects::core::login {

struct Plan {
    std::int64_t target = 0;
    Actor::InitParams params;
    // The start page of the user's setting, asked for without a URL: in a new tab or window it
    // gives way to the login page when it fails.
    bool startPage = false;
};

// The URL resolved against the calling script, the target (MethodAccess_InvalidArgs outside
// 0-12, before anything is made), the start script and the start properties. Properties under
// "security." and "system." are dropped: a script never starts an actor with weaker settings.
Plan plan(ActorContext& context, std::vector<Variant>&& args);

// Starts the new window actor in the tab; the observer, when there is one, hears how its start
// ended (ActorManager::makeWindowActor).
using StartWindowActor =
    std::function<void(BaseWidget* baseWidget, Actor::InitParams&& params, ActorManager::StartObserver&& observer)>;

// Puts the planned application where its target says. A target that needs the caller's tab or
// main window fails with MethodAccess_InvalidArgs in an actor without a window. In the caller's
// own tab a new application that fails at its start leaves the caller there as it was, and the
// failure is thrown; one whose start script was still on its way when it failed gives the tab
// back and sends the caller the message "loginFailed" with "address" and "message". In a new
// tab or window a failure is the new actor's to report.
void place(ActorContext& context, Plan&& plan, const StartWindowActor& start);

} // namespace jex::objects::core::login
