// 100,000 log lines of the runtime and the IDE written by a worker actor's script on a thread of
// its own while the GUI thread runs its event loop, once with a shown error view listing them
// and once without (the peer). Both runs have a sink that takes the same categories and throws
// the lines away, as the runtime's log file would, so the lines are formatted in both.
// Measured: the time until the last line is written (peer) or shown or counted as dropped
// (view); the worker's lines per second while its script runs; the GUI thread's frame times
// (one pass of its event loop); the rows shown and the lines the view dropped.

#include "../bench_actor.h"
#include "../widgets_bench_main.h"

#include <jex_ide/widgets/qjex_error_view.h>

#include <jexrt/runtime/engine.h>
#include <jexrt/vm/stack_frame.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

using jex::Log;
using jex::LogLevel;
using jex::LogType;
using jex::objects::ide::QJEXErrorView;

constexpr int kLines = 100000;

class DiscardingSink : public jex::ILogger {
public:
    bool isWritable(LogLevel, LogType type) const override { return type == LogType::Runtime || type == LogType::Ide; }
    void write(std::chrono::steady_clock::time_point, LogLevel, LogType, const QString& text,
               const std::vector<void*>*) override {
        mChars += text.size();
    }
    void flush() override {}
    bool canOutputCriticalLog() const override { return false; }

private:
    std::size_t mChars = 0;
};

// Half the lines are the IDE's coded errors, half the runtime's located warnings.
const char kWorkerScript[] =
    "using function JEX::Common::Core::Functions._engine_log;\n"
    "for (var i = 0; i < 50000; i++) {\n"
    "    _engine_log(\"e\", \"Ide\", \"JEX::IDE-1:\", i, \" the line \", i, \" failed\");\n"
    "    _engine_log(\"w\", \"Runtime\", \"main - file:///p/main.jex [\", i, \", 5] - value is null\");\n"
    "}\n";

// A console actor with the core library, booted, run and ended on the calling thread; the
// seconds its script ran. False when the script failed.
bool runWorkerActor(jex::AppContext& app, double& seconds) {
    using namespace jex;
    bench::BenchActor actor(app, AppContext::mainLooper(), true, {string_t(u"jex_core")},
                            ContextMode::Console, AppInfo::maxApiVersion());
    const ActorContextScope scope = actor.context().enter();
    actor.context().setup();
    Engine& engine = actor.context().engine();
    bool ran = true;
    try {
        const std::shared_ptr<vm::Executable> unit =
            engine.compile(binary_t(QByteArray(kWorkerScript)), QUrl(QStringLiteral("file:///bench/worker.jex")),
                           string_t(u"UTF-8"), string_t(), CompileOption::None);
        vm::StackFrame frame(actor.context(), vm::StackFrame::Mode::Login, unit,
                             compiler::jex5::code_section_id_t(0), Reference::Local<IJEXObject>(), namespace_t());
        QElapsedTimer clock;
        clock.start();
        engine.execute(frame);
        seconds = double(clock.nsecsElapsed()) / 1e9;
        ran = !engine.isAborted();
    } catch (const jex_exception& e) {
        std::fprintf(stderr, "error_view_bench: %s\n", e.what());
        ran = false;
    }
    actor.context().dispose();
    return ran;
}

void logFlood(benchmark::State& state, bool withView) {
    Log::setLogLevel(LogType::Runtime, LogLevel::Verbose);
    Log::setLogLevel(LogType::Ide, LogLevel::Verbose);
    // The application context for the worker actor; the world's own actor stays idle on the
    // GUI thread.
    jex::bench::BenchWorld world(true);
    DiscardingSink sink;
    Log::addLogger(&sink);
    std::vector<double> frames;
    double workerSeconds = 0;
    std::uint64_t shown = 0;
    std::uint64_t dropped = 0;
    for (auto _ : state) {
        std::unique_ptr<QJEXErrorView> view;
        if (withView) {
            view = std::make_unique<QJEXErrorView>();
            view->resize(1000, 300);
            view->show();
            QCoreApplication::processEvents();
        }
        frames.clear();
        std::atomic<bool> done{false};
        QElapsedTimer clock;
        clock.start();
        bool ran = false;
        std::thread worker([&] {
            ran = runWorkerActor(*world.app, workerSeconds);
            done = true;
        });
        const QDeadlineTimer deadline(120000);
        const auto finished = [&] {
            if (!done)
                return false;
            return !view || std::uint64_t(view->tree().topLevelItemCount()) + view->droppedCount() >= kLines;
        };
        while (!finished() && !deadline.hasExpired()) {
            QElapsedTimer frame;
            frame.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            frames.push_back(double(frame.nsecsElapsed()) / 1e6);
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        worker.join();
        if (!ran)
            state.SkipWithError("the worker's script failed");
        if (view) {
            shown = std::uint64_t(view->tree().topLevelItemCount());
            dropped = view->droppedCount();
        }
    }
    Log::removeLogger(&sink);
    std::sort(frames.begin(), frames.end());
    const auto at = [&](double q) { return frames.empty() ? 0.0 : frames[std::size_t(q * double(frames.size() - 1))]; };
    state.counters["lines_per_s"] = workerSeconds > 0 ? kLines / workerSeconds : 0;
    state.counters["frame_p50_ms"] = at(0.5);
    state.counters["frame_p99_ms"] = at(0.99);
    state.counters["frame_max_ms"] = at(1.0);
    state.counters["shown"] = double(shown);
    state.counters["dropped"] = double(dropped);
}

void ErrorViewLogFlood(benchmark::State& state) { logFlood(state, true); }
void LogFloodWithoutErrorView(benchmark::State& state) { logFlood(state, false); }

BENCHMARK(ErrorViewLogFlood)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LogFloodWithoutErrorView)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(ErrorViewLogFlood, LogFloodWithoutErrorView);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
