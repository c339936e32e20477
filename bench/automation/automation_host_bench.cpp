// One "#INVOKE" round trip over the automation host's pipes, written and read as the Windows
// library's external objects do it: against vantor4, and against a Python peer that answers the
// same frames. Run as: jexautomationbench --benchmark_filter=Invoke

#include "message_queue.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QUuid>

#include <memory>

namespace {

using jex::objects::windows::MessageQueue;
using jex::objects::windows::FrameWriter;

// A host started with the queue name, and the library's two ends of its pipes.
struct Host {
    explicit Host(const QString& program, const QStringList& leading = {}) {
        const QString queue = QStringLiteral("Norvane") + QUuid::createUuid().toString(QUuid::WithBraces);
        reads = std::make_unique<MessageQueue>(queue + QStringLiteral(" Read"), 10000);
        writes = std::make_unique<MessageQueue>(queue + QStringLiteral(" Write"), 10000);
        process.start(program, leading + QStringList{QStringLiteral("/queueName:") + queue});
        process.waitForStarted(10000);
    }
    ~Host() {
        FrameWriter quit;
        quit.writeString(jex::string_t(u"#QUIT"));
        writes->send(quit.bytes());
        reads->readInt();
        reads->readString();
        process.waitForFinished(5000);
    }
    std::unique_ptr<MessageQueue> reads;
    std::unique_ptr<MessageQueue> writes;
    QProcess process;
};

void invokeRoundTrips(benchmark::State& state, Host& host) {
    // The Python peer answers on objects it never made; vantor4 needs one of its own.
    FrameWriter create;
    create.writeString(jex::string_t(u"#CREATE"));
    create.writeString(jex::string_t(u"Calc"));
    create.writeString(jex::string_t());
    create.writeInt(-1);
    std::int32_t id = 1;
    if (host.process.program().endsWith(QStringLiteral("vantor4"))) {
        host.writes->send(create.bytes());
        host.reads->readInt();
        id = host.reads->readInt();
        host.reads->readInt();
    }
    FrameWriter invoke;
    invoke.writeString(jex::string_t(u"#INVOKE"));
    invoke.writeInt(id);
    invoke.writeString(jex::string_t(u"echo"));
    invoke.writeInt(1);
    invoke.writeInt(0);
    invoke.writeInt(42);
    for (auto _ : state) {
        host.writes->send(invoke.bytes());
        host.reads->readInt();
        host.reads->readInt();
        benchmark::DoNotOptimize(host.reads->readInt());
        host.reads->readInt();
    }
}

void BM_InvokeVantor4(benchmark::State& state) {
    Host host(QCoreApplication::applicationDirPath() + QStringLiteral("/vantor4"));
    invokeRoundTrips(state, host);
}
BENCHMARK(BM_InvokeVantor4)->Iterations(10000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_InvokePythonPeer(benchmark::State& state) {
    Host host(QStringLiteral("/usr/bin/python3"), {QStringLiteral(JEX_AUTOMATION_ECHO_PEER)});
    invokeRoundTrips(state, host);
}
BENCHMARK(BM_InvokePythonPeer)->Iterations(10000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
