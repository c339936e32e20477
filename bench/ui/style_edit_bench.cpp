// Colouring a 20,000-line, 1 MB text in a StyleEdit with three expression styles and six keyword
// styles: the time from a new `value` to the whole text coloured, and the median of 100
// keystrokes typed at the end, each with its colouring and repaint. The peer is a stock
// QsciScintilla with QScintilla's C++ lexer on the same text.

#include "../peer_ratios.h"
#include "ui_world.h"

#include <jex_ui/objects/style_edit_object.h>

#include <jexrt/runtime/reference.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <vector>

namespace {

using namespace jex;
using bench::UiWorld;

constexpr int kLines = 20000;
constexpr int kKeystrokes = 100;

// About 50 bytes a line: keywords, numbers, a string and a comment now and then.
QString styledSource() {
    static const QString text = [] {
        QString out;
        out.reserve(kLines * 52);
        for (int i = 0; i < kLines; ++i) {
            switch (i % 4) {
            case 0: out += QStringLiteral("function step%1(a, b) { // entry %1 of the table\n").arg(i, 5, 10, QLatin1Char('0')); break;
            case 1: out += QStringLiteral("    if (a > %1) return new Value(\"row\", b);    \n").arg(i, 5, 10, QLatin1Char('0')); break;
            case 2: out += QStringLiteral("    else while (b < a) b = b + 1; var c = null;\n"); break;
            default: out += QStringLiteral("}   // end of step, catch nothing, throw none.\n"); break;
            }
        }
        return out;
    }();
    return text;
}

void typeAtEnd(QsciScintilla* edit, std::vector<double>& micros) {
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(edit, &release);
    edit->viewport()->repaint();
    micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The benchmark world runs an older API than the editor's methods, so the styles are set from
// here rather than by script.
objects::ui::StyleEditObject* makeStyledEditor(UiWorld& ui) {
    ui.run(QStringLiteral("Form styled { x = 0; y = 0; width = 800; height = 600;\n"
                          "  StyleEdit s { x = 0; y = 0; width = 800; height = 600; } }\n"));
    const Reference::Local<IJEXObject> form = ui.context().rootObject()->getChild(symbol_t(string_t(u"styled")));
    auto* object = dynamic_cast<objects::ui::StyleEditObject*>(form->getChild(symbol_t(string_t(u"s"))).get());
    constexpr int kNoCase = 2;
    constexpr int kRegExp = 1;
    const struct {
        const char16_t* rule;
        int mode;
        const char16_t* colour;
    } styles[] = {
        {u"function return", 0, u"#0000c0"}, {u"if else while", 0, u"#8000c0"},
        {u"new var null", 0, u"#00a000"},    {u"catch throw", kNoCase, u"#c00000"},
        {u"Value", 0, u"#808000"},           {u"step table", 0, u"#008080"},
        {u"[0-9]+", kRegExp, u"#c06000"},    {u"\"[^\"]*\"", kRegExp, u"#a00000"},
        {u"//.*", kRegExp, u"#808080"},
    };
    for (int i = 0; i < int(std::size(styles)); ++i)
        object->fncSetKeywordStyle({Variant(Primitive::Integer(i)), Variant(Primitive::String(string_t(styles[i].rule))),
                                    Variant(Primitive::Integer(styles[i].mode)),
                                    Variant(Primitive::String(string_t(styles[i].colour)))});
    return object;
}

void BM_StyleEditColourAfterValue(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    objects::ui::StyleEditObject* object = makeStyledEditor(ui);
    QsciScintilla* edit = object->styleEdit();
    const Variant text(Primitive::String(string_t(styledSource())));
    for (auto _ : state) {
        state.PauseTiming();
        object->setValue(Variant(Primitive::String(string_t())));
        ui.context().objectManager().syncObject(false);
        state.ResumeTiming();
        object->setValue(text);
        ui.context().objectManager().syncObject(false);
        edit->SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, -1L);
    }
    state.counters["bytes"] = double(edit->length());
    ui.run(QStringLiteral("styled.delete();\n"));
}
BENCHMARK(BM_StyleEditColourAfterValue)->Unit(benchmark::kMillisecond);

void BM_StyleEditKeystrokeAtEnd(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    objects::ui::StyleEditObject* object = makeStyledEditor(ui);
    QsciScintilla* edit = object->styleEdit();
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        object->setValue(Variant(Primitive::String(string_t(styledSource()))));
        ui.context().objectManager().syncObject(false);
        edit->setFocus();
        edit->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        edit->viewport()->repaint();
        state.ResumeTiming();
        for (int i = 0; i < kKeystrokes; ++i)
            typeAtEnd(edit, micros);
    }
    state.counters["median_us"] = median(micros);
    ui.run(QStringLiteral("styled.delete();\n"));
}
BENCHMARK(BM_StyleEditKeystrokeAtEnd)->Unit(benchmark::kMillisecond);

QsciScintilla* makeStockEditor(QWidget* parent) {
    auto* edit = new QsciScintilla(parent);
    edit->setGeometry(0, 0, 800, 600);
    edit->setUtf8(true);
    edit->setLexer(new QsciLexerCPP(edit));
    edit->show();
    return edit;
}

void BM_StockQsciLexerCPPColourAfterText(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    std::unique_ptr<QsciScintilla> edit(makeStockEditor(ui.base.get()));
    for (auto _ : state) {
        state.PauseTiming();
        edit->clear();
        state.ResumeTiming();
        edit->setText(styledSource());
        edit->SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, -1L);
    }
    state.counters["bytes"] = double(edit->length());
}
BENCHMARK(BM_StockQsciLexerCPPColourAfterText)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_StyleEditColourAfterValue, BM_StockQsciLexerCPPColourAfterText);

void BM_StockQsciLexerCPPKeystrokeAtEnd(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    std::unique_ptr<QsciScintilla> edit(makeStockEditor(ui.base.get()));
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        edit->setText(styledSource());
        edit->setFocus();
        edit->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        edit->viewport()->repaint();
        state.ResumeTiming();
        for (int i = 0; i < kKeystrokes; ++i)
            typeAtEnd(edit.get(), micros);
    }
    state.counters["median_us"] = median(micros);
}
BENCHMARK(BM_StockQsciLexerCPPKeystrokeAtEnd)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_StyleEditKeystrokeAtEnd, BM_StockQsciLexerCPPKeystrokeAtEnd);

} // namespace
