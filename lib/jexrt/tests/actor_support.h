#pragma once

// Actors with a real mailbox for tests: ProbeActor derives from AbstractActor, records every
// hook it sees in a journal that outlives it, and can be held busy or made to block in a hook.

#include "context_support.h"

#include <jexrt/runtime/abstract_actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>

#include <jex/threading/looper.h>
#include <jex/types/exception.h>
#include <jex/types/parcel.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace jex::test {

constexpr std::chrono::seconds kWaitLimit{20};

// What an actor's hooks saw, in order. Thread-safe; kept alive by shared pointers so tests
// can read it after the actor is gone.
class Journal {
public:
    struct Entry {
        std::string hook;
        std::uint32_t header = 0;
        std::int64_t value = 0; // the message's first value when it is an integer
        ActorAddress sender;
        ActorState state = ActorState::Initializing;
        std::thread::id thread;
        std::uint64_t contextEntries = 0; // how often the actor's context is entered on that thread
        std::chrono::steady_clock::time_point time;
    };

    void add(Entry e) {
        e.thread = std::this_thread::get_id();
        e.time = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> lock(mMutex);
        mEntries.push_back(std::move(e));
        mChanged.notify_all();
    }

    std::vector<Entry> entries() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mEntries;
    }
    std::vector<Entry> of(const std::string& hook) const {
        std::vector<Entry> result;
        for (const Entry& e : entries())
            if (e.hook == hook)
                result.push_back(e);
        return result;
    }
    std::vector<std::int64_t> values(const std::string& hook) const {
        std::vector<std::int64_t> result;
        for (const Entry& e : of(hook))
            result.push_back(e.value);
        return result;
    }
    std::size_t count(const std::string& hook) const { return of(hook).size(); }

    // Waits on another thread's progress (the main thread must pump events instead, see
    // pumpUntil).
    bool waitFor(const std::function<bool(const std::vector<Entry>&)>& done) const {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, kWaitLimit, [&] { return done(mEntries); });
    }
    bool waitForCount(const std::string& hook, std::size_t n) const {
        return waitFor([&](const std::vector<Entry>& all) {
            std::size_t found = 0;
            for (const Entry& e : all)
                found += e.hook == hook;
            return found >= n;
        });
    }

private:
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::vector<Entry> mEntries;
};

// Runs the main thread's events until the condition holds (a timer keeps the wait waking),
// for at most `limit`.
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kWaitLimit) {
    QTimer tick;
    tick.start(5);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > limit.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

class ProbeActor : public AbstractActor {
public:
    using Hook = std::function<void(ProbeActor&)>;

    // `looper` is acquired here for the actor.
    ProbeActor(AppContext& app, Looper& looper, std::shared_ptr<Journal> journal,
               const ActorAddress& group = ActorAddress())
        : AbstractActor(app, (looper.aquire(), looper), group, ActorAddress::create()), mJournal(std::move(journal)) {}
    ProbeActor(Looper& looper, std::shared_ptr<Journal> journal, const ActorAddress& group = ActorAddress())
        : ProbeActor(ContextWorld::app(), looper, std::move(journal), group) {}
    ~ProbeActor() override {
        Journal::Entry e;
        e.hook = "destroyed";
        mJournal->add(std::move(e));
        if (mContext)
            mContext.reset();
    }

    const ActorContext& context() const override { return checkedContext(); }
    ActorContext& context() override { return checkedContext(); }
    const Shell& shell() const override { std::abort(); }
    Shell& shell() override { std::abort(); }

    std::atomic<bool> busy{false};
    mutable std::atomic<int> busyPolls{0};
    Hook onStartingHook;
    Hook onStartedHook;
    Hook onFinishingHook;
    // Sees every ordinary message before it is recorded.
    std::function<void(Parcel&)> inspect;

protected:
    void onInitializing() override {
        record("initializing");
        mContext = std::make_unique<ActorContext>(appContext(), *this, ApiVersion(5), ContextMode::Console,
                                                  ContextOptions::None, std::vector<string_t>{});
    }
    void onStarting() override {
        record("starting");
        if (onStartingHook)
            onStartingHook(*this);
    }
    void onStarted() override {
        record("started");
        if (onStartedHook)
            onStartedHook(*this);
    }
    void onReceivePong(const ActorAddress& sender) override { record("pong", 0, 0, sender); }
    void onReceiveMessage(const ActorAddress& sender, Parcel&& parcel) override {
        if (inspect)
            inspect(parcel);
        std::int64_t value = 0;
        if (parcel.count() > 0) {
            std::any first = parcel.readAny();
            if (auto* v = std::any_cast<std::int64_t>(&first))
                value = *v;
        }
        record("message", parcel.header(), value, sender);
    }
    void onStopping() override { record("stopping"); }
    void onFinishing() override {
        record("finishing");
        if (onFinishingHook)
            onFinishingHook(*this);
        mContext.reset();
    }
    bool isBusy() const override {
        ++busyPolls;
        return busy.load();
    }

private:
    ActorContext& checkedContext() const {
        if (!mContext) {
            ADD_FAILURE() << "the context was used outside its life";
            std::abort();
        }
        return *mContext;
    }
    void record(const char* hook, std::uint32_t header = 0, std::int64_t value = 0,
                const ActorAddress& sender = ActorAddress()) {
        Journal::Entry e;
        e.hook = hook;
        e.header = header;
        e.value = value;
        e.sender = sender;
        e.state = state();
        e.contextEntries = AppContext::isCallingActorContextAvailable(address());
        mJournal->add(std::move(e));
    }

    std::shared_ptr<Journal> mJournal;
    std::unique_ptr<ActorContext> mContext;
};

// An ordinary message carrying one integer.
inline Parcel message(std::uint32_t header, std::int64_t value) {
    Parcel p(header);
    p.writeAny(std::any(value));
    return p;
}

} // namespace jex::test
