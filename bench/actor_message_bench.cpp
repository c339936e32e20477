// Messages between actors: one actor sends a million ordinary messages to another through the
// actor manager, each on a looper thread of its own, until the receiver has handled them all.

#include "bench_actor.h"

#include <jexrt/runtime/abstract_actor.h>
#include <jexrt/runtime/actor_manager.h>

#include <jex/threading/event_signal.h>
#include <jex/threading/thread_looper.h>

#include <benchmark/benchmark.h>

#include <any>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

namespace jex::bench {
namespace {

constexpr std::uint32_t kPayload = 0x200;
constexpr std::uint32_t kSendAll = 0x201;
constexpr std::int64_t kMessages = 1'000'000;

// An actor with a bare context (no classes) whose messages are handled by a callback.
class MessageActor : public AbstractActor {
public:
    using Handler = std::function<void(MessageActor&, Parcel&&)>;

    MessageActor(AppContext& app, Looper& looper, Handler handler)
        : AbstractActor(app, (looper.aquire(), looper), ActorAddress(), ActorAddress::create()),
          mHandler(std::move(handler)) {}

    const ActorContext& context() const override { return *mContext; }
    ActorContext& context() override { return *mContext; }
    const Shell& shell() const override { std::abort(); }
    Shell& shell() override { std::abort(); }

protected:
    void onInitializing() override {
        mContext = std::make_unique<ActorContext>(appContext(), *this, ApiVersion(5), ContextMode::Console,
                                                  ContextOptions::None, std::vector<string_t>{});
    }
    void onStarting() override {}
    void onStarted() override {}
    void onReceiveMessage(const ActorAddress&, Parcel&& parcel) override { mHandler(*this, std::move(parcel)); }
    void onStopping() override {}
    void onFinishing() override { mContext.reset(); }
    bool isBusy() const override { return false; }

private:
    Handler mHandler;
    std::unique_ptr<ActorContext> mContext;
};

void BM_ActorUnicastMillion(benchmark::State& state) {
    static BenchWorld* world = new BenchWorld();
    ActorManager& manager = world->app->actorManager();
    ThreadLooper senderLooper;
    ThreadLooper receiverLooper;

    std::int64_t received = 0; // on the receiver's looper only
    EventSignal allReceived;
    auto receiver = std::make_shared<MessageActor>(*world->app, receiverLooper, [&](MessageActor&, Parcel&&) {
        if (++received == kMessages)
            allReceived.set();
    });
    const ActorAddress to = receiver->address();
    auto sender = std::make_shared<MessageActor>(*world->app, senderLooper, [&manager, to](MessageActor& self, Parcel&&) {
        for (std::int64_t i = 0; i < kMessages; ++i) {
            Parcel parcel(kPayload);
            parcel.writeAny(std::any(i));
            manager.unicast(self.address(), to, std::move(parcel));
        }
    });
    manager.startActor(receiver);
    manager.startActor(sender);

    for (auto _ : state) {
        received = 0;
        manager.unicast(ActorAddress(), sender->address(), Parcel(kSendAll));
        if (!allReceived.wait_for(std::chrono::minutes(2))) {
            state.SkipWithError("the messages did not all arrive");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);

    manager.unicast(ActorAddress(), receiver->address(), Parcel(Actor::PH_Actor_Stop));
    manager.unicast(ActorAddress(), sender->address(), Parcel(Actor::PH_Actor_Stop));
    receiver.reset();
    sender.reset();
    while (manager.count() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    senderLooper.send([] {});
    receiverLooper.send([] {});
}
BENCHMARK(BM_ActorUnicastMillion)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace jex::bench
