#pragma once

// An actor registered with the runtime's application object (ApplicationWorld) whose context
// loads the core library (or the libraries given, in the mode given), for tests whose members
// run the actor's nested event loops.

#include "app_world_support.h"
#include "context_support.h"

#include <jexrt/runtime/abstract_actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/shell.h>

#include <memory>
#include <vector>

namespace jex::test {

// With a shell of its own (file objects show their status there).
class CoreActor : private ShellHolder, public AbstractActor {
public:
    explicit CoreActor(AppContext& app, ContextMode mode = ContextMode::Console,
                       std::vector<string_t> libraries = {string_t(u"jex_core")})
        : AbstractActor(app, (AppContext::mainLooper().aquire(), AppContext::mainLooper()), ActorAddress(),
                        ActorAddress::create()),
          mMode(mode), mLibraries(std::move(libraries)) {
        ownShell.signalRepaintsTo(&slowRoad());
    }
    // The shell outlives the actor, whose byte its timer then no longer raises.
    ~CoreActor() override {
        mContext.reset();
        ownShell.signalRepaintsTo(nullptr);
    }

    const ActorContext& context() const override { return *mContext; }
    ActorContext& context() override { return *mContext; }
    const Shell& shell() const override { return ownShell; }
    Shell& shell() override { return ownShell; }

protected:
    void onInitializing() override {
        mContext = std::make_unique<ActorContext>(appContext(), *this, ApiVersion(8), mMode, ContextOptions::None,
                                                  mLibraries);
    }
    void onStarting() override {}
    void onStarted() override {}
    void onReceiveMessage(const ActorAddress&, Parcel&&) override {}
    void onStopping() override {}
    void onFinishing() override {}
    bool isBusy() const override { return false; }

private:
    const ContextMode mMode;
    const std::vector<string_t> mLibraries;
    std::unique_ptr<ActorContext> mContext;
};

} // namespace jex::test
