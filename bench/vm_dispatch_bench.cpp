// The interpreter's dispatch step on a loop-free sequence of the stack and variable
// instructions: the cost of one instruction from fetch to result, which must not allocate.

#include "bench_actor.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/vm/executable.h>
#include <jexrt/vm/interpreter.h>
#include <jexrt/vm/stack_frame.h>

#include <jexc/jex5/bytecode.h>


#include <benchmark/benchmark.h>


#include <memory>
#include <vector>

namespace {

using namespace jex;
namespace jex5 = jex::compiler::jex5;
using jex5::OpCode;
using jex5::OpFlags;

using World = jex::bench::BenchWorld;

World& world() {
    static World* instance = new World();
    return *instance;
}

// 16 rounds of 8 instructions: push a constant, store it, load it, store a constant, copy a
// variable, duplicate, exchange, drop. Each round leaves one cell, dropped after the run.
std::shared_ptr<const vm::Executable> sequence() {
    auto unit = std::make_shared<jex5::Bytecode>();
    unit->src.constants = {Primitive::Integer(1), Primitive::String(u"text")};
    auto& section = unit->codes[0];
    for (int i = 0; i < 2; ++i) {
        jex5::Bytecode::VariableInfo info;
        info.varId = jex5::variable_id_t(i);
        info.kind = jex5::Bytecode::kLocalVariable;
        section.all_vars.push_back(std::move(info));
    }
    auto op = [&](OpCode opc, std::vector<Primitive> operands, OpFlags flags = OpFlags::None) {
        section.instructions.emplace_back(opc, flags, compiler::common::SourceLocation(), std::move(operands));
    };
    const auto I = [](long long v) { return Primitive::Integer(v); };
    for (int round = 0; round < 16; ++round) {
        op(OpCode::PUSH, {I(0)});
        op(OpCode::STO, {I(0), Primitive()});
        op(OpCode::LOAD, {I(0)});
        op(OpCode::STO, {I(1), I(1)}, OpFlags::In0Constant);
        op(OpCode::STO, {I(0), I(1)}, OpFlags::In0Variable);
        op(OpCode::DUP, {});
        op(OpCode::XCHG, {});
        op(OpCode::POP, {});
    }
    return std::make_shared<const vm::Executable>(unit);
}

void BM_VmDispatchStackAndVariables(benchmark::State& state) {
    World& w = world();
    ActorContext& context = w.actor->context();
    vm::StackFrame frame(context, sequence(), jex5::code_section_id_t(0), Reference::Local<IJEXObject>(),
                         namespace_t());
    const std::size_t count = frame.code().instructions.size();
    vm::Interpreter interpreter(context, frame);
    for (auto _ : state) {
        frame.pc = 0;
        interpreter.run();
        frame.calcStack.clear();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.counters["ns_per_instruction"] = benchmark::Counter(
        static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VmDispatchStackAndVariables);

} // namespace
