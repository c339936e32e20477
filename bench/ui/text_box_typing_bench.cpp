// Typing 10,000 characters into a TextBox with a maximum length and the numeric input mode:
// each key passes the display object's filter, the input-mode validator and the length count.
// The peer is a QLineEdit with a QRegularExpressionValidator of digits and spaces and Qt's own
// maximum length. Every round types into an emptied box.

#include "../peer_ratios.h"
#include "ui_world.h"

#include <jex_ui/objects/textbox_object.h>

#include <jexrt/runtime/reference.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

using namespace jex;
using bench::UiWorld;

constexpr int kTyped = 10000;

// Digits with a space now and then, and a letter the mode refuses.
QChar typedAt(int i) {
    if (i % 11 == 10)
        return QLatin1Char(' ');
    if (i % 13 == 12)
        return QLatin1Char('x');
    return QLatin1Char(char('0' + i % 10));
}

void typeInto(QWidget* widget) {
    for (int i = 0; i < kTyped; ++i) {
        const QChar c = typedAt(i);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void BM_TextBoxTypingNumeric(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    ui.run(QStringLiteral("Form typing { x = 0; y = 0; width = 400; height = 100;\n"
                          "  TextBox t { x = 0; y = 0; width = 300; height = 24; maxLength = 20000;\n"
                          "    inputMode = TextBox.INPUT_NUMERIC; }\n"
                          "}\n"));
    const Reference::Local<IJEXObject> form = ui.context().rootObject()->getChild(symbol_t(string_t(u"typing")));
    const Reference::Local<IJEXObject> box = form->getChild(symbol_t(string_t(u"t")));
    auto* text = dynamic_cast<objects::ui::TextBoxObject*>(box.get());
    QWidget* widget = text->widget();
    widget->setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        text->textBox()->clear();
        state.ResumeTiming();
        typeInto(widget);
    }
    state.counters["length"] = double(text->textBox()->text().size());
    ui.run(QStringLiteral("typing.delete();\n"));
}
BENCHMARK(BM_TextBoxTypingNumeric)->Unit(benchmark::kMillisecond);

void BM_QtLineEditTypingNumeric(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    QLineEdit edit(ui.base.get());
    edit.setMaxLength(20000);
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), &edit));
    edit.setGeometry(0, 0, 300, 24);
    edit.show();
    edit.setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        edit.clear();
        state.ResumeTiming();
        typeInto(&edit);
    }
    state.counters["length"] = double(edit.text().size());
}
BENCHMARK(BM_QtLineEditTypingNumeric)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_TextBoxTypingNumeric, BM_QtLineEditTypingNumeric);

} // namespace
