// A script object array grown one element at a time through its prototype's insert, as a
// loop of "items.insert()" calls it: each call appends one element, so a round's time should
// grow with the elements it adds, not with their square. Emptying the array between rounds
// is not timed.

#include "core_class_world.h"

#include <jex_core/objects/object.h>

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/variant.h>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace jex;

using World = bench::CoreClassWorld<objects::core::Object>;

void BM_ObjectArrayInsertAtTheEnd(benchmark::State& state) {
    World& w = World::get();
    const Reference::Local<IJEXArrayHolder> items =
        w.classOf<objects::core::Object>().instantiationArray(0, symbol_t(), false);
    const Method::Accessor insert = items->method(symbol_t(u"insert"), -1);
    const Method::Accessor truncate = items->method(symbol_t(u"truncate"), -1);
    const std::int64_t count = state.range(0);
    for (auto _ : state) {
        for (std::int64_t i = 0; i < count; ++i)
            insert.invoke({}, false);
        state.PauseTiming();
        truncate.invoke({}, false);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ObjectArrayInsertAtTheEnd)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
