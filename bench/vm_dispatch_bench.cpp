// The interpreter's dispatch step on a loop-free sequence of the stack and variable
// instructions: the cost of one instruction from fetch to result, which must not allocate.

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/vm/executable.h>
#include <jexrt/vm/interpreter.h>
#include <jexrt/vm/stack_frame.h>

#include <jexc/jex5/bytecode.h>

#include <jex/threading/attached_looper.h>
#include <jex/types/parcel.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace jex;
namespace jex5 = jex::compiler::jex5;
using jex5::OpCode;
using jex5::OpFlags;

// An actor that only owns its context.
class DispatchActor : public Actor {
public:
    DispatchActor(AppContext& app, Looper& looper)
        : Actor(app, (looper.aquire(), looper), ActorAddress(), ActorAddress::create()),
          mContext(std::make_unique<ActorContext>(app, *this, ApiVersion(5), ContextMode::Console,
                                                  ContextOptions::None, std::vector<string_t>{})) {}
    ~DispatchActor() override { mContext.reset(); }

    ActorState state() const override { return ActorState::Running; }
    const ActorContext& context() const override { return *mContext; }
    ActorContext& context() override { return *mContext; }
    const Shell& shell() const override { std::abort(); }
    Shell& shell() override { std::abort(); }
    void post(const ActorAddress&, Parcel&&, std::int32_t) override {}
    bool isFinishing() const override { return false; }
    FinishFlag finishFlag() const override { return mFinish; }
    void start() override {}
    void stop() override {}
    void dispatch(const ActorAddress&, Parcel&&) override {}

private:
    std::shared_ptr<std::atomic<bool>> mFinish = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<ActorContext> mContext;
};

struct World {
    World() {
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))).constData(), 1);
        ::setenv("XDG_CONFIG_DIRS", QFile::encodeName(root.filePath(QStringLiteral("sysconfig"))).constData(), 1);
        static int argc = 1;
        static char name[] = "jexbench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        if (!AppInfo::isInitialized()) {
            static const QByteArray exe = QFile::encodeName(root.filePath(QStringLiteral("norvane")));
            const char* args[] = {exe.constData()};
            AppInfo::initialize(1, args, false, QUuid::createUuid(), {u"Bench", u"Bench", u"Bench", u"Bench"},
                                u"1.0", u"", 0x01000000, 1, {u"Bench", u"Bench", u"Bench", u"Bench"},
                                u"bench.example", ApiSet::Desktop, 1, 8, 0x200000);
        }
        app = std::make_unique<AppContext>();
        actor = std::make_unique<DispatchActor>(*app, AppContext::mainLooper());
        scope = std::make_unique<ActorContextScope>(actor->context().enter());
        actor->context().setup();
    }

    QTemporaryDir root;
    std::unique_ptr<AppContext> app;
    std::unique_ptr<DispatchActor> actor;
    std::unique_ptr<ActorContextScope> scope;
};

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
        while (interpreter.interpret()) {
        }
        frame.calcStack.clear();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.counters["ns_per_instruction"] = benchmark::Counter(
        static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VmDispatchStackAndVariables);

} // namespace
