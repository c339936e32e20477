#include <jex/types/parcel.h>
#include <jex/types/string.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

namespace {

// Write n small values, then read them all back: the common marshalling pattern.
void BM_ParcelPushPopInt(benchmark::State& state) {
    const auto n = state.range(0);
    for (auto _ : state) {
        jex::Parcel p;
        for (std::int64_t i = 0; i < n; ++i)
            p.writeAny(i);
        std::int64_t sum = 0;
        for (std::int64_t i = 0; i < n; ++i)
            sum += p.read<std::int64_t>();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ParcelPushPopInt)->Arg(8)->Arg(64)->Arg(1024);

void BM_ParcelPushPopText(benchmark::State& state) {
    const auto n = state.range(0);
    const jex::string_t text(u"a message text that is shared, not copied");
    for (auto _ : state) {
        jex::Parcel p;
        for (std::int64_t i = 0; i < n; ++i)
            p.writeAny(text);
        for (std::int64_t i = 0; i < n; ++i)
            benchmark::DoNotOptimize(p.read<jex::string_t>());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ParcelPushPopText)->Arg(8)->Arg(1024);

// Values written and read in turns, as a long-lived stream of messages would.
void BM_ParcelInterleaved(benchmark::State& state) {
    jex::Parcel p;
    std::int64_t i = 0;
    for (auto _ : state) {
        p.writeAny(i++);
        p.writeAny(i++);
        benchmark::DoNotOptimize(p.read<std::int64_t>());
        benchmark::DoNotOptimize(p.read<std::int64_t>());
    }
}
BENCHMARK(BM_ParcelInterleaved);

void BM_ParcelSectionsWithCheckPoints(benchmark::State& state) {
    for (auto _ : state) {
        jex::Parcel p(1);
        for (int section = 0; section < 8; ++section)
            p.writeAny(section).writeAny(section * 2).writeCheckPoint();
        jex::Parcel received(std::move(p));
        received.resetCheckPoint();
        for (int section = 0; section < 8; ++section) {
            benchmark::DoNotOptimize(received.read<int>());
            benchmark::DoNotOptimize(received.read<int>());
            received.readCheckPoint();
        }
    }
}
BENCHMARK(BM_ParcelSectionsWithCheckPoints);

void BM_ParcelMove(benchmark::State& state) {
    jex::Parcel p(7);
    for (int i = 0; i < 16; ++i)
        p.writeAny(i);
    for (auto _ : state) {
        jex::Parcel moved(std::move(p));
        p = std::move(moved);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_ParcelMove);

} // namespace
