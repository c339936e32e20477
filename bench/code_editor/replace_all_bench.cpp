// Replace All from the search bar in a script of 100,000 lines with the script lexer, in a shown
// window, the hits a whole word on as many lines as the run's argument says (up to 99,900):
// every hit found in the text decoded once and all replaced as one undo action, against a stock
// QsciScintilla replacing the same hits with its own find-and-replace loop inside one undo
// action. The time grows with the hits, the document being the same size in every run.

#include "../widgets_bench_main.h"
#include "shown_editor.h"

#include <jexrt/widgets/code_editor/code_editor_search_bar.h>
#include <jexrt/widgets/message_box.h>

#include <benchmark/benchmark.h>

#include <QCheckBox>

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

namespace {

using namespace jex;

constexpr int kLines = 100000;

// The first `hits` lines name "alpha", the others "gamma".
QString script(int hits) {
    QString text;
    text.reserve(kLines * 40);
    for (int i = 0; i < kLines; ++i)
        text += QStringLiteral("    value%1 = compute(%2, beta) + 1;\n")
                    .arg(i % 1000, 3, 10, QLatin1Char('0'))
                    .arg(i < hits ? QStringLiteral("alpha") : QStringLiteral("gamma"));
    return text;
}

void BM_ReplaceAllCodeEditor(benchmark::State& state) {
    const int hits = int(state.range(0));
    const QString text = script(hits);
    ShownEditor shown(text, true, kLines / 2, 0);
    QCodeEditorSearchBar* bar = shown.scintilla->searchBar();
    for (QCheckBox* box : bar->findChildren<QCheckBox*>())
        box->setChecked(box->text() == QLatin1String("Case Sensitive") || box->text() == QLatin1String("Word Unit"));
    // The result box answered at once, as a click on OK would.
    const MessageBoxAnswer before = setMessageBoxAnswer([](QMessageBox&) { return int(QMessageBox::Ok); });
    for (auto _ : state) {
        state.PauseTiming();
        shown.editor->setPlainText(text);
        shown.edit->setCursorPosition(kLines / 2, 0);
        state.ResumeTiming();
        emit bar->clickedReplaceAll(QStringLiteral("alpha"), QStringLiteral("omega"));
        shown.edit->viewport()->repaint();
    }
    setMessageBoxAnswer(before);
    state.counters["hits"] = hits;
}
BENCHMARK(BM_ReplaceAllCodeEditor)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(99900)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllStockQScintilla(benchmark::State& state) {
    const int hits = int(state.range(0));
    const QString text = script(hits);
    QsciScintilla edit;
    edit.resize(800, 600);
    edit.setUtf8(true);
    edit.setLexer(new QsciLexerCPP(&edit));
    edit.show();
    for (auto _ : state) {
        state.PauseTiming();
        edit.setText(text);
        edit.setCursorPosition(kLines / 2, 0);
        state.ResumeTiming();
        // From the cursor to the end, then from the start: QScintilla's own search and replace.
        edit.beginUndoAction();
        for (bool found = edit.findFirst(QStringLiteral("alpha"), false, true, true, true, true, -1, -1, false);
             found; found = edit.findNext())
            edit.replace(QStringLiteral("omega"));
        edit.endUndoAction();
        edit.viewport()->repaint();
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_ReplaceAllStockQScintilla)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(99900)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_ReplaceAllCodeEditor, BM_ReplaceAllStockQScintilla);

} // namespace
