#pragma once

// Each benchmark beside its plain-Qt peer, in one run of the program: a program names its
// pairs (JEX_BENCH_PEER), and after the run a reporter prints, for every pair whose two halves
// ran, the ratio of their processor time per iteration and of every counter both report
// (memory, frame rates). A ratio above 1 means this system's figure is the larger.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace jex::bench {

struct PeerPair {
    std::string own;
    std::string peer;
};

inline std::vector<PeerPair>& peerPairs() {
    static std::vector<PeerPair> pairs;
    return pairs;
}

struct PeerRegistration {
    PeerRegistration(const char* own, const char* peer) { peerPairs().push_back({own, peer}); }
};

// Names a benchmark function and the one of a plain-Qt peer (a benchmark may have several).
#define JEX_BENCH_PEER(own, peer)                                                                \
    static const ::jex::bench::PeerRegistration own##_##peer##_registration(#own, #peer)

// The console's report, then the ratios of the pairs that ran.
class PeerRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                mRuns[run.run_name.function_name] = run;
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const PeerPair& pair : peerPairs()) {
            const auto own = mRuns.find(pair.own);
            const auto peer = mRuns.find(pair.peer);
            if (own == mRuns.end() || peer == mRuns.end())
                continue;
            if (!header) {
                std::printf("\nRatios to the plain-Qt peer (this system / peer):\n");
                header = true;
            }
            std::printf("%s / %s: cpu %.2fx", pair.own.c_str(), pair.peer.c_str(),
                        ratio(own->second.GetAdjustedCPUTime(), peer->second.GetAdjustedCPUTime()));
            for (const auto& [name, counter] : own->second.counters) {
                const auto other = peer->second.counters.find(name);
                if (other != peer->second.counters.end())
                    std::printf(", %s %.2fx", name.c_str(), ratio(counter.value, other->second.value));
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }

private:
    static double ratio(double own, double peer) { return peer != 0 ? own / peer : 0.0; }

    std::map<std::string, Run> mRuns;
};

// Whether the command line asks for a report other than the console's (`--benchmark_format=json`
// for the script runners that read it): looked at before the library takes its flags away.
inline bool asksForAnotherFormat(int argc, char** argv) {
    const std::string flag = "--benchmark_format=";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.compare(0, flag.size(), flag) == 0 && argument.substr(flag.size()) != "console")
            return true;
    }
    return false;
}

// Runs the benchmarks the command line selects, reporting the pairs' ratios after them on the
// console; another format asked for is the library's own report, untouched.
inline void runBenchmarksWithPeerRatios(bool anotherFormat) {
    if (anotherFormat) {
        benchmark::RunSpecifiedBenchmarks();
        return;
    }
    PeerRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

} // namespace jex::bench
