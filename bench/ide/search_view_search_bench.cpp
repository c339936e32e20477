// A search of the IDE's search view over a project of 2,000 files (20 folders of 100 script
// files of about 4 KB, every fourth file holding the word once), as a person starts it with the
// Search button, beside `grep -rn` of the same word over the same folder (the peer). The view
// lists every file as the project view does, with a resource id, and asks the scripts for each
// file's text before reading it from disk; its search is case-sensitive like grep's. Measured:
// the wall time of one search, and the matches each found.

#include "../bench_actor.h"
#include "../widgets_bench_main.h"

#include <jex_ide/objects/search_view_object.h>

#include <jexrt/runtime/engine.h>
#include <jexrt/vm/stack_frame.h>
#include <jexrt/widgets/base_widget.h>

#include <jex/types/exception.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {

using jex::objects::ide::QJEXSearchView;
using jex::objects::ide::SearchViewObject;

constexpr int kFolders = 20;
constexpr int kFilesPerFolder = 100;

// The project folder, made once for both runs.
const QTemporaryDir& project() {
    static const QTemporaryDir dir;
    static const bool made = [] {
        QByteArray filler;
        for (int line = 0; filler.size() < 4000; ++line)
            filler += "    var value" + QByteArray::number(line) + " = compute(alpha, beta) + 1;\n";
        for (int folder = 0; folder < kFolders; ++folder) {
            const QString path = dir.filePath(QStringLiteral("src%1").arg(folder));
            QDir().mkpath(path);
            for (int file = 0; file < kFilesPerFolder; ++file) {
                QFile out(QStringLiteral("%1/f%2.jex").arg(path).arg(file));
                if (!out.open(QIODevice::WriteOnly))
                    std::fprintf(stderr, "search_view_search_bench: can not write %s\n", qPrintable(out.fileName()));
                out.write(filler.left(2000));
                if (file % 4 == 0)
                    out.write("    findTheNeedle(value);\n");
                out.write(filler.mid(2000));
            }
        }
        return true;
    }();
    (void)made;
    return dir;
}

// The view "sv" with every file of the project listed under a resource id.
std::string searchViewScript() {
    const std::string root = project().path().toStdString();
    std::string script = "JEX::IDE::SearchView sv { x = 0; y = 0; width = 800; height = 600; }\n"
                         "var lists = new Map(); var listed = new Map();\n";
    for (int folder = 0; folder < kFolders; ++folder)
        for (int file = 0; file < kFilesPerFolder; ++file)
            script += "listed[\"" + root + "/src" + std::to_string(folder) + "/f" + std::to_string(file) +
                      ".jex\"] = \"id-" + std::to_string(folder) + "-" + std::to_string(file) + "\";\n";
    return script + "lists[\"" + root + "/p.qdp\"] = listed; sv.updateFileList(lists);\n";
}

bool runScript(jex::ActorContext& context, const std::string& source) {
    using namespace jex;
    Engine& engine = context.engine();
    try {
        const std::shared_ptr<vm::Executable> unit =
            engine.compile(binary_t(QByteArray::fromStdString(source)), QUrl(QStringLiteral("file:///bench/sv.jex")),
                           string_t(u"UTF-8"), string_t(), CompileOption::None);
        vm::StackFrame frame(context, vm::StackFrame::Mode::Login, unit, compiler::jex5::code_section_id_t(0),
                             Reference::Local<IJEXObject>(), namespace_t());
        engine.execute(frame);
        return !engine.isAborted();
    } catch (const jex_exception& e) {
        std::fprintf(stderr, "search_view_search_bench: %s\n", e.what());
        return false;
    }
}

void SearchViewProjectSearch(benchmark::State& state) {
    project();
    jex::BaseWidget base;
    jex::bench::BenchWorld world(true, {jex::string_t(u"jex_core"), jex::string_t(u"jex_ui"), jex::string_t(u"jex_ide")},
                                 &base, true);
    if (!runScript(world.context(), searchViewScript())) {
        state.SkipWithError("the search view's script failed");
        return;
    }
    const jex::Reference::Local<jex::IJEXObject> found =
        world.context().rootObject()->getChild(jex::symbol_t(jex::string_t(u"sv")));
    auto* object = dynamic_cast<SearchViewObject*>(found.get());
    QJEXSearchView* view = object ? object->view() : nullptr;
    if (!view) {
        state.SkipWithError("no search view");
        return;
    }
    view->fileTypeBox()->setCurrentIndex(4);
    view->caseSensitiveBox()->setChecked(true);
    view->searchTextBox()->setText(QStringLiteral("findTheNeedle"));
    int matches = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        view->searchButton()->click();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        matches = object->count().q_str().toInt();
    }
    state.counters["matches"] = matches;
}

void GrepProjectSearch(benchmark::State& state) {
    project();
    int matches = 0;
    for (auto _ : state) {
        QProcess grep;
        QElapsedTimer clock;
        clock.start();
        grep.start(QStringLiteral("grep"), {QStringLiteral("-rn"), QStringLiteral("findTheNeedle"), project().path()});
        const bool done = grep.waitForFinished(60000);
        const QByteArray out = grep.readAllStandardOutput();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!done) {
            grep.kill();
            grep.waitForFinished(5000);
            state.SkipWithError("grep did not finish");
            return;
        }
        matches = out.count('\n');
    }
    state.counters["matches"] = matches;
}

BENCHMARK(SearchViewProjectSearch)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GrepProjectSearch)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(SearchViewProjectSearch, GrepProjectSearch);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
