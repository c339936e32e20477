#include <jexrt/runtime/actor_manager.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/looper_manager.h>
#include <jexrt/runtime/window_manager.h>

#include <jex/threading/looper.h>
#include <jex/types/assert.h>

namespace jex {

namespace {

const symbol_t& wildcard() {
    static const symbol_t kWildcard = symbol_t::fromString(string_t(u"*"));
    return kWildcard;
}

} // namespace

ActorManager::ActorManager(AppContext& appContext)
    : mAppContext(appContext), mAlive(std::make_shared<char>(0)) {}

ActorManager::~ActorManager() {
    JEX_ASSERT(AppContext::isMainThread());
    shutdown();
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mActors.clear();
    mAdditionalActors.clear();
}

void ActorManager::setup() {}

void ActorManager::dispose() {
    JEX_ASSERT(AppContext::isMainThread());
    shutdown();
}

// --- registry -------------------------------------------------------------------------

void ActorManager::registerActor(const std::shared_ptr<Actor>& actor) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    JEX_ASSERT(mActors.find(actor->address()) == mActors.end());
    mActors.emplace(actor->address(), Entry{actor, symbol_t(), symbol_t()});
}

void ActorManager::unregisterActor(Actor* actor) {
    JEX_ASSERT(actor != nullptr);
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    const auto found = mActors.find(actor->address());
    JEX_ASSERT(found != mActors.end());
    // Usually the last owning reference: the actor is destroyed here.
    mActors.erase(found);
    onActorLeft();
}

void ActorManager::registerAdditionalActor(const ActorAddress& addr) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    JEX_ASSERT(mAdditionalActors.find(addr) == mAdditionalActors.end());
    mAdditionalActors.insert(addr);
}

void ActorManager::unregisterAdditionalActor(const ActorAddress& addr) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mAdditionalActors.erase(addr);
    onActorLeft();
}

void ActorManager::onActorLeft() {
    if (AppContext::isMainThread()) {
        // Later, outside the lock; the task does nothing once the manager is gone.
        std::weak_ptr<char> alive = mAlive;
        AppContext* app = &mAppContext;
        mAppContext.looperManager().getCurrentLooper().post([alive, app] {
            if (alive.lock())
                app->windowManager().closeUnnecessaryWindow();
        });
    }
    if (mActors.empty() && mAdditionalActors.empty())
        mAppContext.quit();
}

bool ActorManager::setServiceId(const ActorAddress& address, const symbol_t& serviceId, const symbol_t& portId) {
    JEX_ASSERT(!serviceId.empty());
    JEX_ASSERT(serviceId != wildcard());
    JEX_ASSERT(!portId.empty());
    JEX_ASSERT(portId != wildcard());
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    const auto found = mActors.find(address);
    if (found == mActors.end())
        return false;
    for (const auto& [addr, entry] : mActors) {
        if (entry.serviceId == serviceId && entry.portId == portId)
            return false;
    }
    found->second.serviceId = serviceId;
    found->second.portId = portId;
    return true;
}

std::pair<symbol_t, symbol_t> ActorManager::getServiceId(const ActorAddress& address) const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    const auto found = mActors.find(address);
    if (found == mActors.end())
        return {};
    return {found->second.serviceId, found->second.portId};
}

std::vector<ActorAddress> ActorManager::findActorsFromServiceId(const symbol_t& serviceId,
                                                                const symbol_t& portId) const {
    const bool anyPort = portId == wildcard();
    std::vector<ActorAddress> result;
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (const auto& [addr, entry] : mActors) {
        if (entry.serviceId == serviceId && (anyPort || entry.portId == portId))
            result.push_back(addr);
    }
    return result;
}

std::shared_ptr<Actor> ActorManager::findSameThreadActor(const ActorAddress& address) const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    const auto found = mActors.find(address);
    if (found == mActors.end() || found->second.actor->looper().thread_id() != std::this_thread::get_id())
        return nullptr;
    return found->second.actor;
}

std::vector<ActorAddress> ActorManager::getAllActors() const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    std::vector<ActorAddress> result;
    result.reserve(mActors.size());
    for (const auto& [addr, entry] : mActors)
        result.push_back(addr);
    return result;
}

std::size_t ActorManager::count() const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mActors.size();
}

} // namespace jex
