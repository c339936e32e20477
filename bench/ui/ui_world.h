#pragma once

// One window actor with the core and UI libraries for the UI benchmarks, its root widget in a
// shown base widget of 1000 x 800; scripts run in it and are synchronised at once.

#include "../bench_actor.h"

#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/widgets/base_widget.h>

#include <jexc/common/source_holder.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QString>
#include <QUrl>

#include <memory>
#include <utility>
#include <vector>

namespace jex::bench {

struct UiWorld {
    // Libraries built on the UI library name themselves in moreLibraries; newestApi gives the
    // actor the newest API level, for classes published from a later one.
    explicit UiWorld(std::vector<string_t> moreLibraries = {}, bool newestApi = false)
        : world(false, libraries(moreLibraries), base.get(), newestApi) {
        base->resize(1000, 800);
        base->show();
    }
    // Appended to a new list: gcc's -O3 sees a false out-of-bounds move in an insert at the
    // front of the given one, which a Release tree's -Werror refuses.
    static std::vector<string_t> libraries(const std::vector<string_t>& more) {
        std::vector<string_t> all{string_t(u"jex_core"), string_t(u"jex_ui")};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }
    ActorContext& context() { return world.context(); }
    void run(const QString& source) {
        context().engine().login(
            compiler::common::SourceHolder(QUrl(QStringLiteral("file:///bench/form.jex")), string_t(source)));
        context().objectManager().syncObject(false);
    }
    // Queues the object and runs the sync pass, then delivers what the pass posted (layout
    // requests, repaints), so work that Qt defers is counted too. Never inlined, so that a
    // profiler can count this part alone (callgrind --toggle-collect=*syncAgain*).
    __attribute__((noinline)) void syncAgain(const Reference::Local<IJEXObject>& object) {
        ObjectManager& objects = context().objectManager();
        objects.regSync(object->handleId());
        objects.syncObject(false);
        QCoreApplication::sendPostedEvents();
    }
    // What the source's run posted is delivered (deletions too, which an event loop would have
    // run) and one sync pass run beforehand, so that the first counted sync finds the object
    // settled.
    Reference::Local<IJEXObject> settled(const Reference::Local<IJEXObject>& object) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        context().objectManager().regSync(object->handleId());
        context().objectManager().syncObject(false);
        QCoreApplication::sendPostedEvents();
        return object;
    }
    static UiWorld& get() {
        static UiWorld* instance = new UiWorld();
        return *instance;
    }

    // Deletes the named Form, then collects what only it held, as the window's idle collector
    // would between rounds, so that the peak memory of many rounds is that of one. The widgets
    // go last: the collection is what lets most of them go, and left queued they would wait
    // for the next round's deletion, a Form's worth of them alive through that round.
    void deleteForm(const QString& name) {
        run(name + QStringLiteral(".delete();\n"));
        context().referenceManager().fullGC(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The timed part of timeScript. Never inlined, so that a profiler can count this part
    // alone (callgrind --toggle-collect=*timedRun*).
    __attribute__((noinline)) void timedRun(const QString& source) { run(source); }

    // Times running the source of a new Form (named from the prefix and the round) and
    // synchronising it; deleting the Form is not timed.
    template <typename State, typename Source>
    void timeScript(State& state, const QString& prefix, const Source& sourceNamed) {
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            const QString name = prefix + QString::number(round++);
            const QString source = sourceNamed(name);
            state.ResumeTiming();
            timedRun(source);
            state.PauseTiming();
            deleteForm(name);
            state.ResumeTiming();
        }
    }

    // Runs the source and draws the base: the timed part of a first frame. Never inlined, so
    // that a profiler can count this part alone (callgrind --toggle-collect=*firstFrame*).
    __attribute__((noinline)) QPixmap firstFrame(const QString& source) {
        run(source);
        return base->grab();
    }

    // Times declaring a new Form of the source (named for the round), synchronising and
    // drawing it; deleting it is not timed.
    template <typename State, typename Source>
    void timeFirstFrames(State& state, const Source& sourceNamed) {
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            const QString name = QStringLiteral("f%1").arg(round++);
            const QString source = sourceNamed(name);
            state.ResumeTiming();
            const QPixmap drawn = firstFrame(source);
            state.PauseTiming();
            (void)drawn;
            deleteForm(name);
            state.ResumeTiming();
        }
    }

    std::unique_ptr<BaseWidget> base = std::make_unique<BaseWidget>();
    BenchWorld world;
};

} // namespace jex::bench
