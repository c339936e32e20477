// Compiling one long flat chain, as the runtime compiles a script (parse, fold, generate,
// optimise at the full level, build): constants that fold into one value (1 + 1 + ...) and
// short-circuit operators (a && b || ...). The time grows with the chain's length.

#include <jexc/common/source_holder.h>
#include <jexc/jex5/asm/context.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/lexer.h>
#include <jexc/jex5/parser.h>

#include <benchmark/benchmark.h>

#include <QString>
#include <QUrl>

using namespace jex::compiler;

namespace {

void compileChain(benchmark::State& state, const QString& link, const QString& last) {
    const QString text = QStringLiteral("x = ") + link.repeated(int(state.range(0))) + last + QStringLiteral(";\n");
    for (auto _ : state) {
        common::SourceHolder source(QUrl(QStringLiteral("file:///bench.jex")), jex::string_t(text));
        jex5::Lexer lexer(source);
        jex5::ast::Context context(lexer, false, false);
        jex5::Parser parser(context, jex5::ParserOption::None);
        if (!parser.parse()) {
            state.SkipWithError("the chain did not parse");
            break;
        }
        jex5::assemble::Context assembler(context, jex5::assemble::AssembleMode::Normal);
        assembler.setOptimizeLevel(jex5::assemble::OptimizeLevel::Full);
        jex5::bytecode_ptr_t unit = assembler.compile();
        benchmark::DoNotOptimize(unit.get());
    }
    state.SetComplexityN(state.range(0));
}

void ConstantChain(benchmark::State& state) { compileChain(state, QStringLiteral("1+"), QStringLiteral("1")); }
BENCHMARK(ConstantChain)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void ShortCircuitChain(benchmark::State& state) { compileChain(state, QStringLiteral("a&&b||"), QStringLiteral("c")); }
BENCHMARK(ShortCircuitChain)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond);

} // namespace
