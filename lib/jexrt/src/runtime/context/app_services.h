#pragma once

// The process-wide services of the application context, made with it and ended by its
// `dispose`.

#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/file_system_manager.h>
#include <jexrt/runtime/looper_manager.h>
#include <jexrt/runtime/style_manager.h>
#include <jexrt/runtime/window_manager.h>

#include <jex/types/non_copy_move.h>

namespace jex {

class AppContext;

// Members in construction order; they are destroyed in the reverse order. Set up in that
// order too, and disposed in the reverse order.
class AppServices : public non_copy_move {
public:
    explicit AppServices(AppContext& context);
    // Disposes every service once more, then destroys them.
    ~AppServices();

    void setupAll();
    // Callable twice.
    void disposeAll();

    WindowManager windowManager;
    LooperManager looperManager;
    FileSystemManager fileSystemManager;
    StyleManager styleManager;
    // Last: disposed first, so every actor has stopped before the other services end.
    ActorManager actorManager;
};

} // namespace jex
