#include <jexrt/runtime/looper_manager.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>

#include <jex/logging/log.h>
#include <jex/threading/attached_looper.h>
#include <jex/types/assert.h>

#include <QTextStream>

#include <algorithm>
#include <system_error>
#include <thread>

namespace jex {

LooperManager::LooperManager(std::chrono::milliseconds joinTimeout) : mJoinTimeout(joinTimeout) {
    JEX_ASSERT(AppContext::isMainThread());
}

LooperManager::~LooperManager() {
    dispose();
}

void LooperManager::setup() {
    QObject::connect(&mSweepTimer, &QTimer::timeout, &mSweepTimer, [this] { disposeUnusedThreadLooper(); },
                     Qt::DirectConnection);
    mSweepTimer.start(int(kSweepInterval.count()));
}

void LooperManager::dispose() {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mSweepTimer.stop();
    for (auto& [id, looper] : mThreadLoopers)
        looper->quit();
    for (const auto& looper : mStragglers)
        looper->quit();
    deleteFinishedStragglers();
}

Looper& LooperManager::queryMainLooper() {
    Looper& looper = AppContext::mainLooper();
    looper.aquire();
    return looper;
}

Looper& LooperManager::queryThreadLooper(QThread::Priority priority) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (auto& [id, looper] : mThreadLoopers) {
        if (looper->useCount() == 0 && looper->thread()->priority() == priority) {
            looper->aquire();
            return *looper;
        }
    }
    auto created = std::make_unique<ThreadLooper>(priority, mJoinTimeout);
    ThreadLooper& looper = *created;
    mThreadLoopers.emplace(looper.id(), std::move(created));
    looper.aquire();
    return looper;
}

Looper& LooperManager::queryThreadLooper(QThread::Priority priority, std::size_t limit) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    ThreadLooper* leastUsed = nullptr;
    std::size_t count = 0;
    for (auto& [id, looper] : mThreadLoopers) {
        if (looper->thread()->priority() != priority)
            continue;
        ++count;
        if (!leastUsed || looper->useCount() < leastUsed->useCount())
            leastUsed = looper.get();
    }
    if (!leastUsed || (leastUsed->useCount() != 0 && count < limit)) {
        try {
            return queryThreadLooper(priority);
        } catch (const std::system_error&) {
            // No further thread to be had (memory, address space): the work shares one, as past
            // the bound; with none at all its caller hears why.
            if (!leastUsed)
                throw;
            Log::w(LogType::Runtime, u"LooperManager : no further thread could be started; its work shares one");
        }
    }
    leastUsed->aquire();
    return *leastUsed;
}

Looper& LooperManager::getCurrentLooper() {
    if (AppContext::isMainThread())
        return AppContext::mainLooper();
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    const auto found = std::find_if(mThreadLoopers.begin(), mThreadLoopers.end(),
                                    [self](const auto& entry) { return entry.second->thread_id() == self; });
    JEX_ASSERT_X(found != mThreadLoopers.end(), "looper not found");
    return *found->second;
}

Looper& LooperManager::getLooper(Looper::id_t id) {
    if (id == AppContext::mainLooper().id())
        return AppContext::mainLooper();
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    const auto found = mThreadLoopers.find(id);
    JEX_ASSERT(found != mThreadLoopers.end());
    return *found->second;
}

void LooperManager::disposeUnusedThreadLooper() {
    disposeUnusedThreadLooper(std::chrono::steady_clock::now());
}

void LooperManager::disposeUnusedThreadLooper(Looper::time_point now) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    deleteFinishedStragglers();
    for (auto it = mThreadLoopers.begin(); it != mThreadLoopers.end();) {
        ThreadLooper& looper = *it->second;
        if (looper.useCount() > 0 || looper.lastUsedTime() + kIdleTime >= now) {
            ++it;
            continue;
        }
        if (!looper.quit()) {
            // Deleting it now would wait once more on the GUI thread: keep it until its thread ends.
            Log::w(LogType::Runtime, [&looper](QTextStream& ts) {
                ts << "LooperManager : Looper[" << looper.id().id()
                   << "] did not stop in time; it is retired when its thread ends";
            }, false);
            mStragglers.push_back(std::move(it->second));
        }
        it = mThreadLoopers.erase(it);
    }
}

void LooperManager::deleteFinishedStragglers() {
    mStragglers.erase(std::remove_if(mStragglers.begin(), mStragglers.end(),
                                     [](const std::unique_ptr<ThreadLooper>& looper) { return looper->isFinished(); }),
                      mStragglers.end());
}

LooperManager& ActorContext::looperManager() const {
    return appContext().looperManager();
}

} // namespace jex
