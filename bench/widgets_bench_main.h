#pragma once

// The main of a benchmark program that runs widgets: the widget application first (off screen
// unless QT_QPA_PLATFORM says otherwise), then the benchmarks, each pair's ratios after them.

#include "peer_ratios.h"

#include <benchmark/benchmark.h>

#include <QApplication>

inline int runWidgetBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const bool anotherFormat = jex::bench::asksForAnotherFormat(argc, argv);
    benchmark::Initialize(&argc, argv);
    jex::bench::runBenchmarksWithPeerRatios(anotherFormat);
    benchmark::Shutdown();
    return 0;
}
