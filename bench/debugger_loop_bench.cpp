// What debugging costs a running script: a loop of 10^7 statements run plain, with the
// debugger attached (every statement a breakable point that asks the debug interface), and
// with 50 breakpoints set in the script's resource on lines that never run.

#include "bench_actor.h"

#include "../lib/jexrt/tests/debug_receiver_support.h"

#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/vm/executable.h>
#include <jexrt/vm/stack_frame.h>

#include <benchmark/benchmark.h>

#include <QUrl>

namespace {

using namespace jex;
using World = jex::bench::BenchWorld;

const QUrl& scriptUrl() {
    static const QUrl url(QStringLiteral("file:///bench/debugged_loop.jex"));
    return url;
}

// Lines 1 to 50: a function that is never called, where the breakpoints go.
QString loopScript() {
    QString text = QStringLiteral("function never() {\n");
    for (int i = 0; i < 49; ++i)
        text += QStringLiteral("    print(%1);\n").arg(i);
    text += QStringLiteral("}\nvar s = 0;\nfor (var i = 0; i < 10000000; i++)\n    s = s + 1;\n");
    return text;
}

// Actors with a shell and the core class library, whose root object the script runs on.
World& world() {
    static World* instance = new World(true, {string_t(u"jex_core")}, nullptr, true);
    return *instance;
}

bench::BenchActor& debuggedActor() {
    static bench::BenchActor* actor = [] {
        World& w = world();
        // A logged-in IDE, which is sent the two reports of each run.
        static test::RecordingDebugReceiver ide;
        w.app->setDebugReceiver(&ide);
        auto* made = new bench::BenchActor(*w.app, AppContext::mainLooper(), true, {string_t(u"jex_core")},
                                           ContextMode::Console, AppInfo::maxApiVersion(),
                                           ContextOptions::DebuggingEnabled);
        const ActorContextScope scope = made->context().enter();
        made->context().setup();
        return made;
    }();
    return *actor;
}

void runLoop(benchmark::State& state, ActorContext& context) {
    const ActorContextScope scope = context.enter();
    Engine& engine = context.engine();
    const std::shared_ptr<vm::Executable> unit = engine.compile(binary_t(loopScript().toUtf8()), scriptUrl(),
                                                                string_t(u"UTF-8"), string_t(), CompileOption::None);
    for (auto _ : state) {
        vm::StackFrame frame(context, vm::StackFrame::Mode::Login, unit, compiler::jex5::code_section_id_t(0),
                             Reference::Local<IJEXObject>(), namespace_t());
        engine.execute(frame);
    }
    state.counters["ns_per_statement"] =
        benchmark::Counter(double(state.iterations()) * 1e7, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DebuggerLoopPlain(benchmark::State& state) {
    runLoop(state, world().context());
}
BENCHMARK(BM_DebuggerLoopPlain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DebuggerLoopAttached(benchmark::State& state) {
    DebugInterface& debug = debuggedActor().context().debugInterface();
    debug.clearBreakPoints(string_t());
    runLoop(state, debuggedActor().context());
}
BENCHMARK(BM_DebuggerLoopAttached)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DebuggerLoopUnhitBreakPoints(benchmark::State& state) {
    DebugInterface& debug = debuggedActor().context().debugInterface();
    debug.clearBreakPoints(string_t());
    for (int line = 1; line <= 50; ++line)
        debug.addBreakPoint(string_t(scriptUrl().toString()), line);
    runLoop(state, debuggedActor().context());
    debug.clearBreakPoints(string_t());
}
BENCHMARK(BM_DebuggerLoopUnhitBreakPoints)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
