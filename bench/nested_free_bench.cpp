// Freeing deeply nested arrays and maps of the core library, as `h = [h]` or `h = {a: h}` in
// a loop leaves them: each level holds the one made before it. The nesting is built outside
// the timing; the time is the full collection that frees the whole chain once its outermost
// level is let go.

#include "core_class_world.h"

#include <jex_core/objects/array_object.h>
#include <jex_core/objects/map_object.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/variant.h>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace jex;
using objects::core::ArrayObject;
using objects::core::MapObject;

using World = bench::CoreClassWorld<objects::core::Object, ArrayObject, MapObject>;

template <class T, class Nest>
void freeNested(benchmark::State& state, Nest nest) {
    World& w = World::get();
    ReferenceManager& manager = w.context().referenceManager();
    const std::int64_t depth = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        const std::uint64_t before = manager.getHandleCount();
        {
            Reference::Local<T> outer = w.make<T>();
            for (std::int64_t i = 1; i < depth; ++i) {
                Reference::Local<T> next = w.make<T>();
                nest(*next, Variant(std::move(outer)));
                outer = std::move(next);
            }
        }
        state.ResumeTiming();
        manager.fullGC(false);
        state.PauseTiming();
        if (manager.getHandleCount() != before) {
            state.SkipWithError("the nesting was not freed");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * depth);
}

void BM_FreeNestedArrays(benchmark::State& state) {
    freeNested<ArrayObject>(state, [](ArrayObject& a, Variant&& inner) { a.setArrayElement(0, std::move(inner)); });
}
BENCHMARK(BM_FreeNestedArrays)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FreeNestedMaps(benchmark::State& state) {
    const string_t key(QStringLiteral("a"));
    freeNested<MapObject>(state, [&](MapObject& m, Variant&& inner) { m.setMapElement(key, std::move(inner)); });
}
BENCHMARK(BM_FreeNestedMaps)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
