#pragma once

// Actor contexts for tests: a small actor on the main looper that owns its context, and the
// process set-up (application object, settings world, application context) they need.

#include "settings_support.h"
#include "support/qt_app.h"

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/shell.h>

#include <jex/threading/attached_looper.h>
#include <jex/types/parcel.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace jex::test {

// An actor without a mailbox: it owns its context and records what is posted to it.
class TestActor : public Actor {
public:
    TestActor(AppContext& app, Looper& looper, ContextMode mode = ContextMode::Window,
              ContextOptions options = ContextOptions::None, const ActorAddress& group = ActorAddress(),
              ApiVersion apiVersion = ApiVersion(5), const std::vector<string_t>& classLibraries = {})
        : Actor(app, (looper.aquire(), looper), group, ActorAddress::create()),
          mContext(std::make_unique<ActorContext>(app, *this, apiVersion, mode, options, classLibraries)) {}
    ~TestActor() override { mContext.reset(); }

    ActorState state() const override { return ActorState::Running; }
    const ActorContext& context() const override { return *mContext; }
    ActorContext& context() override { return *mContext; }
    const Shell& shell() const override { std::abort(); }
    Shell& shell() override { std::abort(); }
    void post(const ActorAddress& sender, Parcel&& parcel, std::int32_t delayMs) override {
        posted.push_back({sender, parcel.header(), delayMs});
    }
    bool isFinishing() const override { return mFinish->load(); }
    FinishFlag finishFlag() const override { return mFinish; }
    void start() override { ADD_FAILURE() << "not started in these tests"; }
    void stop() override { ADD_FAILURE() << "not stopped in these tests"; }
    void dispatch(const ActorAddress&, Parcel&&) override { ADD_FAILURE() << "no dispatch in these tests"; }

    void setFinishing() { mFinish->store(true); }

    struct Posted {
        ActorAddress sender;
        std::uint32_t header;
        std::int32_t delayMs;
    };
    std::vector<Posted> posted;

private:
    std::shared_ptr<std::atomic<bool>> mFinish = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<ActorContext> mContext;
};

// The application object, the private settings world and one application context for the
// whole test program (the context belongs to the main thread).
class ContextWorld : public ::testing::Environment {
public:
    void SetUp() override {
        // One application context per program: a second registration would leak the first.
        ASSERT_EQ(sApp, nullptr) << "the context world is registered twice";
        mQt.SetUp();
        mSettings.SetUp();
        sApp = new AppContext();
    }
    void TearDown() override {
        delete sApp;
        sApp = nullptr;
        mQt.TearDown();
    }
    static AppContext& app() { return *sApp; }

private:
    QtApplication mQt;
    SettingsWorld mSettings;
    static inline AppContext* sApp = nullptr;
};

// An actor with a shell of its own, for code that shows its status there (executions, the
// sync pass). The shell is made before the actor and goes after it.
struct ShellHolder {
    Shell ownShell{ActorAddress::create()};
};
class ShellActor : private ShellHolder, public TestActor {
public:
    explicit ShellActor(ContextOptions options = ContextOptions::None, ApiVersion apiVersion = ApiVersion(5),
                        const std::vector<string_t>& classLibraries = {})
        : TestActor(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Console, options, ActorAddress(),
                    apiVersion, classLibraries) {}
    Shell& shell() override { return ownShell; }
    const Shell& shell() const override { return ownShell; }
};

// A window actor with a shell of its own, for code that needs the shell's root widget (set up
// by the test on a base widget of its own).
class WindowShellActor : private ShellHolder, public TestActor {
public:
    explicit WindowShellActor(const std::vector<string_t>& classLibraries = {}, ApiVersion apiVersion = ApiVersion(8))
        : TestActor(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Window, ContextOptions::None,
                    ActorAddress(), apiVersion, classLibraries) {}
    Shell& shell() override { return ownShell; }
    const Shell& shell() const override { return ownShell; }
};

} // namespace jex::test
