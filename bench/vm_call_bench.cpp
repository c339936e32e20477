// Method calls on a generic object standing a few levels deep in the object tree: through the
// accessor alone, and as the interpreter's CALL of a callable object. Every call asks whether
// the object lies inside an array prototype (propagation); the generic object keeps that
// answer instead of walking its parents each time (compare the two array-parts benchmarks).

#include "bench_actor.h"

#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/vm/executable.h>
#include <jexrt/vm/interpreter.h>
#include <jexrt/vm/stack_frame.h>

#include <jexc/jex5/bytecode.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace jex;
using objects::builtin::SimpleObject;
namespace jex5 = jex::compiler::jex5;
using jex5::OpCode;
using jex5::OpFlags;

constexpr std::int64_t kCalls = 10'000'000;

class Callee : public SimpleObject {
public:
    using SimpleObject::SimpleObject;
    long long count = 0;
};

Variant tick(IJEXObject* target, std::vector<Variant>&&) {
    ++static_cast<Callee*>(target)->count;
    return Variant();
}

// A root, two generic objects below it and, third level down, the callee: a callable object
// of class "Bench::Callee" with a plain method "tick" and a constant "<invoke>".
struct World : jex::bench::BenchWorld {
    World() {
        ActorContext& ctx = context();
        // The booted context has the generic object class already.
        const Class& base = Class::getClassFromSpec(ctx, SimpleObject::spec());
        std::unique_ptr<Class> made = Class::make(
            ctx, spec,
            [](ActorContext& c, const Class& k, const symbol_t& subType) {
                return Reference::Local<IJEXObject>(Reference::Local<Callee>::make(c, k, subType));
            },
            {});
        made->registerMemberMethod(symbol_t(u"tick"), ApiVersion::undefined, tick, NodeType::Normal);
        made->registerMemberMethod(symbol_t(u"<invoke>"), ApiVersion::undefined, tick, NodeType::Normal);
        made->registerMemberProperty(
            symbol_t(u"<is_static_invoker>"), ApiVersion::undefined,
            [](IJEXObject*) { return Variant(Primitive::Boolean(false)); }, {}, TypeInfo::Unspecified(),
            NodeType::Normal);
        made->registerMemberProperty(
            symbol_t(u"<is_const_invoker>"), ApiVersion::undefined,
            [](IJEXObject*) { return Variant(Primitive::Boolean(true)); }, {}, TypeInfo::Unspecified(),
            NodeType::Normal);
        const Class& cls = ctx.classManager().registerClass(std::move(made), false);

        root = base.allocate(symbol_t(), symbol_t());
        ctx._setRootObject(root);
        Reference::Local<IJEXObject> a = base.allocate(symbol_t(), symbol_t());
        Reference::Local<IJEXObject> b = base.allocate(symbol_t(), symbol_t());
        object = cls.allocate(symbol_t(), symbol_t());
        root->appendChild(a, symbol_t(u"a"), Handle::Id());
        a->appendChild(b, symbol_t(u"b"), Handle::Id());
        b->appendChild(object, symbol_t(u"callee"), Handle::Id());
    }

    ClassSpec spec{ApiInfo(1),
                   qname_t::fromString(string_t(u"Bench::Callee")),
                   qname_t::fromString(string_t(u"__builtin::__Object")),
                   {},
                   ClassFeature::None,
                   {},
                   {},
                   {},
                   {PropertySpec(ApiInfo(1), symbol_t(u"<is_static_invoker>"), PropertyModifier::Readable,
                                 TypeInfo::Boolean(), Validator(), {}),
                    PropertySpec(ApiInfo(1), symbol_t(u"<is_const_invoker>"), PropertyModifier::Readable,
                                 TypeInfo::Boolean(), Validator(), {})},
                   {MethodSpec(ApiInfo(1), symbol_t(u"tick"), MethodModifier::None, TypeInfo::Void(), 0, 0, {}),
                    MethodSpec(ApiInfo(1), symbol_t(u"<invoke>"), MethodModifier::Constant, TypeInfo::Void(), 0, 0,
                               {})},
                   {},
                   symbol_t(),
                   {}};
    Reference::Local<IJEXObject> root;
    Reference::Local<IJEXObject> object;
};

World& world() {
    static World* instance = new World();
    return *instance;
}

void BM_GenericObjectInvokeThroughAccessor(benchmark::State& state) {
    World& w = world();
    const Method::Accessor accessor = w.object->method(symbol_t(u"tick"), -1);
    for (auto _ : state)
        benchmark::DoNotOptimize(accessor.invoke({}, false));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenericObjectInvokeThroughAccessor)->Iterations(kCalls);

// The walk up the parents that every call used to make.
void BM_ArrayPartsWalk(benchmark::State& state) {
    World& w = world();
    const IJEXObject& object = *w.object;
    for (auto _ : state)
        benchmark::DoNotOptimize(object.IJEXObject::isArrayParts());
}
BENCHMARK(BM_ArrayPartsWalk)->Iterations(kCalls);

void BM_ArrayPartsKept(benchmark::State& state) {
    World& w = world();
    const IJEXObject& object = *w.object;
    for (auto _ : state)
        benchmark::DoNotOptimize(object.isArrayParts());
}
BENCHMARK(BM_ArrayPartsKept)->Iterations(kCalls);

// 32 rounds of LOAD (the callable) and CALL without arguments, the result dropped.
void BM_VmCallCallableObject(benchmark::State& state) {
    World& w = world();
    ActorContext& ctx = w.context();
    auto unit = std::make_shared<jex5::Bytecode>();
    auto& section = unit->codes[0];
    jex5::Bytecode::VariableInfo info;
    info.varId = jex5::variable_id_t(0);
    info.kind = jex5::Bytecode::kLocalVariable;
    section.all_vars.push_back(info);
    constexpr int kRounds = 32;
    for (int i = 0; i < kRounds; ++i) {
        section.instructions.emplace_back(OpCode::LOAD, OpFlags::None, compiler::common::SourceLocation(),
                                          std::vector<Primitive>{Primitive::Integer(0)});
        section.instructions.emplace_back(OpCode::CALL, OpFlags::AccDiscard, compiler::common::SourceLocation(),
                                          std::vector<Primitive>{Primitive::Integer(0), Primitive::Void()});
    }
    vm::StackFrame frame(ctx, std::make_shared<const vm::Executable>(unit), jex5::code_section_id_t(0), w.root,
                         namespace_t());
    frame.storeVariable(jex5::variable_id_t(0), Variant(w.object));
    vm::Interpreter interpreter(ctx, frame);
    for (auto _ : state) {
        frame.pc = 0;
        while (interpreter.interpret()) {
        }
    }
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations() * kRounds),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VmCallCallableObject);

} // namespace
