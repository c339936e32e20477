#include <jex/types/string.h>

#include <benchmark/benchmark.h>

using jex::string_t;

// Case-insensitive comparison of identifiers of typical length that differ only in case.
static void BM_StringCompareNocase(benchmark::State& state) {
    const string_t a(u"JEX::Common::UI::FormWindowTitle");
    const string_t b(u"jex::common::ui::formwindowtitle");
    for (auto _ : state) {
        benchmark::DoNotOptimize(string_t::compare_nocase(a, b));
    }
}
BENCHMARK(BM_StringCompareNocase);

static void BM_StringEqualsNocase(benchmark::State& state) {
    const string_t a(u"JEX::Common::UI::FormWindowTitle");
    const string_t b(u"jex::common::ui::formwindowtitle");
    for (auto _ : state) {
        benchmark::DoNotOptimize(string_t::equals_nocase(a, b));
    }
}
BENCHMARK(BM_StringEqualsNocase);
