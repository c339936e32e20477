#include <jex/threading/event_signal.h>
#include <jex/threading/thread_looper.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>

namespace {

// Qt delivers queued calls only while an application object exists.
void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "jexbench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// One piece of work posted to a looper thread and its completion seen by the poster.
void BM_LooperPostRoundTrip(benchmark::State& state) {
    ensureApplication();
    jex::ThreadLooper looper;
    jex::EventSignal done;
    for (auto _ : state) {
        looper.post([&done] { done.set(); });
        if (!done.wait_for(std::chrono::seconds(10))) {
            state.SkipWithError("posted work did not run");
            break;
        }
    }
}
BENCHMARK(BM_LooperPostRoundTrip);

void BM_LooperSendRoundTrip(benchmark::State& state) {
    ensureApplication();
    jex::ThreadLooper looper;
    int counter = 0;
    for (auto _ : state)
        looper.send([&counter] { ++counter; });
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_LooperSendRoundTrip);

// Posting cost alone: a batch of posts, then one send to drain the queue.
void BM_LooperPostBatch(benchmark::State& state) {
    ensureApplication();
    jex::ThreadLooper looper;
    int counter = 0;
    const auto batch = state.range(0);
    for (auto _ : state) {
        for (int64_t i = 0; i < batch; ++i)
            looper.post([&counter] { ++counter; });
        looper.send([] {});
    }
    state.SetItemsProcessed(state.iterations() * batch);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_LooperPostBatch)->Arg(1000);

} // namespace
