// Opening a project of many form entries in the IDE's project view, as the IDE saved it: the
// .qdp lists N forms and its .qdp.user the design settings of each. Measured: the time from
// the open until the tree is drawn once, the peak of the resident set above what it was
// before, and the heap the open project holds, per entry.

#include "../bench_actor.h"
#include "../resident_memory.h"
#include "../widgets_bench_main.h"

#include <jex_ide/widgets/qjex_project_tree_widget.h>
#include <jex_ide/widgets/qjex_project_view.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using jex::objects::ide::QJEXProjectView;

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// The project "big" of `entries` forms, written as the IDE writes it.
bool writeProject(const QString& path, int entries) {
    QByteArray forms;
    QByteArray settings;
    for (int i = 0; i < entries; ++i) {
        const QByteArray form = "forms/F" + QByteArray::number(i) + ".jex";
        forms += "<form path=\"" + form + "\" name=\"F" + QByteArray::number(i) + "\"/>\n";
        settings += "<form path=\"" + form +
                    "\">\n<grid show=\"1\" snap=\"1\" size=\"8,8\" snapObject=\"0\" />\n<design lock=\"0\" />\n"
                    "<breakpoints>\n</breakpoints>\n<bookmarks>\n</bookmarks>\n</form>\n";
    }
    return writeFile(path, "<quillon fileversion=\"06.00.00\"><project name=\"big\"><files><formfolder>" + forms +
                               "</formfolder></files></project></quillon>\n") &&
           writeFile(path + QStringLiteral(".user"), "<quillon fileversion=\"06.00.00\"><project startup=\"0\"><files>" +
                                                         settings + "</files></project></quillon>\n");
}

void ProjectViewOpen(benchmark::State& state) {
    const int entries = int(state.range(0));
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.qdp"));
    if (!writeProject(path, entries)) {
        state.SkipWithError("the project could not be written");
        return;
    }
    jex::bench::BenchWorld world;
    double peakMb = 0;
    double heapKbPerEntry = 0;
    int rows = 0;
    for (auto _ : state) {
        QJEXProjectView view(*world.app);
        view.resize(420, 560);
        view.show();
        QCoreApplication::processEvents();
        jex::bench::resetPeakResidentMemory();
        const jex::bench::ResidentMemory before = jex::bench::readResidentMemory();
        const double heapBefore = jex::bench::heapBytesInUse();
        QElapsedTimer clock;
        clock.start();
        view.openProject(path);
        view.repaint();
        QCoreApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        const jex::bench::ResidentMemory after = jex::bench::readResidentMemory();
        peakMb = double(after.peakKb - before.rssKb) / 1024;
        heapKbPerEntry = (jex::bench::heapBytesInUse() - heapBefore) / 1024 / entries;
        const auto* tree = view.categoryTree();
        rows = tree->topLevelItemCount() ? tree->topLevelItem(0)->child(0)->childCount() : 0;
    }
    state.counters["peak_MB"] = peakMb;
    state.counters["heap_KB_per_entry"] = heapKbPerEntry;
    state.counters["forms"] = rows;
}

BENCHMARK(ProjectViewOpen)->Arg(5000)->Arg(20000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
