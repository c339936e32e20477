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

#include <QLocale>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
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
              ApiVersion apiVersion = ApiVersion(5), const std::vector<string_t>& classLibraries = {});
    ~TestActor() override;

    ActorState state() const override;
    const ActorContext& context() const override;
    ActorContext& context() override;
    const Shell& shell() const override;
    Shell& shell() override;
    void post(const ActorAddress& sender, Parcel&& parcel, std::int32_t delayMs) override;
    bool isFinishing() const override;
    FinishFlag finishFlag() const override;
    void start() override;
    void stop() override;
    void dispatch(const ActorAddress&, Parcel&&) override;

    void setFinishing() {
        mFinish->store(true);
        mSlowRoad.raise(SlowRoad::kFinishing);
    }

    struct Posted {
        ActorAddress sender;
        std::uint32_t header;
        std::int32_t delayMs;
        Parcel parcel;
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
    // The settings file beside the executable and the user's store (see SettingsWorld); none
    // by default.
    explicit ContextWorld(QByteArray settingsFile = {}, SettingsWorld::StoreEntries userStore = {})
        : mSettings(std::move(settingsFile), std::move(userStore)) {}
    void SetUp() override;
    void TearDown() override;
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
                        const std::vector<string_t>& classLibraries = {});
    ~ShellActor() override;
    Shell& shell() override;
    const Shell& shell() const override;
};

// A window actor with a shell of its own, for code that needs the shell's root widget (set up
// by the test on a base widget of its own).
class WindowShellActor : private ShellHolder, public TestActor {
public:
    explicit WindowShellActor(const std::vector<string_t>& classLibraries = {}, ApiVersion apiVersion = ApiVersion(8),
                              ContextOptions options = ContextOptions::None);
    ~WindowShellActor() override;
    Shell& shell() override;
    const Shell& shell() const override;
};

// An actor with a shell whose locale (and so its era calendar) is the one given, its context
// entered for the test's time; compatibility mode on request.
class LocaleActor {
public:
    explicit LocaleActor(const QLocale& locale, ContextOptions options = ContextOptions::None)
        : mPrevious(swapDefaultLocale(locale)), mActor(options), mScope(mActor.context().enter()) {
        // The locale manager, made by the set-up, copies the default.
        mActor.context().setup();
        swapDefaultLocale(mPrevious);
    }
    explicit LocaleActor(const char* localeName, ContextOptions options = ContextOptions::None)
        : LocaleActor(QLocale(QString::fromLatin1(localeName)), options) {}
    ActorContext& context() { return mActor.context(); }

private:
    static QLocale swapDefaultLocale(const QLocale& locale) {
        const QLocale previous = ContextWorld::app().defaultLocale();
        ContextWorld::app().setDefaultLocale(locale);
        return previous;
    }

    QLocale mPrevious;
    ShellActor mActor;
    ActorContextScope mScope;
};

} // namespace jex::test
