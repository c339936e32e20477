// One keystroke in a 20,000-line script: the Scintilla code editor (script lexer, line-number
// margin resized to the line count, debounce timers, its own key handling) against a stock
// QsciScintilla with QScintilla's C++ lexer; and the editor's length in text-position units,
// which walks every line, against QScintilla's byte length.

#include "../widgets_bench_main.h"
#include "shown_editor.h"

#include <jexrt/widgets/code_editor/code_editor_factory.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <memory>

namespace {

using namespace jex;

constexpr int kLines = 20000;

QString script() {
    QString text;
    for (int i = 0; i < kLines / 4; ++i)
        text += QStringLiteral("# step %1\nfunction f%1(a, b) {\n    return new Form(a + %1, \"b\");\n}\n").arg(i);
    return text;
}

// Types one letter into the middle of the text and lets the widget repaint.
void type(QsciScintilla* edit) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(edit, &release);
    edit->viewport()->repaint();
}

void BM_KeystrokeCodeEditor(benchmark::State& state) {
    ShownEditor shown(script(), true, kLines / 2, 4);
    for (auto _ : state)
        type(shown.edit);
}
BENCHMARK(BM_KeystrokeCodeEditor)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeStockQScintilla(benchmark::State& state) {
    QsciScintilla edit;
    edit.resize(800, 600);
    edit.setUtf8(true);
    edit.setMarginLineNumbers(0, true);
    edit.setMarginWidth(0, QStringLiteral("9999999"));
    auto* lexer = new QsciLexerCPP(&edit);
    edit.setLexer(lexer);
    edit.setText(script());
    edit.show();
    edit.setCursorPosition(kLines / 2, 4);
    edit.ensureCursorVisible();
    for (auto _ : state)
        type(&edit);
}
BENCHMARK(BM_KeystrokeStockQScintilla)->Unit(benchmark::kMicrosecond);

void BM_LengthCodeEditor(benchmark::State& state) {
    QWidget window;
    ICodeEditor* editor = QCodeEditorFactory::createCodeEditor(constants::CodeEditorType::Scintilla, &window);
    editor->setPlainText(script());
    for (auto _ : state)
        benchmark::DoNotOptimize(editor->length());
}
BENCHMARK(BM_LengthCodeEditor)->Unit(benchmark::kMillisecond);

void BM_LengthStockQScintilla(benchmark::State& state) {
    QsciScintilla edit;
    edit.setUtf8(true);
    edit.setText(script());
    for (auto _ : state)
        benchmark::DoNotOptimize(edit.length());
}
BENCHMARK(BM_LengthStockQScintilla)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
