// Trivial script member calls through a frozen class's accessors: the cost of the road from
// lookup to the registered function, which must not allocate per call.

#include "../lib/jexrt/tests/tree_object_support.h"

#include "bench_actor.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/variant.h>


#include <benchmark/benchmark.h>


#include <memory>
#include <vector>

namespace {

using namespace jex;

constexpr std::int64_t kCalls = 10'000'000;

// An object whose members come from its class (the test tree's smallest object).
class Counter : public jex::test::TreeObject {
public:
    Counter(ActorContext& context, const Class& cls) : jex::test::TreeObject(context, &cls) {}

    long long count = 0;
};

// One booted actor with a class "Bench::Counter" (method "tick", property "count") and one
// object of it; made on first use and kept for the process.
struct World : jex::bench::BenchWorld {
    World() {
        ActorContext& context = actor->context();

        std::unique_ptr<Class> made = Class::make(
            context, spec,
            [](ActorContext& c, const Class& k, const symbol_t&) {
                return Reference::Local<IJEXObject>(Reference::Local<Counter>::make(c, k));
            },
            {});
        made->registerMemberMethod(symbol_t(u"tick"), ApiVersion::undefined,
                                   [](IJEXObject* target, std::vector<Variant>&&) {
                                       ++static_cast<Counter*>(target)->count;
                                       return Variant();
                                   },
                                   NodeType::Normal);
        made->registerMemberProperty(
            symbol_t(u"count"), ApiVersion::undefined,
            [](IJEXObject* target) { return Variant(Primitive::Integer(static_cast<Counter*>(target)->count)); },
            {}, TypeInfo::Integer(), NodeType::Normal);
        cls = &context.classManager().registerClass(std::move(made), false);
        object = Reference::Local<IJEXObject>(Reference::Local<Counter>::make(context, *cls));
    }

    ClassSpec spec{ApiInfo(1),
                   qname_t::fromString(string_t(u"Bench::Counter")),
                   qname_t(),
                   {},
                   ClassFeature::None,
                   {},
                   {},
                   {},
                   {PropertySpec(ApiInfo(1), symbol_t(u"count"), PropertyModifier::Readable, TypeInfo::Integer(),
                                 Validator(), {})},
                   {MethodSpec(ApiInfo(1), symbol_t(u"tick"), MethodModifier::None, TypeInfo::Void(), 0, 0, {})},
                   {},
                   symbol_t(),
                   {}};
    const Class* cls = nullptr;
    Reference::Local<IJEXObject> object;
};

// Lives until the process ends: the benchmark library gives no hook for an orderly teardown.
World& world() {
    static World* instance = new World();
    return *instance;
}

// Found once, called many times: the accessor road alone.
void BM_InvokeThroughAccessor(benchmark::State& state) {
    World& w = world();
    const Method::Accessor tick = w.object->method(symbol_t(u"tick"), -1);
    for (auto _ : state)
        benchmark::DoNotOptimize(tick.invoke({}, false));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InvokeThroughAccessor)->Iterations(kCalls);

// Lookup and call, as the interpreter does per call instruction.
void BM_LookupAndInvoke(benchmark::State& state) {
    World& w = world();
    const symbol_t name(u"tick");
    for (auto _ : state)
        benchmark::DoNotOptimize(w.cls->findMemberMethod(w.object.get(), name).invoke({}, false));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupAndInvoke)->Iterations(kCalls);

void BM_PropertyGet(benchmark::State& state) {
    World& w = world();
    const Property::Accessor count = w.object->property(symbol_t(u"count"), -1);
    for (auto _ : state)
        benchmark::DoNotOptimize(count.get());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PropertyGet)->Iterations(kCalls);

} // namespace
