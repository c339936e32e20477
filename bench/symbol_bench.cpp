#include <jex/types/symbol.h>

#include <benchmark/benchmark.h>

using jex::string_t;
using jex::symbol_t;

namespace {

void BM_SymbolHashShort(benchmark::State& state) {
    const string_t text(u"ClassName");
    for (auto _ : state)
        benchmark::DoNotOptimize(symbol_t::calcHash(text));
}
BENCHMARK(BM_SymbolHashShort);

// Only the first 16 units are read, so a long text costs the same.
void BM_SymbolHashLong(benchmark::State& state) {
    const string_t text(std::u16string(4096, u'X'));
    for (auto _ : state)
        benchmark::DoNotOptimize(symbol_t::calcHash(text));
}
BENCHMARK(BM_SymbolHashLong);

void BM_SymbolEqualSharedRecord(benchmark::State& state) {
    const symbol_t a(string_t(u"PropertyName"));
    const symbol_t b = a;
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_SymbolEqualSharedRecord);

void BM_SymbolEqualNoCase(benchmark::State& state) {
    const symbol_t a(string_t(u"PropertyName"));
    const symbol_t b(string_t(u"propertyname"));
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_SymbolEqualNoCase);

void BM_SymbolUnequalHash(benchmark::State& state) {
    const symbol_t a(string_t(u"PropertyName"));
    const symbol_t b(string_t(u"PropertyNames"));
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_SymbolUnequalHash);

void BM_SymbolLiteralHit(benchmark::State& state) {
    static const char16_t text[] = u"LiteralName";
    for (auto _ : state)
        benchmark::DoNotOptimize(&symbol_t::fromStringLiteral(text, 11));
}
BENCHMARK(BM_SymbolLiteralHit);

} // namespace
