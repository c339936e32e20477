#include <jexrt/runtime/reference.h>

#include "resident_memory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using jex::Handle::Id;
using jex::ReferenceManager;
using Result = ReferenceManager::GarbageCollectionResult;
template <typename T>
using Local = jex::Reference::Local<T>;
template <typename T>
using Strong = jex::Reference::Strong<T>;

// The smallest script-object stand-in: registered like one, holding others strongly.
class Node : public jex::IHandleable {
public:
    explicit Node(ReferenceManager& manager) : mManager(manager), mId(manager.createHandle(this)) {}
    ~Node() override {
        links.clear();
        mManager.destroyHandle(mId);
    }
    Id handleId() const override { return mId; }
    void destroy() override { links.clear(); }
    void hold(const Local<Node>& target) { links.emplace_back(mId, target.handleId()); }

    std::vector<Strong<Node>> links;

private:
    ReferenceManager& mManager;
    const Id mId;
};

// Copying a local reference is what every value move on the script stack does.
void BM_LocalReferenceCopy(benchmark::State& state) {
    ReferenceManager manager;  // one actor per thread
    const auto object = Local<Node>::make(manager);
    for (auto _ : state) {
        Local<Node> copy(object);
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocalReferenceCopy)->Iterations(10'000'000)->Threads(1)->Threads(4)->UseRealTime();

// The collection the interpreter runs after every instruction with side effects, when
// nothing changed since the previous one: must not depend on the number of objects.
void BM_FastGCNothingToCollect(benchmark::State& state) {
    ReferenceManager manager;
    const auto root = Local<Node>::make(manager);
    for (std::int64_t i = 1; i < state.range(0); ++i)
        root->hold(Local<Node>::make(manager));
    manager.fastGC(true);
    manager.fastGC(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.fastGC(true));
}
BENCHMARK(BM_FastGCNothingToCollect)->Arg(1'000)->Arg(100'000);

// A script loop making temporaries: each object is made, used once and dropped, with the
// interpreter's recent-only collection after every instruction with side effects.
void BM_ShortLivedObjects(benchmark::State& state) {
    ReferenceManager manager;
    const auto root = Local<Node>::make(manager);
    for (std::int64_t i = 1; i < state.range(0); ++i)
        root->hold(Local<Node>::make(manager));
    for (auto _ : state) {
        {
            auto temporary = Local<Node>::make(manager);
            benchmark::DoNotOptimize(temporary.get());
        }
        manager.fastGC(true);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShortLivedObjects)->Arg(1)->Arg(100'000)->Iterations(1'000'000);

using jex::bench::readResidentMemory;
using jex::bench::resetPeakResidentMemory;

// `live` objects in a tree held by a local reference, and `cycles` unreachable pairs.
void buildHeap(ReferenceManager& manager, Local<Node>& root, std::int64_t live, std::int64_t cycles) {
    root = Local<Node>::make(manager);
    std::vector<Local<Node>> level{root};
    std::int64_t made = 1;
    while (made < live) {
        std::vector<Local<Node>> next;
        for (auto& parent : level) {
            for (int i = 0; i < 8 && made < live; ++i, ++made) {
                auto child = Local<Node>::make(manager);
                parent->hold(child);
                next.push_back(std::move(child));
            }
        }
        level = std::move(next);
    }
    for (std::int64_t i = 0; i < cycles; ++i) {
        auto a = Local<Node>::make(manager);
        auto b = Local<Node>::make(manager);
        a->hold(b);
        b->hold(a);
    }
}

// Boot-up and dispose run the full collection over the whole heap: the pause over a large live
// tree, the memory the collection takes beyond the heap, and the process's peak with it.
void BM_FullGCWithCycles(benchmark::State& state) {
    const std::int64_t total = state.range(0);
    const std::int64_t cycles = state.range(1);
    std::int64_t peakExtraKb = 0;
    std::int64_t peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = std::make_unique<ReferenceManager>();
        Local<Node> root;
        buildHeap(*manager, root, total - 2 * cycles, cycles);
        const jex::bench::ResidentMemory before = readResidentMemory();
        resetPeakResidentMemory();
        state.ResumeTiming();

        benchmark::DoNotOptimize(manager->fullGC(false));

        state.PauseTiming();
        const std::int64_t peakNowKb = readResidentMemory().peakKb;
        peakExtraKb = std::max(peakExtraKb, peakNowKb - before.rssKb);
        peakKb = std::max(peakKb, peakNowKb);
        const bool complete = manager->getHandleCount() == std::uint64_t(total - 2 * cycles);
        root.reset();
        manager.reset();
        if (!complete) {
            state.SkipWithError("the cycles were not collected");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["peak_extra_kB"] = double(peakExtraKb);
    state.counters["process_peak_kB"] = double(peakKb);
}
BENCHMARK(BM_FullGCWithCycles)
    ->Args({100'000, 10'000})
    ->Args({1'000'000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Intermittent steps with the actor's kind of budget: how far past its deadline a step
// returns, and how long building the tracing state takes (that part is not sliced).
void BM_IntermittentStep(benchmark::State& state) {
    const auto budget = std::chrono::microseconds(state.range(0));
    double worstOverrunUs = 0;
    double buildUs = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = std::make_unique<ReferenceManager>();
        Local<Node> root;
        buildHeap(*manager, root, 200'000, 10'000);
        state.ResumeTiming();

        Result result = Result::TimedOut;
        bool first = true;
        while (result == Result::TimedOut) {
            const auto start = std::chrono::steady_clock::now();
            const auto deadline = start + budget;
            result = manager->intermittentGC(deadline);
            const auto end = std::chrono::steady_clock::now();
            if (first) {
                buildUs = std::chrono::duration<double, std::micro>(end - start).count();
                first = false;
            } else if (result == Result::TimedOut) {
                worstOverrunUs =
                    std::max(worstOverrunUs, std::chrono::duration<double, std::micro>(end - deadline).count());
            }
            ++steps;
        }

        // A step that ran out of time while deleting leaves a state that deleting made
        // stale; the actor then reserves a fast collection, which deletes the rest.
        if (result == Result::Skipped)
            result = manager->fastGC(true);

        state.PauseTiming();
        const bool complete = result == Result::Collected && manager->getHandleCount() == 200'000;
        root.reset();
        manager.reset();
        if (!complete) {
            state.SkipWithError("the cycles were not collected");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["steps"] = double(steps) / double(state.iterations());
    state.counters["first_step_us"] = buildUs;
    state.counters["worst_overrun_us"] = worstOverrunUs;
}
BENCHMARK(BM_IntermittentStep)->Arg(1'000)->Arg(5'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
