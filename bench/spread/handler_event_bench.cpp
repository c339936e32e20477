// A native event reaching a script handler: a Button's click as Qt performs it (pressed,
// released, clicked: "Pressed" and "Released" unheard, then "Touch") and a Spread's change of
// one cell's value ("Change"), 10,000 of each a round. Argument 0: each handler counts its
// calls in a static property of a script class, which the round checks; 1: the same objects
// without handlers, the road's floor. The rounds are never inlined, so that callgrind counts
// them alone (--toggle-collect=*clickRound* or *changeRound*) and an event's instructions are
// a round's divided by 10,000.

#include "../ui/ui_world.h"

#include <jex_ui/objects/display_object.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <benchmark/benchmark.h>

#include <QAbstractButton>

namespace {

using namespace jex;
using bench::UiWorld;
using objects::spread::SpreadObject;

constexpr int kEvents = 10000;

const char* const kScript =
    "namespace Bench { class Tally { static property n { get { return v; } set(x) { v = x; } var v = 0; } } }\n"
    "Form f { x = 0; y = 0; width = 600; height = 400;\n"
    "  Button heard { x = 10; y = 10; width = 100; height = 30; title = \"OK\";\n"
    "    function OnTouch(e) { Bench::Tally.n++; } }\n"
    "  Button unheard { x = 10; y = 50; width = 100; height = 30; title = \"OK\"; }\n"
    "  Spread heardSheet { x = 120; y = 10; width = 200; height = 150; maxRows = 4; maxColumns = 4;\n"
    "    function OnChange(e) { Bench::Tally.n++; } }\n"
    "  Spread unheardSheet { x = 330; y = 10; width = 200; height = 150; maxRows = 4; maxColumns = 4; }\n"
    "}\n";

struct EventWorld {
    EventWorld() : ui({string_t(u"jex_ui_spread")}) { ui.run(QString::fromLatin1(kScript)); }

    static EventWorld& get() {
        static EventWorld* instance = new EventWorld();
        return *instance;
    }

    Reference::Local<IJEXObject> child(const char16_t* name) {
        return ui.context().rootObject()->getChild(symbol_t(string_t(u"f")))->getChild(symbol_t(string_t(name)));
    }

    // The calls the handlers counted since the last reading, which starts the count again.
    std::int64_t takeTally() {
        ui.run(QStringLiteral("f.heard.title = Bench::Tally.n; Bench::Tally.n = 0;\n"));
        const Reference::Local<IJEXObject> button = child(u"heard");
        return button->property(symbol_t(string_t(u"title")), -1).get().toString().q_str().toLongLong();
    }

    UiWorld ui;
};

__attribute__((noinline)) void clickRound(QAbstractButton& button) {
    for (int i = 0; i < kEvents; ++i)
        button.click();
}

__attribute__((noinline)) void changeRound(SpreadObject& sheet, std::int64_t& value) {
    for (int i = 0; i < kEvents; ++i)
        sheet.setFormulaOrValue(0, 0, Primitive::Integer(++value % 2 + 1), false, 1, false);
}

// Every event reached its handler once, or none has a handler.
void checkTally(benchmark::State& state, std::int64_t counted) {
    const std::int64_t events = state.iterations() * kEvents;
    state.SetItemsProcessed(events);
    if (counted != (state.range(0) == 0 ? events : 0))
        state.SkipWithError("the handlers counted another number of calls");
}

void BM_ButtonClickToAHandler(benchmark::State& state) {
    EventWorld& w = EventWorld::get();
    const Reference::Local<IJEXObject> object = w.child(state.range(0) == 0 ? u"heard" : u"unheard");
    auto* button = qobject_cast<QAbstractButton*>(dynamic_cast<objects::ui::DisplayObject*>(object.get())->widget());
    w.takeTally();
    for (auto _ : state)
        clickRound(*button);
    checkTally(state, w.takeTally());
}
BENCHMARK(BM_ButtonClickToAHandler)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SpreadChangeToAHandler(benchmark::State& state) {
    EventWorld& w = EventWorld::get();
    const Reference::Local<IJEXObject> object = w.child(state.range(0) == 0 ? u"heardSheet" : u"unheardSheet");
    auto* sheet = dynamic_cast<SpreadObject*>(object.get());
    std::int64_t value = 0;
    w.takeTally();
    for (auto _ : state)
        changeRound(*sheet, value);
    checkTally(state, w.takeTally());
}
BENCHMARK(BM_SpreadChangeToAHandler)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
