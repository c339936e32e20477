// Replace All from the search bar in a script of 100,000 lines with the script lexer, in a shown
// window, the hits a whole word on as many lines as the run's argument says (up to 99,900):
// every hit found in the text decoded once and each replaced as one edit of one undo action,
// against a stock QsciScintilla given the whole new text at once. The time grows with the hits,
// the document being the same size in every run.

#include "../widgets_bench_main.h"
#include "shown_editor.h"

#include <jexrt/widgets/code_editor/code_editor_search_bar.h>
#include <jexrt/widgets/message_box.h>

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QRegularExpression>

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

// The lower bound of doing it in one piece: a stock QsciScintilla whose whole text is built
// anew with every hit replaced and put back as one replacement (which keeps no marker on its
// line). QScintilla's own find-and-replace loop is no peer: every edit costs it the length of
// the document, 23 s for 12,500 hits here.
void BM_ReplaceAllWholeTextStockQScintilla(benchmark::State& state) {
    const int hits = int(state.range(0));
    const QString text = script(hits);
    QsciScintilla edit;
    edit.resize(800, 600);
    edit.setUtf8(true);
    edit.setLexer(new QsciLexerCPP(&edit));
    edit.show();
    const QRegularExpression word(QStringLiteral("\\balpha\\b"));
    for (auto _ : state) {
        state.PauseTiming();
        edit.setText(text);
        edit.setCursorPosition(kLines / 2, 0);
        state.ResumeTiming();
        const QByteArray replaced = edit.text().replace(word, QStringLiteral("omega")).toUtf8();
        edit.SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, 0, edit.SendScintilla(QsciScintilla::SCI_GETLENGTH));
        edit.SendScintilla(QsciScintilla::SCI_REPLACETARGET, replaced.size(), replaced.constData());
        edit.viewport()->repaint();
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_ReplaceAllWholeTextStockQScintilla)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(99900)
    ->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_ReplaceAllCodeEditor, BM_ReplaceAllWholeTextStockQScintilla);

} // namespace
