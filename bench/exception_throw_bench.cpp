// What an exception costs a script that throws and catches: each throw takes a digest of every
// frame on the stack with its variables (what the debugger, the error report and a dump show
// later). A loop of 10^5 throws from a function with a few small variables, as scripts that
// use exceptions for control flow run it; and throws with a 64 MiB binary in scope, with how
// far the resident peak rose.

#include "bench_actor.h"
#include "resident_memory.h"

#include <jexrt/runtime/engine.h>
#include <jexrt/vm/executable.h>
#include <jexrt/vm/stack_frame.h>

#include <benchmark/benchmark.h>

#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

using namespace jex;
using World = jex::bench::BenchWorld;

constexpr int kThrows = 100'000;

World& world() {
    static World* instance = new World(true, {string_t(u"jex_core")}, nullptr, true);
    return *instance;
}

std::shared_ptr<vm::Executable> compile(const QString& text) {
    return world().context().engine().compile(binary_t(text.toUtf8()), QUrl(QStringLiteral("file:///bench/throw.jex")),
                                              string_t(u"UTF-8"), string_t(), CompileOption::None);
}

std::unique_ptr<vm::StackFrame> frameOf(const std::shared_ptr<vm::Executable>& unit) {
    return std::make_unique<vm::StackFrame>(world().context(), vm::StackFrame::Mode::Login, unit,
                                            compiler::jex5::code_section_id_t(0), Reference::Local<IJEXObject>(),
                                            namespace_t());
}

void BM_ThrowCatchSmallValues(benchmark::State& state) {
    const ActorContextScope scope = world().context().enter();
    const auto unit = compile(QStringLiteral("function thrower(n) { var a = n; var t = \"text\"; var x = 2.5; throw n; }\n"
                                             "var caught = 0;\n"
                                             "for (var i = 0; i < %1; i++) { try { thrower(i); } catch (e) { caught++; } }\n"
                                             "return caught;\n")
                                  .arg(kThrows));
    for (auto _ : state) {
        const auto frame = frameOf(unit);
        world().context().engine().execute(*frame);
        if (frame->detachResult().toPrimitive().toInteger() != kThrows) {
            state.SkipWithError("not every throw was caught");
            break;
        }
    }
    state.counters["ns_per_throw"] =
        benchmark::Counter(double(state.iterations()) * kThrows, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThrowCatchSmallValues)->Unit(benchmark::kMillisecond);

// The script makes its 64 MiB binary, then throws and catches as often as the argument says:
// the figures of 0 throws are those of making the value.
void BM_ThrowCatchLargeBinaryInScope(benchmark::State& state) {
    const ActorContextScope scope = world().context().enter();
    const auto unit = compile(QStringLiteral("var b = new ByteArray(); b.value = \"0123456789abcdef\"; var big = b.value; b = null;\n"
                                             "for (var k = 0; k < 22; k++) big = big + big;\n"
                                             "function thrower() { throw 1; }\n"
                                             "var caught = 0;\n"
                                             "for (var i = 0; i < %1; i++) { try { thrower(); } catch (e) { caught++; } }\n"
                                             "return caught;\n")
                                  .arg(state.range(0)));
    double peakMib = 0;
    for (auto _ : state) {
        const auto frame = frameOf(unit);
        const bench::PeakGrowth growth;
        world().context().engine().execute(*frame);
        peakMib = std::max(peakMib, growth.mib());
        if (frame->detachResult().toPrimitive().toInteger() != state.range(0)) {
            state.SkipWithError("not every throw was caught");
            break;
        }
    }
    state.counters["peak_MiB"] = peakMib;
}
BENCHMARK(BM_ThrowCatchLargeBinaryInScope)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
