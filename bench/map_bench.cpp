// Map of the core library through the operations other class libraries use: one million
// inserts of new keys into a fresh map, and one million lookups of present keys. The key texts
// are made once, outside the timing.

#include "core_class_world.h"

#include <jex_core/objects/map_object.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/variant.h>

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace {

using namespace jex;
using objects::core::MapObject;

constexpr std::int64_t kEntries = 1'000'000;

using World = bench::CoreClassWorld<objects::core::Object, MapObject>;

const std::vector<string_t>& keys() {
    static const std::vector<string_t> made = [] {
        std::vector<string_t> texts;
        texts.reserve(kEntries);
        for (std::int64_t i = 0; i < kEntries; ++i)
            texts.push_back(string_t(QStringLiteral("key") + QString::number(i)));
        return texts;
    }();
    return made;
}

void BM_MapInsert(benchmark::State& state) {
    World& w = World::get();
    const std::vector<string_t>& texts = keys();
    for (auto _ : state) {
        state.PauseTiming();
        Reference::Local<MapObject> map = w.make<MapObject>();
        state.ResumeTiming();
        for (std::int64_t i = 0; i < kEntries; ++i)
            map->setMapElement(texts[static_cast<std::size_t>(i)], Variant(Primitive::Integer(i)));
        state.PauseTiming();
        // The filled map goes before the next round rather than piling up.
        map.reset();
        w.context().referenceManager().fullGC(false);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_MapInsert)->Unit(benchmark::kMillisecond);

void BM_MapLookup(benchmark::State& state) {
    World& w = World::get();
    const std::vector<string_t>& texts = keys();
    const Reference::Local<MapObject> map = w.make<MapObject>();
    for (std::int64_t i = 0; i < kEntries; ++i)
        map->setMapElement(texts[static_cast<std::size_t>(i)], Variant(Primitive::Integer(i)));
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const string_t& key : texts)
            sum += map->getMapElement(key).toInteger();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_MapLookup)->Unit(benchmark::kMillisecond);

} // namespace
