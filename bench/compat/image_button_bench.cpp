// 1000 hover and press cycles on a previous-generation image button whose hovered, pressing
// and text colours are set, each state change rebuilding its style sheet at the next sync;
// the peer is a stock QPushButton given the same style sheet, which Qt polishes itself.

#include "../widgets_bench_main.h"
#include "../ui/ui_world.h"

#include <jex_ui/objects/display_object.h>

#include <jexrt/runtime/object_manager.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

namespace {

using namespace jex;
using bench::UiWorld;

constexpr int kCycles = 1000;

UiWorld& world() {
    static UiWorld* instance = [] {
        auto* made = new UiWorld({string_t(u"jex_ui_spread"), string_t(u"jex_ui_extra"), string_t(u"jex_compat")});
        made->run(QStringLiteral(
            "namespace JEX::Compatible::V51::System { mixin class GenericEventHookDropped { } }\n"
            "import \"plugin://jex_compat/Standard/Prepare\";\n"
            "import \"plugin://jex_compat/Extension4/Prepare\";\n"
            "Form f { x = 0; y = 0; width = 300; height = 100;\n"
            "  JEX::Compatible::V51::Extension4::ImageButton b { x = 10; y = 10; width = 100; height = 30;\n"
            "    title = \"Button\"; hoveredBgColor = 8; pushingBgColor = 6; hoveredFgColor = 2; pushedFgColor = 3; }\n"
            "}\n"));
        return made;
    }();
    return *instance;
}

// Enter, press, release and leave, as the window system delivers them.
void cycle(QWidget* button) {
    const QPointF centre(button->width() / 2.0, button->height() / 2.0);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
}

void BM_CompatImageButtonHoverPress(benchmark::State& state) {
    UiWorld& ui = world();
    for (auto _ : state) {
        QWidget* button = nullptr;
        if (const Reference::Local<IJEXObject> f = ui.context().rootObject()->getChild(symbol_t(string_t(u"f"))))
            if (const Reference::Local<IJEXObject> b = f->getChild(symbol_t(string_t(u"b"))))
                button = dynamic_cast<objects::ui::DisplayObject&>(*b).widget();
        for (int i = 0; i < kCycles && button; ++i) {
            cycle(button);
            ui.context().objectManager().syncObject(false);
        }
    }
}
BENCHMARK(BM_CompatImageButtonHoverPress)->Unit(benchmark::kMillisecond);

void BM_QtButtonHoverPress(benchmark::State& state) {
    UiWorld& ui = world();
    QWidget* own = nullptr;
    if (const Reference::Local<IJEXObject> f = ui.context().rootObject()->getChild(symbol_t(string_t(u"f"))))
        if (const Reference::Local<IJEXObject> b = f->getChild(symbol_t(string_t(u"b"))))
            own = dynamic_cast<objects::ui::DisplayObject&>(*b).widget();
    QPushButton peer(QStringLiteral("Button"), ui.base.get());
    peer.setObjectName(own ? own->objectName() : QStringLiteral("peer"));
    peer.setStyleSheet(own ? own->styleSheet() : QString());
    peer.setGeometry(10, 50, 100, 30);
    peer.show();
    for (auto _ : state)
        for (int i = 0; i < kCycles; ++i)
            cycle(&peer);
}
BENCHMARK(BM_QtButtonHoverPress)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
