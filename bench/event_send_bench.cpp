// Events that native code sends (IJEXObject::sendEvent, as widgets and sheets raise them on
// every change) from an object three levels below the root, with two named arguments: where
// nothing on the way up handles the event, and where a hook of the sender sees it and passes
// it on. Both walk the same objects; the second makes the event object and fills it.

#include "core_class_world.h"

#include <jex_core/objects/event_object.h>
#include <jex_core/objects/object.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/variant.h>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using namespace jex;
using objects::core::EventObject;
using objects::core::Object;

constexpr std::int64_t kSends = 100'000;

// root -> a -> b -> sender, all plain objects.
struct EventWorld : bench::CoreClassWorld<Object, EventObject> {
    EventWorld() {
        root = make<Object>();
        context()._setRootObject(Reference::Local<IJEXObject>(root.handleId()));
        Reference::Local<IJEXObject> parent(root.handleId());
        for (const char16_t* name : {u"a", u"b", u"sender"}) {
            Reference::Local<IJEXObject> child(make<Object>().handleId());
            parent->appendChild(child, symbol_t(name), Handle::Id());
            parent = child;
        }
        sender = parent;
        context().engine().addEventHook(sender, symbol_t(u"Watched"),
                                        [](const Reference::Local<IJEXObject>&, const Reference::Local<IJEXObject>&,
                                           EventModel) { return std::optional<Variant>(); });
    }

    static EventWorld& get() {
        static EventWorld* instance = new EventWorld();
        return *instance;
    }

    Reference::Local<Object> root;
    Reference::Local<IJEXObject> sender;
};

void sendEvents(benchmark::State& state, const symbol_t& name) {
    EventWorld& w = EventWorld::get();
    const symbol_t row(u"row");
    const symbol_t column(u"column");
    for (auto _ : state) {
        for (std::int64_t i = 0; i < kSends; ++i) {
            const IJEXObject::EventResult result = IJEXObject::sendEvent(
                Reference::Local<IJEXObject>(w.sender),
                name, {{row, Variant(Primitive::Integer(i))}, {column, Variant(Primitive::Integer(2))}}, nullptr);
            benchmark::DoNotOptimize(result.first);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSends);
}

void BM_EventSendNobodyListens(benchmark::State& state) { sendEvents(state, symbol_t(u"Change")); }
BENCHMARK(BM_EventSendNobodyListens)->Unit(benchmark::kMillisecond);

void BM_EventSendToAPassingHook(benchmark::State& state) { sendEvents(state, symbol_t(u"Watched")); }
BENCHMARK(BM_EventSendToAPassingHook)->Unit(benchmark::kMillisecond);

} // namespace
