// Array.sort of the core library over 100k elements, called through the member accessor as a
// script call reaches it: numbers (sorted by their texts) and strings. Each round sorts the
// same shuffled values; refilling the array is not timed.

#include "core_class_world.h"

#include <jex_core/objects/array_object.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/variant.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace jex;
using objects::core::ArrayObject;

constexpr std::int64_t kElements = 100'000;

using World = bench::CoreClassWorld<objects::core::Object, ArrayObject>;

std::vector<Variant> numbers() {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    std::vector<Variant> values;
    for (std::int64_t i = 0; i < kElements; ++i)
        values.emplace_back(Primitive::Number(value(random)));
    return values;
}

std::vector<Variant> strings() {
    std::mt19937_64 random(42);
    std::uniform_int_distribution<int> length(4, 16);
    std::uniform_int_distribution<int> letter(u'A', u'z');
    std::vector<Variant> values;
    for (std::int64_t i = 0; i < kElements; ++i) {
        string_t text;
        for (int n = length(random); n > 0; --n)
            text += static_cast<char16_t>(letter(random));
        values.emplace_back(Primitive::String(std::move(text)));
    }
    return values;
}

void sortRounds(benchmark::State& state, const std::vector<Variant>& values) {
    World& w = World::get();
    const Reference::Local<ArrayObject> array = w.make<ArrayObject>();
    const Method::Accessor sort = array->method(symbol_t(u"sort"), -1);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::int64_t i = 0; i < kElements; ++i)
            array->setArrayElement(i, Variant(values[static_cast<std::size_t>(i)]));
        state.ResumeTiming();
        sort.invoke({}, false);
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}

void BM_ArraySortNumbers(benchmark::State& state) {
    static const std::vector<Variant> values = numbers();
    sortRounds(state, values);
}
BENCHMARK(BM_ArraySortNumbers)->Unit(benchmark::kMillisecond);

void BM_ArraySortStrings(benchmark::State& state) {
    static const std::vector<Variant> values = strings();
    sortRounds(state, values);
}
BENCHMARK(BM_ArraySortStrings)->Unit(benchmark::kMillisecond);

} // namespace
