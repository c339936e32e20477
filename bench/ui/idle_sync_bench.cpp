// A synchronisation of one display object that nothing changed since its last one, as every
// script run and event handler ends with for the objects it touched: a Label, a Button, a
// ListBox of 100 items and a Form holding 100 controls. Each iteration queues the object, runs
// the actor's sync pass and delivers what it posted; what that costs is the price of finding out
// that nothing changed.

#include "ui_world.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

using namespace jex;
using bench::UiWorld;

// The object at the dotted path below the root ("f.b").
Reference::Local<IJEXObject> objectAt(UiWorld& ui, const QString& path) {
    Reference::Local<IJEXObject> current = ui.context().rootObject();
    for (const QString& part : path.split(QLatin1Char('.')))
        current = current ? current->getChild(symbol_t(string_t(part))) : Reference::Local<IJEXObject>();
    return current;
}

// Declares the source once, synchronises it, then times queued syncs of the object at the path.
void timeIdleSync(benchmark::State& state, const QString& source, const QString& path) {
    UiWorld& ui = UiWorld::get();
    ui.run(source);
    const Reference::Local<IJEXObject> object = objectAt(ui, path);
    if (!object) {
        state.SkipWithError("no object at the path");
        return;
    }
    ui.settled(object);
    for (auto _ : state)
        ui.syncAgain(object);
    ui.deleteForm(path.section(QLatin1Char('.'), 0, 0));
}

void BM_IdleSyncLabel(benchmark::State& state) {
    timeIdleSync(state,
                 QStringLiteral("Form isl { Label l { x = 10; y = 10; width = 120; height = 20; title = \"name\"; } }\n"),
                 QStringLiteral("isl.l"));
}
BENCHMARK(BM_IdleSyncLabel);

void BM_IdleSyncButton(benchmark::State& state) {
    timeIdleSync(state,
                 QStringLiteral("Form isb { Button b { x = 10; y = 10; width = 80; height = 24; title = \"OK\"; "
                                "bgColor = 0xFF336699; } }\n"),
                 QStringLiteral("isb.b"));
}
BENCHMARK(BM_IdleSyncButton);

void BM_IdleSyncListBox(benchmark::State& state) {
    timeIdleSync(state,
                 QStringLiteral("Form isx { ListBox b { x = 0; y = 0; width = 300; height = 400; } }\n"
                                "for (var i = 0; i < 100; i++) { var item = new ListItem(); isx.b.append(item); "
                                "item.title = i; }\n"),
                 QStringLiteral("isx.b"));
}
BENCHMARK(BM_IdleSyncListBox);

// 100 controls of four kinds, the Form itself synchronised.
QString formOfControls() {
    QString source = QStringLiteral("Form isf { x = 0; y = 0; width = 1000; height = 800;\n");
    static const char* const kinds[] = {"Label", "Button", "CheckBox", "TextBox"};
    for (int i = 0; i < 100; ++i)
        source += QStringLiteral("  %1 c%2 { x = %3; y = %4; width = 90; height = 20; }\n")
                      .arg(QLatin1String(kinds[i % 4]))
                      .arg(i)
                      .arg((i % 10) * 100)
                      .arg((i / 10) * 30);
    return source + QStringLiteral("}\n");
}

void BM_IdleSyncForm100(benchmark::State& state) {
    timeIdleSync(state, formOfControls(), QStringLiteral("isf"));
}
BENCHMARK(BM_IdleSyncForm100);

} // namespace
