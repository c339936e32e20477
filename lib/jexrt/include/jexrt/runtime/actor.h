#pragma once

#include <jexrt/runtime/actor_address.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/slow_road.h>

#include <jexc/common/source_holder.h>

#include <jex/types/non_copy_move.h>
#include <jex/types/primitive.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>

#include <QUrl>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace jex {

class ActorContext;
class ActorManager;
class AppContext;
class Looper;
class Parcel;
class Shell;

// The life state of an actor.
enum class ActorState : std::int32_t {
    Initializing = 0,
    Starting = 1,
    Running = 2,
    Finishing = 3,
};

// An application running on one looper thread with its own actor context. Actors share
// no objects; they talk only through parcels routed by the actor manager. This is the
// identity and interface every actor has; concrete actors provide the mailbox and life cycle.
class Actor : public non_copy_move {
public:
    // Built-in message headers, one numbering for every actor kind.
    static constexpr std::uint32_t PH_Actor_Fin = 0xFFFFFFFF;
    static constexpr std::uint32_t PH_Actor_Stop = 0xFFFFFFFE;
    static constexpr std::uint32_t PH_Actor_Init = 0xFFFFFF80;
    static constexpr std::uint32_t PH_Actor_Ping = 0xFFFFFF00;
    static constexpr std::uint32_t PH_Actor_Pong = 0xFFFFFF01;
    static constexpr std::uint32_t PH_RT_Awaken = 0xFFFF0000;
    static constexpr std::uint32_t PH_RT_EventPosted = 0xFFFF0001;
    static constexpr std::uint32_t PH_RT_ReserveGC = 0xFFFF0002;
    static constexpr std::uint32_t PH_RT_ReserveReflect = 0xFFFF0005;
    static constexpr std::uint32_t PH_RT_ReserveSync = 0xFFFF0006;
    static constexpr std::uint32_t PH_RT_WindowStateChanged = 0xFFFF0010;
    static constexpr std::uint32_t PH_RT_OnContextMessage = 0xFFFF0011;
    static constexpr std::uint32_t PH_RT_OnDesignerUpStreamMessage = 0xFFFF0012;
    static constexpr std::uint32_t PH_RT_OnDesignerDownStreamMessage = 0xFFFF0013;
    static constexpr std::uint32_t PH_RT_MenuSelected = 0xFFFF0014;
    static constexpr std::uint32_t PH_RT_Invoke = 0xFFFF0020;
    static constexpr std::uint32_t PH_RT_TaskProgress = 0xFFFF0021;
    static constexpr std::uint32_t PH_RT_TaskResult = 0xFFFF0022;

    using FinishFlag = std::shared_ptr<const std::atomic<bool>>;

    // What an actor starts with: a script text or a start URL, start settings by qualified
    // setting name, and optionally the only class libraries it may load (without them, every
    // available library whose file is there).
    struct InitParams {
        compiler::common::SourceHolder sourceHolder;
        QUrl url;
        // The address as the user gave it where `url` is not that (a jex address, which `url`
        // fetches over http): what the tab says it opens and the messages of its failure name.
        QUrl givenUrl;
        std::unordered_map<qname_t, Primitive> properties;
        std::optional<std::unordered_set<string_t>> classLibraries;
        // A task's worker: a start that fails is its task's failure, which the work sent to it
        // gets, not the run's (no report, no box).
        bool taskWorker = false;

        InitParams() = default;
        explicit InitParams(const QUrl& startUrl);
        // Also fixes the actor's script API version ("app.compatibility.api_version").
        InitParams(const QUrl& startUrl, ApiVersion apiVersion);
        explicit InitParams(compiler::common::SourceHolder&& source);
        // The start URL the user is told of: `givenUrl`, or `url` when none was given.
        const QUrl& namedUrl() const noexcept { return givenUrl.isEmpty() ? url : givenUrl; }
        InitParams(const InitParams&) = default;
        InitParams(InitParams&&) = default;
        InitParams& operator=(const InitParams&) = default;
        InitParams& operator=(InitParams&&) = default;
    };

    // `looper` must already be acquired for this actor; the destructor gives that use back.
    // A null group makes the actor the head of its own group.
    Actor(AppContext& appContext, Looper& looper, const ActorAddress& group, const ActorAddress& address);
    virtual ~Actor();

    AppContext& appContext() const noexcept { return mAppContext; }
    ActorManager& actorManager() const;
    ActorAddress address() const noexcept { return mAddress; }
    ActorAddress group() const noexcept { return mGroup; }
    Looper& looper() const noexcept { return mLooper; }

    virtual ActorState state() const = 0;
    virtual const ActorContext& context() const = 0;
    virtual ActorContext& context() = 0;
    virtual const Shell& shell() const = 0;
    virtual Shell& shell() = 0;
    // Whether the actor's shell shows it in the IDE's design area; an actor without a shell
    // never is.
    virtual bool isIdeDesignMode() const { return false; }
    virtual void post(const ActorAddress& sender, Parcel&& parcel, std::int32_t delayMs) = 0;
    virtual bool isFinishing() const = 0;
    virtual FinishFlag finishFlag() const = 0;
    // The one byte that running script code tests for every reason to leave its fast road;
    // finishing raises its bit with the finish flag.
    SlowRoad& slowRoad() noexcept { return mSlowRoad; }
    // On the actor's thread, once an exception of the actor that no script handled has been
    // reported (logged, its box closed): what waits for the report, the core dump, follows.
    // With `ends` the actor then ends, unless its window stays on a screen for its user to
    // close: nobody could end it otherwise. With the last actor the run ends.
    virtual void onUnhandledExceptionReported(bool ends) { (void)ends; }
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void dispatch(const ActorAddress& sender, Parcel&& parcel) = 0;

protected:
    AppContext& mAppContext;
    Looper& mLooper;
    const ActorAddress mGroup;
    const ActorAddress mAddress;
    SlowRoad mSlowRoad;
};

} // namespace jex
