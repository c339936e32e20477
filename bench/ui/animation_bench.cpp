// 200 Labels, each moved, faded and recoloured by an Animation with four parameters (x, y,
// opacity, colour) at 10 ms frames for 5 s: frames per second (the moves of the first label's
// widget) and processor time. The peer animates the same widgets with a QParallelAnimationGroup
// of QPropertyAnimations (position, opacity) and a QVariantAnimation for the colour.

#include "../peer_ratios.h"
#include "ui_world.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVariantAnimation>

#include <sys/resource.h>

namespace {

using namespace jex;
using bench::UiWorld;

constexpr int kAnimations = 200;
constexpr int kRunMs = 5000;

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Counts the moves of one widget: one a frame.
class MoveCounter : public QObject {
public:
    int moves = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        moves += event->type() == QEvent::Move;
        return false;
    }
};

void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void report(benchmark::State& state, int moves, double cpu) {
    state.counters["frames_per_s"] = moves * 1000.0 / kRunMs;
    state.counters["cpu_s"] = cpu;
}

void BM_Animations200x4(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    QString source = QStringLiteral("Form anim { x = 0; y = 0; width = 1000; height = 800;\n");
    for (int i = 0; i < kAnimations; ++i)
        source += QStringLiteral("  Label l%1 { x = 0; y = %2; width = 40; height = 14; title = \"%1\";\n"
                                 "    Animation a { interval = 0.01; duration = 5;\n"
                                 "      AnimationParameter px { propertyName = \"x\"; from = 0; to = 900; }\n"
                                 "      AnimationParameter py { propertyName = \"y\"; from = %2; to = %3; }\n"
                                 "      AnimationParameter po { propertyName = \"opacity\"; from = 1.0; to = 0.2; }\n"
                                 "      AnimationParameter pc { propertyName = \"fgColor\"; from = new Color(0xFFFF0000);"
                                 " to = new Color(0xFF0000FF); }\n"
                                 "    }\n  }\n")
                      .arg(i)
                      .arg((i * 4) % 780)
                      .arg((i * 4 + 20) % 780);
    ui.run(source + QStringLiteral("}\n"));
    QString start;
    for (int i = 0; i < kAnimations; ++i)
        start += QStringLiteral("anim.l%1.a.start();\n").arg(i);
    for (auto _ : state) {
        MoveCounter counter;
        ui.base->findChild<QWidget*>(QStringLiteral("anim"))->findChild<QLabel*>()->installEventFilter(&counter);
        const double cpu = processorSeconds();
        ui.run(start);
        runEventLoopFor(kRunMs);
        report(state, counter.moves, processorSeconds() - cpu);
    }
    ui.deleteForm(QStringLiteral("anim"));
}
BENCHMARK(BM_Animations200x4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_QtAnimationGroup200(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    auto* page = new QWidget(ui.base.get());
    page->setGeometry(0, 0, 1000, 800);
    QParallelAnimationGroup group;
    std::vector<QLabel*> labels;
    for (int i = 0; i < kAnimations; ++i) {
        auto* label = new QLabel(QString::number(i), page);
        label->setGeometry(0, (i * 4) % 780, 40, 14);
        auto* effect = new QGraphicsOpacityEffect(label);
        label->setGraphicsEffect(effect);
        labels.push_back(label);
        auto* move = new QPropertyAnimation(label, "pos", &group);
        move->setStartValue(QPoint(0, (i * 4) % 780));
        move->setEndValue(QPoint(900, (i * 4 + 20) % 780));
        auto* fade = new QPropertyAnimation(effect, "opacity", &group);
        fade->setStartValue(1.0);
        fade->setEndValue(0.2);
        auto* colour = new QVariantAnimation(&group);
        colour->setStartValue(QColor(Qt::red));
        colour->setEndValue(QColor(Qt::blue));
        QObject::connect(colour, &QVariantAnimation::valueChanged, label, [label](const QVariant& value) {
            label->setStyleSheet(QStringLiteral("color: ") + value.value<QColor>().name(QColor::HexArgb) +
                                 QStringLiteral("; "));
        });
        for (QVariantAnimation* animation : {static_cast<QVariantAnimation*>(move), static_cast<QVariantAnimation*>(fade), colour}) {
            animation->setDuration(kRunMs);
            group.addAnimation(animation);
        }
    }
    page->show();
    for (auto _ : state) {
        MoveCounter counter;
        labels.front()->installEventFilter(&counter);
        const double cpu = processorSeconds();
        group.start();
        runEventLoopFor(kRunMs);
        report(state, counter.moves, processorSeconds() - cpu);
    }
    group.stop();
    delete page;
}
BENCHMARK(BM_QtAnimationGroup200)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
JEX_BENCH_PEER(BM_Animations200x4, BM_QtAnimationGroup200);

} // namespace
