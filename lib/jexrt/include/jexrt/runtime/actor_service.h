#pragma once

#include <jex/types/non_copy_move.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>

namespace jex {

class ActorContext;

// The per-actor services, in the order an actor context creates and sets them up; it
// disposes and destroys them in the reverse order.
enum class ActorServiceKind : int {
    LocaleManager = 0,
    ClassManager = 1,
    ObjectManager = 2,
    PerformanceProfiler = 3,
    PropertyValueObserver = 4,
    CacheManager = 5,
    ResourceLoader = 6,
    DebugInterface = 7,
    Engine = 8,
};
inline constexpr std::size_t kActorServiceCount = 9;

// Base of a per-actor service. The context constructs every service, then calls `setup`
// on each; before destroying them it calls `dispose`, possibly twice, so `dispose` must
// tolerate a second call. Each service class names its slot in a static member
// `kServiceKind`.
class ActorService : public non_copy_move {
public:
    explicit ActorService(ActorContext& context) noexcept : mContext(context) {}
    virtual ~ActorService();

    virtual void setup() = 0;
    virtual void dispose() = 0;

    ActorContext& context() const noexcept { return mContext; }

private:
    ActorContext& mContext;
};

// Which service a context makes for each slot. A service's own source installs its
// factory once, when the runtime library is loaded, with a `Registrar`; a slot without a
// factory stays empty in every context.
class ActorServiceRegistry {
public:
    using Factory = std::function<std::unique_ptr<ActorService>(ActorContext&)>;

    struct Registrar {
        Registrar(ActorServiceKind kind, Factory factory) { exchange(kind, std::move(factory)); }
    };

    ActorServiceRegistry() = delete;

    // Installs `factory` for the slot and returns the one it replaces (tests restore it).
    // Contexts booted earlier keep the services they made.
    static Factory exchange(ActorServiceKind kind, Factory factory);
    static Factory factory(ActorServiceKind kind);
};

// The services of one booted actor context, one slot per kind.
class ActorServices : public non_copy_move {
public:
    // Constructs the services in slot order. When a constructor throws, the services made
    // so far are destroyed in reverse order and the exception passes on.
    explicit ActorServices(ActorContext& context);
    // Disposes every service once more in reverse order, then destroys them in reverse order.
    ~ActorServices();

    void setupAll();
    void disposeAll();

    // The service of the slot, or null when the slot is empty.
    ActorService* get(ActorServiceKind kind) const noexcept { return mSlots[std::size_t(kind)].get(); }

private:
    std::array<std::unique_ptr<ActorService>, kActorServiceCount> mSlots;
};

} // namespace jex
