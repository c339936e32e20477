#include <jexc/common/source_holder.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/lexer.h>
#include <jexc/jex5/parser.h>

#include "script_generator.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QUrl>

#include <cstdint>

using namespace jex::compiler;
using jex::bench::generatedScript;
using jex::bench::gridFormScript;

// Parse and fold, as a compilation does before code generation.
static void parseAndFold(benchmark::State& state, const QString& text) {
    const std::int64_t lines = text.count(u'\n');
    for (auto _ : state) {
        state.PauseTiming();
        common::SourceHolder source(QUrl(QStringLiteral("file:///bench.jex")), jex::string_t(text));
        state.ResumeTiming();
        jex5::Lexer lexer(source);
        jex5::ast::Context context(lexer, false, false);
        jex5::Parser parser(context, jex5::ParserOption::None);
        if (!parser.parse())
            state.SkipWithError("the script did not parse");
        benchmark::DoNotOptimize(context.rootNode());
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}

static void BM_ParseAndFoldScript(benchmark::State& state) {
    parseAndFold(state, generatedScript());
}
BENCHMARK(BM_ParseAndFoldScript)->Unit(benchmark::kMillisecond);

// Many short declarations and member assignments (the grid Form of the UI benchmarks).
static void BM_ParseAndFoldGridForm(benchmark::State& state) {
    parseAndFold(state, gridFormScript());
}
BENCHMARK(BM_ParseAndFoldGridForm)->Unit(benchmark::kMillisecond);
