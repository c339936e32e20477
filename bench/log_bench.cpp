#include <jex/logging/log.h>

#include <benchmark/benchmark.h>

using jex::Log;
using jex::LogLevel;
using jex::LogType;

namespace {

// The cost that every disabled diagnostic pays: a message below its category's level.
// It must stay lock-free, so threads that log heavily do not contend.
void BM_LogFilteredOutWriter(benchmark::State& state) {
    if (state.thread_index() == 0) {
        Log::setLogLevel(LogLevel::Warning);
        Log::setLogLevel(LogType::Runtime, LogLevel::Error);
    }
    int value = 0;
    for (auto _ : state) {
        Log::d(LogType::Compiler, [&value](QTextStream& s) { s << "value " << value; });
        ++value;
    }
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_LogFilteredOutWriter)->ThreadRange(1, 8)->UseRealTime();

void BM_LogFilteredOutText(benchmark::State& state) {
    if (state.thread_index() == 0)
        Log::setLogLevel(LogLevel::Warning);
    for (auto _ : state)
        Log::i(LogType::Runtime, u"a message nobody reads");
}
BENCHMARK(BM_LogFilteredOutText)->ThreadRange(1, 8)->UseRealTime();

void BM_LogLevelLookup(benchmark::State& state) {
    if (state.thread_index() == 0) {
        Log::setLogLevel(LogLevel::Info);
        Log::setLogLevel(LogType::Ide, LogLevel::Debug);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Log::getLogLevel(LogType::Ide));
        benchmark::DoNotOptimize(Log::getLogLevel(LogType::Event));
    }
}
BENCHMARK(BM_LogLevelLookup)->ThreadRange(1, 8)->UseRealTime();

} // namespace
