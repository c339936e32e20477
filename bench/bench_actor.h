#pragma once

// A booted actor context for benchmarks: the application context with its folders in a
// temporary directory, one actor that owns its context (and, when asked, a shell for code that
// shows its status there, as script executions do), and the context entered on the calling
// thread. The actor's mailbox takes only synchronisation reservations, which it delivers on the
// application's event loop as an actor's queue does.

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/shell.h>

#include <jex/threading/attached_looper.h>
#include <jex/types/parcel.h>

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace jex {
class BaseWidget;
}

namespace jex::bench {

// The shell is made before the actor and goes after it.
struct BenchShellHolder {
    std::unique_ptr<Shell> ownShell;
};

class BenchActor : private BenchShellHolder, public Actor {
public:
    BenchActor(AppContext& app, Looper& looper, bool withShell = false,
               const std::vector<string_t>& classLibraries = {}, ContextMode mode = ContextMode::Console,
               ApiVersion apiVersion = ApiVersion(5), ContextOptions options = ContextOptions::None)
        : BenchShellHolder{withShell ? std::make_unique<Shell>(ActorAddress::create()) : nullptr},
          Actor(app, (looper.aquire(), looper), ActorAddress(), ActorAddress::create()),
          mContext(std::make_unique<ActorContext>(app, *this, apiVersion, mode, options, classLibraries)) {
        if (ownShell)
            ownShell->signalRepaintsTo(&slowRoad());
    }
    // The shell outlives the actor, whose byte its timer then no longer raises.
    ~BenchActor() override {
        mContext.reset();
        if (ownShell)
            ownShell->signalRepaintsTo(nullptr);
    }

    ActorState state() const override { return ActorState::Running; }
    const ActorContext& context() const override { return *mContext; }
    ActorContext& context() override { return *mContext; }
    const Shell& shell() const override {
        if (!ownShell)
            std::abort();
        return *ownShell;
    }
    Shell& shell() override {
        if (!ownShell)
            std::abort();
        return *ownShell;
    }
    // One pending reservation covers every later one; other parcels are dropped.
    void post(const ActorAddress&, Parcel&& parcel, std::int32_t) override {
        if (parcel.header() == PH_RT_ReserveSync)
            reserveSync();
    }
    bool isFinishing() const override { return false; }
    FinishFlag finishFlag() const override { return mFinish; }
    void start() override {}
    void stop() override {}
    void dispatch(const ActorAddress&, Parcel&&) override {}

private:
    void reserveSync() {
        if (mSyncReserved)
            return;
        mSyncReserved = true;
        QMetaObject::invokeMethod(
            &mDelivery,
            [this] {
                mSyncReserved = false;
                // Objects that deliver posted events while they synchronise would start a second
                // pass inside the first; like an actor's queue, the reservation waits for its end.
                if (mSyncing) {
                    mSyncAfter = true;
                    return;
                }
                mSyncing = true;
                {
                    const ActorContextScope scope = mContext->enter();
                    mContext->objectManager().syncObject(true);
                }
                mSyncing = false;
                if (std::exchange(mSyncAfter, false))
                    reserveSync();
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<std::atomic<bool>> mFinish = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<ActorContext> mContext;
    // Goes first, taking the reservation still pending with it.
    QObject mDelivery;
    bool mSyncReserved = false;
    bool mSyncing = false;
    bool mSyncAfter = false;
};

struct BenchWorld {
    // The actor's context boots with the class libraries given (found beside the program). A
    // window actor shows in the base widget given, which its shell is attached to. With
    // newestApi the actor has the newest API level, as the launcher gives a start script.
    explicit BenchWorld(bool withShell = false, const std::vector<string_t>& classLibraries = {},
                        BaseWidget* baseWidget = nullptr, bool newestApi = false) {
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))).constData(), 1);
        ::setenv("XDG_CONFIG_DIRS", QFile::encodeName(root.filePath(QStringLiteral("sysconfig"))).constData(), 1);
        ::setenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))).constData(), 1);
        ::setenv("XDG_DATA_DIRS", QFile::encodeName(root.filePath(QStringLiteral("sysdata"))).constData(), 1);
        static int argc = 1;
        static char name[] = "jexbench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        if (!AppInfo::isInitialized()) {
            static const QByteArray exe = QFile::encodeName(root.filePath(QStringLiteral("norvane")));
            const char* args[] = {exe.constData()};
            AppInfo::initialize(1, args, false, QUuid::createUuid(), {u"Bench", u"Bench", u"Bench", u"Bench"},
                                u"1.0", u"", 0x01000000, 1, {u"Bench", u"Bench", u"Bench", u"Bench"},
                                u"bench.example", ApiSet::Desktop, 1, 8, 0x200000);
        }
        app = std::make_unique<AppContext>();
        actor = std::make_unique<BenchActor>(*app, AppContext::mainLooper(), withShell || baseWidget,
                                             classLibraries,
                                             baseWidget ? ContextMode::Window : ContextMode::Console,
                                             newestApi ? AppInfo::maxApiVersion() : ApiVersion(5));
        scope = std::make_unique<ActorContextScope>(actor->context().enter());
        if (baseWidget)
            actor->shell().setup(actor->context(), baseWidget);
        actor->context().setup();
    }
    ActorContext& context() { return actor->context(); }

    QTemporaryDir root;
    std::unique_ptr<AppContext> app;
    std::unique_ptr<BenchActor> actor;
    std::unique_ptr<ActorContextScope> scope;
};

} // namespace jex::bench
