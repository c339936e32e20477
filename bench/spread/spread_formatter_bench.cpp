// A cell's number format: SpreadFormatter::format of one million numbers under "#,##0.00",
// the code parsed once as a cell style keeps it, beside QLocale::toString of the same numbers
// with two decimals and group separators.

#include "../bench_actor.h"

#include <jex_ui_spread/extras/spread_formatter.h>

#include <benchmark/benchmark.h>

#include <QLocale>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace {

using namespace jex;
using objects::spread::SpreadFormatter;

constexpr std::size_t kCount = 1000000;

// Amounts of all sizes from -10^7 to 10^7, with up to four decimals, the same on every run.
const std::vector<double>& numbers() {
    static const std::vector<double> values = [] {
        std::mt19937_64 random(20261228);
        std::uniform_real_distribution<double> magnitude(-2, 7);
        std::vector<double> v(kCount);
        for (double& x : v) {
            const double sign = random() % 2 ? -1 : 1;
            x = sign * std::round(std::pow(10.0, magnitude(random)) * 10000) / 10000;
        }
        return v;
    }();
    return values;
}

// Kept to the end of the process, as the other benchmarks keep theirs: the actor's context
// goes with the process.
bench::BenchWorld& world() {
    static bench::BenchWorld* w = new bench::BenchWorld();
    return *w;
}

void BM_SpreadFormatterFormat(benchmark::State& state) {
    const ActorContext& context = world().context();
    const std::vector<double>& values = numbers();
    const SpreadFormatter formatter(string_t(u"#,##0.00"));
    std::size_t characters = 0;
    for (auto _ : state) {
        for (const double x : values) {
            const string_t text = formatter.format(Primitive::Number(x), context);
            characters += text.size();
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * kCount));
    state.counters["chars"] = double(characters) / double(state.iterations());
}
BENCHMARK(BM_SpreadFormatterFormat)->Unit(benchmark::kMillisecond);

void BM_QLocaleToString(benchmark::State& state) {
    const std::vector<double>& values = numbers();
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    std::size_t characters = 0;
    for (auto _ : state) {
        for (const double x : values) {
            const QString text = locale.toString(x, 'f', 2);
            characters += std::size_t(text.size());
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * kCount));
    state.counters["chars"] = double(characters) / double(state.iterations());
}
BENCHMARK(BM_QLocaleToString)->Unit(benchmark::kMillisecond);

} // namespace
