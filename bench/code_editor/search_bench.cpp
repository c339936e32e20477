// Highlighting every match of "\w+\(" in a 2 MB script (about 55,000 matches): the editing
// widget's one-pass search of a byte range (decode once, one global match, byte positions
// carried along) over the whole document, against one QRegularExpression::globalMatch over
// the same text already decoded; and the highlighting as the search bar's text changes, which
// searches the lines in view and one screen each side.

#include "shown_editor.h"

#include <jexrt/widgets/code_editor/code_editor_search_bar.h>
#include <jexrt/widgets/code_editor/qt_regex.h>

#include <benchmark/benchmark.h>

#include <QCheckBox>

namespace {

using namespace jex;

const QString kPattern = QStringLiteral("\\w+\\(");

QString largeScript() {
    QString text;
    for (int i = 0; text.size() < 2 * 1024 * 1024; ++i)
        text += QStringLiteral("    value%1 = compute(alpha, beta) + 1;\n").arg(i % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

void BM_HighlightSearcherWholeDocument(benchmark::State& state) {
    const QByteArray bytes = largeScript().toUtf8();
    const QRegularExpression expr = QtRegex::expression(kPattern, true);
    int hits = 0;
    for (auto _ : state) {
        hits = QtRegex::matchesInRange(bytes.constData(), bytes.size(), 0, bytes.size(), expr).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["matches"] = hits;
}
BENCHMARK(BM_HighlightSearcherWholeDocument)->Unit(benchmark::kMillisecond);

void BM_HighlightGlobalMatchWholeText(benchmark::State& state) {
    const QString text = largeScript();
    const QRegularExpression expr = QtRegex::expression(kPattern, true);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        QRegularExpressionMatchIterator it = expr.globalMatch(text);
        while (it.hasNext()) {
            it.next();
            ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["matches"] = hits;
}
BENCHMARK(BM_HighlightGlobalMatchWholeText)->Unit(benchmark::kMillisecond);

void BM_HighlightAsTheFindTextChanges(benchmark::State& state) {
    const QString text = largeScript();
    ShownEditor shown(text, false, text.count(QLatin1Char('\n')) / 2, 0);
    QCodeEditorSearchBar* bar = shown.scintilla->searchBar();
    for (QCheckBox* box : bar->findChildren<QCheckBox*>())
        box->setChecked(box->text() == QLatin1String("Regular Expression"));
    bool odd = false;
    for (auto _ : state) {
        // Two texts in turn, so every step is a change of the find text.
        bar->setFindText(odd ? kPattern : QStringLiteral("\\w+\\( *"));
        odd = !odd;
    }
}
BENCHMARK(BM_HighlightAsTheFindTextChanges)->Unit(benchmark::kMicrosecond);

} // namespace
