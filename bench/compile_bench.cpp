#include <jexc/common/source_holder.h>
#include <jexc/jex5/asm/context.h>
#include <jexc/jex5/asm/optimize.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/decl.h>
#include <jexc/jex5/lexer.h>
#include <jexc/jex5/parser.h>

#include "resident_memory.h"
#include "script_generator.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <memory>

using namespace jex::compiler;
using jex::bench::generatedScript;
using jex::bench::gridFormScript;

namespace {

using clock_type = std::chrono::steady_clock;

double secondsSince(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

} // namespace

// The whole compilation of a source as the runtime does it: parse and fold, generate,
// optimise at the full level, build the bytecode. The timed loop is exactly that; releasing
// the tree, the context and the unit is left out. The phase shares come from a second,
// untimed code generation over the same tree, split at the optimiser:
// build = compile - generate - optimise.
static void compileScript(benchmark::State& state, const QString& text) {
    const std::int64_t lines = text.count(u'\n');
    double parseTime = 0, compileTime = 0, generateTime = 0, optimizeTime = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto source = std::make_unique<common::SourceHolder>(QUrl(QStringLiteral("file:///bench.jex")),
                                                             jex::string_t(text));
        state.ResumeTiming();

        auto start = clock_type::now();
        auto lexer = std::make_unique<jex5::Lexer>(*source);
        auto context = std::make_unique<jex5::ast::Context>(*lexer, false, false);
        auto parser = std::make_unique<jex5::Parser>(*context, jex5::ParserOption::None);
        if (!parser->parse()) {
            state.SkipWithError("the script did not parse");
            break;
        }
        parseTime += secondsSince(start);

        start = clock_type::now();
        auto asmCtx = std::make_unique<jex5::assemble::Context>(*context, jex5::assemble::AssembleMode::Normal);
        asmCtx->setOptimizeLevel(jex5::assemble::OptimizeLevel::Full);
        jex5::bytecode_ptr_t unit = asmCtx->compile();
        benchmark::DoNotOptimize(unit.get());
        compileTime += secondsSince(start);

        state.PauseTiming();
        unit.reset();
        asmCtx.reset();
        {
            jex5::assemble::Context split(*context, jex5::assemble::AssembleMode::Normal);
            split.setOptimizeLevel(jex5::assemble::OptimizeLevel::Full);
            start = clock_type::now();
            context->rootNode()->assemble(split);
            generateTime += secondsSince(start);
            start = clock_type::now();
            jex5::assemble::optimize(split);
            optimizeTime += secondsSince(start);
        }
        parser.reset();
        context.reset();
        lexer.reset();
        source.reset();
        state.ResumeTiming();
    }
    const double total = parseTime + compileTime;
    if (total > 0) {
        const double buildTime = compileTime - generateTime - optimizeTime;
        state.counters["parse_share"] = parseTime / total;
        state.counters["generate_share"] = generateTime / total;
        state.counters["optimize_share"] = optimizeTime / total;
        state.counters["build_share"] = (buildTime > 0 ? buildTime : 0) / total;
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}

static void BM_CompileScript(benchmark::State& state) {
    compileScript(state, generatedScript());
}
BENCHMARK(BM_CompileScript)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Many short declarations and member assignments (the grid Form of the UI benchmarks).
static void BM_CompileGridForm(benchmark::State& state) {
    compileScript(state, gridFormScript());
}
BENCHMARK(BM_CompileGridForm)->Unit(benchmark::kMillisecond);

// The memory a compilation takes at its peak, per byte of source (UTF-16 units of the
// generated script, one byte each in a file): from the source text, through parsing, the
// tree and code generation, to the finished unit.
static void BM_CompileMemoryPerSourceByte(benchmark::State& state) {
    QString text;
    for (int i = 0; i < state.range(0); ++i)  // copies in namespaces of their own
        text += QString(generatedScript()).replace(QStringLiteral("app::"), QStringLiteral("app%1::").arg(i));
    double perByte = 0;
    for (auto _ : state) {
        auto source = std::make_unique<common::SourceHolder>(QUrl(QStringLiteral("file:///bench.jex")),
                                                             jex::string_t(text));
        const jex::bench::ResidentMemory before = jex::bench::readResidentMemory();
        jex::bench::resetPeakResidentMemory();
        {
            jex5::Lexer lexer(*source);
            jex5::ast::Context context(lexer, false, false);
            jex5::Parser parser(context, jex5::ParserOption::None);
            if (!parser.parse()) {
                state.SkipWithError("the script did not parse");
                break;
            }
            jex5::assemble::Context assembler(context, jex5::assemble::AssembleMode::Normal);
            assembler.setOptimizeLevel(jex5::assemble::OptimizeLevel::Full);
            jex5::bytecode_ptr_t unit = assembler.compile();
            benchmark::DoNotOptimize(unit.get());
        }
        const jex::bench::ResidentMemory after = jex::bench::readResidentMemory();
        perByte = double(after.peakKb - before.rssKb) * 1024.0 / double(text.size());
    }
    state.counters["source_MB"] = double(text.size()) / (1 << 20);
    state.counters["peak_bytes_per_source_byte"] = perByte;
}
BENCHMARK(BM_CompileMemoryPerSourceByte)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);
