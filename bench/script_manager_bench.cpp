// The designer's script model on a generated form script of 20,000 lines with 2,000
// objects: the scope around 1,000 random caret positions, and rendering the text back.

#include <jexrt/runtime/script_manager.h>

#include <benchmark/benchmark.h>

#include <QUrl>

#include <random>
#include <vector>

namespace {

// 2,000 buttons of 9 lines each (four assignments and a two-line handler), in one form.
QString formScript() {
    QString text = QStringLiteral("Form form1 {\n\tx = 0;\n");
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("\tButton b%1 {\n\t\tx = %1;\n\t\ty = 2;\n\t\twidth = 30;\n\t\theight = 20;\n"
                               "\t\tfunction onTouch(e) {\n\t\t\tprint(e);\n\t\t}\n\t}\n")
                    .arg(i);
    return text + QStringLiteral("}\n");
}

jex::ScriptManager& model() {
    static jex::ScriptManager manager = [] {
        jex::ScriptManager m;
        m.parse(formScript(), QUrl());
        return m;
    }();
    return manager;
}

void ScriptModelScopeAtPosition(benchmark::State& state) {
    jex::ScriptManager& m = model();
    const std::int64_t length = m.toScript().size();
    std::mt19937 random(7);
    std::vector<std::int64_t> positions(1000);
    for (auto& p : positions)
        p = std::uniform_int_distribution<std::int64_t>(0, length - 1)(random);
    for (auto _ : state)
        for (const std::int64_t p : positions)
            benchmark::DoNotOptimize(m.findScopeAtPosition(p));
    state.SetItemsProcessed(state.iterations() * std::int64_t(positions.size()));
}
BENCHMARK(ScriptModelScopeAtPosition)->Unit(benchmark::kMillisecond);

void ScriptModelToScript(benchmark::State& state) {
    jex::ScriptManager& m = model();
    for (auto _ : state)
        benchmark::DoNotOptimize(m.toScript());
}
BENCHMARK(ScriptModelToScript)->Unit(benchmark::kMillisecond);

} // namespace
