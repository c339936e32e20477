#pragma once

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_address.h>

#include <jex/types/binary.h>
#include <jex/types/non_copy_move.h>
#include <jex/types/parcel.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace jex {

class AbstractActor;
class AppContext;
class jex_exception;
class BaseWidget;
class JEXvmActor;
class Looper;
class MainWindow;

// The process-wide registry of actors and the only router of messages between them. The
// registry owns the actors; an actor leaves it at the end of its own stop sequence. Additional
// actors are bare addresses (tabs of the previous-generation runtime) that only keep the
// application alive. The application quits when the registry and the additional set are both
// empty.
//
// One recursive mutex guards every registry access and every delivery; an actor's queue lock
// is only ever taken inside it.
class ActorManager : public non_copy_move {
public:
    using ActorPredicate = std::function<bool(const std::shared_ptr<const Actor>&)>;
    using ContextMessage = std::unordered_map<symbol_t, binary_t>;

    explicit ActorManager(AppContext& appContext);
    // Main thread only; shuts down first.
    ~ActorManager();

    void setup();
    // Main thread only; shuts down.
    void dispose();

    // Neither id may be empty or "*" (fatal). False when the actor is not registered or the
    // pair is already held by any actor.
    bool setServiceId(const ActorAddress& address, const symbol_t& serviceId, const symbol_t& portId);
    // Empty symbols for an address that is not registered.
    std::pair<symbol_t, symbol_t> getServiceId(const ActorAddress& address) const;
    // The port id "*" matches every port; the order is not defined.
    std::vector<ActorAddress> findActorsFromServiceId(const symbol_t& serviceId, const symbol_t& portId) const;
    // The actor when it is registered and runs on the calling thread.
    std::shared_ptr<Actor> findSameThreadActor(const ActorAddress& address) const;
    std::vector<ActorAddress> getAllActors() const;
    // Registered actors; additional actors are not counted.
    std::size_t count() const;

    // Delivery, from any thread. The receivers' `post` runs under the manager's lock.
    bool unicast(const ActorAddress& sender, const ActorAddress& receiver, Parcel&& parcel) const;
    // Each receiver found gets its own copy; returns how many were found.
    std::size_t multicast(const ActorAddress& sender, const std::vector<ActorAddress>& receivers,
                          const Parcel& parcel) const;
    // An empty predicate selects every registered actor. The predicate runs under the lock.
    std::size_t multicast(const ActorAddress& sender, const ActorPredicate& predicate, const Parcel& parcel) const;
    std::size_t broadcast(const ActorAddress& sender, const Parcel& parcel) const;
    // A PH_RT_OnContextMessage parcel whose one value is the map.
    std::size_t postMessage(const ActorAddress& sender, const std::vector<ActorAddress>& receivers,
                            ContextMessage&& message);

    // A script actor on the given looper, which the caller has acquired for it; a null group
    // makes the actor head its own group. Started at once when called on that looper's thread.
    ActorAddress makeConsoleActor(const ActorAddress& group, Looper& looper, Actor::InitParams&& params);
    // How the start of a window actor ended, for whoever asked for it: its start script ran
    // (Started); it could not be loaded, compiled or run (Failed, with the error; the actor is
    // stopped); or the actor was stopped while its start script was still on its way (Ended:
    // its tab or window was closed, or the application quit). A start script that comes over
    // the network is not waited for: the outcome then comes later, from the event loop;
    // otherwise before makeWindowActor returns.
    enum class StartOutcome { Started, Failed, Ended };
    using StartObserver = std::function<void(StartOutcome outcome, const jex_exception* failure)>;

    // A script actor on the main looper, shown in the tab of the base widget (which must exist).
    // Without an observer a start that fails is reported as an unhandled exception.
    ActorAddress makeWindowActor(const ActorAddress& group, BaseWidget* baseWidget, Actor::InitParams&& params,
                                 StartObserver observer = {});
    // The same, shown in the tab that makeTab makes (on the GUI thread) when the actor first
    // needs a widget: an actor that shows nothing makes no window.
    ActorAddress makeWindowActor(const ActorAddress& group, std::function<BaseWidget*()>&& makeTab,
                                 Actor::InitParams&& params, StartObserver observer = {});
    // Registers the actor and starts it on its looper: directly when that is the calling
    // thread's looper, otherwise by a task posted there. A start that fails is reported as an
    // unhandled exception (a script actor's goes to its observer when it has one) and stops
    // the actor.
    void startActor(const std::shared_ptr<Actor>& actor);

    // Main thread only: stops every registered actor and processes events until all have left.
    void shutdown();

protected:
    friend class AbstractActor;
    friend class MainWindow;

    void registerActor(const std::shared_ptr<Actor>& actor);
    // Usually destroys the actor, on the calling thread.
    void unregisterActor(Actor* actor);
    void registerAdditionalActor(const ActorAddress& address);
    // An address that is not registered is no error.
    void unregisterAdditionalActor(const ActorAddress& address);

private:
    // A window actor on the main looper; giveTab hands it its tab (or the maker of one).
    ActorAddress startWindowActor(const ActorAddress& group, Actor::InitParams&& params,
                                  const std::function<void(JEXvmActor&)>& giveTab, StartObserver&& observer);
    struct Entry {
        std::shared_ptr<Actor> actor;
        symbol_t serviceId;
        symbol_t portId;
    };

    // With the lock held, after an actor or additional actor has left.
    void onActorLeft();

    AppContext& mAppContext;
    mutable std::recursive_mutex mMutex;
    std::unordered_map<ActorAddress, Entry> mActors;
    std::unordered_set<ActorAddress> mAdditionalActors;
    // Expires with the manager; tasks it leaves on a looper check it before they run.
    std::shared_ptr<char> mAlive;
};

} // namespace jex
