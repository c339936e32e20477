// The design surface over a Form of 300 Buttons: setting the surface up until every control has
// its tracker (what switching to the Design tab costs), and one mouse move of a drag of 20
// selected controls with snapping to the other controls' edges (budget: 16 ms a move).

#include "../ui/ui_world.h"
#include "../widgets_bench_main.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/widgets/design_widget.h>
#include <jexrt/widgets/root_widget.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QMouseEvent>

namespace {

using namespace jex;

constexpr int kControls = 300;

QString formSource() {
    QString source = QStringLiteral("Form design { x = 0; y = 0; width = 1000; height = 800;\n");
    for (int i = 0; i < kControls; ++i)
        source += QStringLiteral("  Button b%1 { x = %2; y = %3; width = 40; height = 20; }\n")
                      .arg(i)
                      .arg((i % 20) * 48)
                      .arg((i / 20) * 26);
    return source + QStringLiteral("}\n");
}

// The document the surface belongs to: the benchmark world's window and the form's script.
class BenchDocument : public QObject, public DesignWidgetHost {
public:
    explicit BenchDocument(RootWidget* root) : mRoot(root) {}
    QObject* designHostObject() override { return this; }
    RootWidget* designRootWidget() const override { return mRoot; }
    QString designFilePath() const override { return QString(); }
    bool isDesignAttached() const override { return true; }
    QString designScriptText() const override { return script; }
    QString designBuiltScript() const override { return script; }
    ICodeEditor* designCodeEditor() const override { return nullptr; }
    void captureDesignEditorText() override {}
    void setDesignScriptText(const QString& text) override { script = text; }
    void sendDesignDownStreamMessage(Message&&) override {}
    void syncDesignConfig(bool) override {}
    void updateDesignToolBar() override {}

    QString script = formSource();

private:
    RootWidget* mRoot;
};

struct DesignWorld {
    DesignWorld() {
        // The IDE's class library gives the controls their design rules; the benchmark gives
        // the Button the one it needs, so that its trackers move.
        const Class* button = ui.context().classManager().find(qname_t::fromString(string_t(u"JEX::Common::UI::Button")));
        const_cast<ClassSpec&>(button->spec()).metadata()[qname_t::fromString(string_t(u"ide.move.allow"))] = true;
        ui.run(formSource());
        RootWidget* root = ui.base->rootWidget();
        document = std::make_unique<BenchDocument>(root);
        design = new DesignWidget(root);
        design->setGeometry(0, 0, 1000, 800);
        design->show();
    }
    static DesignWorld& get() {
        static DesignWorld* instance = new DesignWorld();
        return *instance;
    }
    bench::UiWorld& ui = bench::UiWorld::get();
    std::unique_ptr<BenchDocument> document;
    DesignWidget* design = nullptr;
};

void mouse(QWidget* viewport, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, viewport->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

void BM_DesignSurfaceSetup(benchmark::State& state) {
    DesignWorld& world = DesignWorld::get();
    for (auto _ : state) {
        world.design->setup(world.document.get(), false);
        benchmark::DoNotOptimize(world.design->rootTracker());
    }
    state.counters["trackers"] = double(world.design->scene()->items().size());
}
BENCHMARK(BM_DesignSurfaceSetup)->Unit(benchmark::kMillisecond);

void BM_DesignSurfaceDragTwentyWithObjectSnap(benchmark::State& state) {
    DesignWorld& world = DesignWorld::get();
    DesignWidget& design = *world.design;
    design.setup(world.document.get(), false);
    design.setSnapObject(true);
    design.deselectAll();
    // Twenty of the form's controls, pressed at the first of them.
    QList<QGraphicsTrackerItem*> selected;
    for (QGraphicsItem* child : design.rootTracker()->childItems())
        if (auto* tracker = dynamic_cast<QGraphicsTrackerItem*>(child); tracker && selected.size() < 20)
            selected.append(tracker);
    const QPoint press = design.mapFromScene(selected.front()->mapToScene(selected.front()->trackerRect().center()));
    design.select(selected);
    QWidget* viewport = design.viewport();
    mouse(viewport, QEvent::MouseButtonPress, press, Qt::LeftButton);
    state.counters["selected"] = double(design.getSelectedTrackerItems().size());
    const QPointF start = selected.back()->pos();
    int step = 0;
    for (auto _ : state) {
        ++step;
        mouse(viewport, QEvent::MouseMove, press + QPoint(1 + step % 199, 1 + step % 149), Qt::LeftButton);
    }
    state.counters["moved"] = double(selected.back()->pos() != start);
    mouse(viewport, QEvent::MouseButtonRelease, press, Qt::NoButton);
}
BENCHMARK(BM_DesignSurfaceDragTwentyWithObjectSnap)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
