// 100,000 log lines of the runtime and the IDE written by a worker thread while the GUI thread
// runs its event loop, once with a shown error view listing them and once without (the peer).
// Both runs have a sink that takes the same categories and throws the lines away, as the
// runtime's log file would, so the lines are formatted in both. Measured: the time until the
// last line is written (peer) or shown or counted as dropped (view); the worker's lines per
// second; the GUI thread's frame times (one pass of its event loop); the rows shown and the
// lines the view dropped.

#include "../widgets_bench_main.h"

#include <jex_ide/widgets/qjex_error_view.h>

#include <jex/logging/log.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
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
void writeLines(int count) {
    for (int i = 0; i < count; ++i) {
        if (i % 2)
            Log::write(LogLevel::Error, LogType::Ide,
                       [i](QTextStream& s) { s << "JEX::IDE-1:" << i << " the line " << i << " failed"; }, nullptr,
                       false);
        else
            Log::write(LogLevel::Warning, LogType::Runtime,
                       [i](QTextStream& s) { s << "main - file:///p/main.jex [" << i << ", 5] - value is null"; },
                       nullptr, false);
    }
}

void logFlood(benchmark::State& state, bool withView) {
    Log::setLogLevel(LogType::Runtime, LogLevel::Verbose);
    Log::setLogLevel(LogType::Ide, LogLevel::Verbose);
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
        std::thread worker([&] {
            writeLines(kLines);
            workerSeconds = double(clock.nsecsElapsed()) / 1e9;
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
