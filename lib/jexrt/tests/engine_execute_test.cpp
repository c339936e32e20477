#include "support/log_capture.h"
#include "stack_overflow_support.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/held_run.h>
#include <jexrt/runtime/input_hook.h>
#include <jexrt/runtime/shell.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using Mode = vm::StackFrame::Mode;
using SectionType = jex5::Bytecode::SectionType;

class ExceptionProbe : public ProbeObject, public IJEXExceptionObject {
public:
    using ProbeObject::ProbeObject;
    std::shared_ptr<jex_exception_info> exceptionInfo() override { return info; }
    void setExceptionInfo(const std::shared_ptr<jex_exception_info>& given) override { info = given; }
    std::shared_ptr<jex_exception_info> info;
};

// A one-section unit with a section type and name of its own.
std::shared_ptr<const vm::Executable> namedUnit(SectionType type, const char16_t* name,
                                                std::vector<OpCode> ops = {OpCode::NOP}) {
    auto unit = std::make_shared<jex5::Bytecode>();
    unit->src.setSource(compiler::common::SourceHolder(QUrl(QStringLiteral("file:///test/named.jex")), string_t(u"")));
    unit->codes[0].type = type;
    unit->codes[0].name = string_t(name);
    for (OpCode op : ops)
        unit->codes[0].instructions.emplace_back(op, OpFlags::None, compiler::common::SourceLocation(),
                                                 std::vector<Primitive>{});
    return std::make_shared<const vm::Executable>(unit);
}

// Stops at once with SYS Internal_IllegalOpCode: the label pseudo-instruction never runs.
std::shared_ptr<const vm::Executable> failingUnit() {
    return UnitBuilder().op(OpCode::NOP).op(OpCode::LABEL, {I(0)}).build();
}

// A booted actor whose root object has a native "onException" that a test decides about.
// The guards the engine takes around its runs, asked as the input hook asks them.
struct InputGuards : InputHook {
    using InputHook::inputGuardHitTest;
    // Drops every unlocked guard, so that earlier runs cannot answer.
    static void forgetUnlocked() { inputGuardHitTest(Clock::now() + std::chrono::hours(24)); }
};

class EngineExecute : public ::testing::Test {
    // First: the objects below die before their actor.
    ShellActor mActor;
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;

protected:
    // The arity of the root's "onException".
    explicit EngineExecute(int minArgs = 1, int maxArgs = 1) : mScope(mActor.context().enter()) {
        context().setup();
        probeException();
        root = Reference::Local<IJEXObject>(
            Reference::Local<ProbeObject>::make(context(), defineRoot(minArgs, maxArgs), symbol_t()));
        context()._setRootObject(root);
    }

    ActorContext& context() { return mActor.context(); }
    ClassManager& manager() { return context().classManager(); }

    std::unique_ptr<vm::StackFrame> frameOf(std::shared_ptr<const vm::Executable> unit, Mode mode = Mode::Normal) {
        return std::make_unique<vm::StackFrame>(context(), mode, std::move(unit), jex5::code_section_id_t(0),
                                                Reference::Local<IJEXObject>(), namespace_t());
    }

    // A compiled script, from its source preparation on.
    std::unique_ptr<vm::StackFrame> scriptFrame(const char* source) {
        auto frame = frameOf(compileScript(QString::fromUtf8(source)));
        EXPECT_EQ(frame->code().instructions.front().opc(), OpCode::PREP_SRC);
        return frame;
    }

    void probeException() {
        std::unique_ptr<Class> cls = Class::make(
            context(), mSpecs.emplace_back(SpecDraft(u"JEX::Common::Core::Exception").build()),
            [](ActorContext& c, const Class& k, const symbol_t& subType) {
                return Reference::Local<IJEXObject>(Reference::Local<ExceptionProbe>::make(c, k, subType));
            },
            {});
        manager().registerClass(std::move(cls), false);
    }

    const Class& defineRoot(int minArgs, int maxArgs) {
        std::unique_ptr<Class> cls = Class::make(
            context(),
            mSpecs.emplace_back(
                SpecDraft(u"T::Root").method(u"onException", MethodModifier::None, minArgs, maxArgs).build()),
            testFactory(), {});
        cls->registerMemberMethod(
            sym(u"onException"), ApiVersion::undefined,
            [this](IJEXObject*, std::vector<Variant>&& args) {
                ++handlerCalls;
                if (!args.empty())
                    if (auto* e = dynamic_cast<IJEXExceptionObject*>(args.front().object()))
                        handlerInfo = e->exceptionInfo();
                handlerTime = InputHook::Clock::now();
                if (onHandler)
                    onHandler();
                return Variant(Primitive::Boolean(handlerAnswer));
            },
            NodeType::Normal);
        return manager().registerClass(std::move(cls), false);
    }

    Engine& engine() { return context().engine(); }

    void setSetting(const char16_t* key, Primitive value) {
        ASSERT_TRUE(context().property().set(ContextProperty::Level::PerActorDefault,
                                             qname_t::fromString(string_t(key)), value));
    }

    Reference::Local<IJEXObject> root;
    int handlerCalls = 0;
    bool handlerAnswer = false;
    // When the script's exception handler ran: within the run's input guard.
    InputHook::Clock::time_point handlerTime;
    std::shared_ptr<jex_exception_info> handlerInfo;
    std::function<void()> onHandler;
};

TEST_F(EngineExecute, RunsTheFrameToItsEndWithTheRootAsThis) {
    auto frame = scriptFrame("var a = 40; a = 2; a;");
    ASSERT_TRUE(frame->targetStack.empty());
    engine().execute(*frame);

    EXPECT_EQ(frame->result().toInteger(), 2);
    ASSERT_EQ(frame->targetStack.size(), 1u);
    EXPECT_EQ(frame->targetStack.front().get(), root.get());
    EXPECT_FALSE(engine().isRunning());
    EXPECT_EQ(engine().getStackDepth(), 0u);
    EXPECT_FALSE(engine().isAborted());
}

TEST_F(EngineExecute, LogsStartAndEndOfAnOutermostExecutionAtDebug) {
    LogRecorder log;
    auto frame = scriptFrame("1;");
    const string_t section = frame->code().name;
    engine().execute(*frame);

    const QString start = QStringLiteral("Engine exec[0] : src=file:///test/script.jex ") + section.q_str();
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::Runtime, start).size(), 1u) << log.texts().join('\n').toStdString();
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::Runtime, QStringLiteral("Engine exec[0] : OK")).size(), 1u);
    EXPECT_FALSE(log.mentions(QStringLiteral("escaped")));
}

TEST_F(EngineExecute, LogLevelFollowsTheKindOfExecution) {
    struct Case {
        const char* what;
        SectionType type;
        const char16_t* name;
        bool tracedBelow;
        LogLevel expected;
    };
    const Case cases[] = {
        {"main section", SectionType::Main, u"main", false, LogLevel::Debug},
        {"reference initialiser", SectionType::RefInit, u"ref_init", false, LogLevel::Verbose},
        {"reference evaluation", SectionType::RefEval, u"ref_eval", false, LogLevel::Verbose},
        {"event handler outside compatibility mode", SectionType::Method, u"'T::onEvent'", false, LogLevel::Debug},
        {"traced frame below", SectionType::Main, u"main", true, LogLevel::Verbose},
    };
    for (const Case& c : cases) {
        LogRecorder log;
        auto below = frameOf(namedUnit(SectionType::Main, u"below"));
        std::unique_ptr<Engine::PushedFrame> pushed;
        if (c.tracedBelow)
            pushed = std::make_unique<Engine::PushedFrame>(engine(), *below);
        auto frame = frameOf(namedUnit(c.type, c.name));
        engine().execute(*frame);
        const std::size_t depth = c.tracedBelow ? 1 : 0;
        const QString ok = QStringLiteral("Engine exec[%1] : OK").arg(depth);
        EXPECT_EQ(log.find(c.expected, LogType::Runtime, ok).size(), 1u) << c.what;
    }
}

TEST_F(EngineExecute, UntracedFramesBelowDoNotMakeAnExecutionNested) {
    auto marker = frameOf(namedUnit(SectionType::Main, u"marker"), Mode::Event);
    ASSERT_FALSE(marker->traced);
    Engine::PushedFrame pushed(engine(), *marker);
    auto frame = frameOf(failingUnit());
    EXPECT_THROW(engine().execute(*frame), jex_exception);
    EXPECT_EQ(handlerCalls, 1) << "outermost: the root object's handler is asked";
    EXPECT_EQ(engine().getStackDepth(), 1u);
}

TEST_F(EngineExecute, ScriptCallsLogTheirRunsOnlyWhileTheRuntimeLogTakesVerbose) {
    // A call made by running script code takes its short road, without log lines, unless the
    // runtime log would write them; the level in force when the run starts decides.
    const LogLevel levels[] = {LogLevel::Verbose, LogLevel::Debug, LogLevel::Verbose};
    for (LogLevel level : levels) {
        LogRecorder log;
        Log::setLogLevel(LogType::Runtime, level);
        auto frame = scriptFrame("function f(n) { return n + 1; } f(f(1));");
        engine().execute(*frame);
        const std::size_t expected = level == LogLevel::Verbose ? 2u : 0u;
        EXPECT_EQ(log.find(LogLevel::Verbose, LogType::Runtime, QStringLiteral("Engine exec[1] : OK")).size(), expected)
            << "level " << int(level);
        EXPECT_EQ(engine().getStackDepth(), 0u);
    }
}

TEST_F(EngineExecute, AnAbortStopsTheNextScriptCall) {
    // The aborting native call runs inside f; the call of g after it never starts. The class
    // outlives the test's actor, so its class declaration lives as long as the program.
    static std::deque<ClassSpec> specs;
    std::unique_ptr<Class> cls = Class::make(
        context(), specs.emplace_back(SpecDraft(u"T::Stopper").method(u"stop", MethodModifier::None, 0, 0).build()),
        testFactory(), {});
    cls->registerMemberMethod(
        sym(u"stop"), ApiVersion::undefined,
        [this](IJEXObject*, std::vector<Variant>&&) {
            engine().abort();
            return Variant();
        },
        NodeType::Normal);
    const Class& stopper = manager().registerClass(std::move(cls), false);
    auto object = Reference::Local<IJEXObject>(Reference::Local<ProbeObject>::make(context(), stopper, symbol_t()));
    ASSERT_FALSE(engine().isAborted());
    auto call = scriptFrame("function g() { return 2; } function f(s) { s.stop(); return g(); } f(s);");
    call->rare().specialConstants.emplace(sym(u"s"), Variant(object));
    engine().execute(*call);
    EXPECT_TRUE(engine().isAborted());
    EXPECT_TRUE(call->result().isVoid()) << "g never ran, f never returned";
    EXPECT_EQ(engine().getStackDepth(), 0u);
}

// Frames end innermost first, as they nest; a vector would destroy them first to last.
template <typename T>
void endInnermostFirst(std::vector<T>& nested) {
    while (!nested.empty())
        nested.pop_back();
}

TEST_F(EngineExecute, DepthLimitLetsTheLastFrameRunAndRefusesTheNext) {
    struct Case {
        std::uint64_t limit;
        std::size_t pushed;
        bool overflows;
    };
    const Case cases[] = {{0, 64, false}, {1, 0, false}, {1, 1, false}, {1, 2, true},
                          {3, 3, false},  {3, 4, true},  {3, 10, true}};
    for (const Case& c : cases) {
        LogRecorder log;
        engine().setMaxStackDepth(c.limit);
        std::vector<std::unique_ptr<vm::StackFrame>> frames;
        std::vector<std::unique_ptr<Engine::PushedFrame>> pushed;
        for (std::size_t i = 0; i < c.pushed; ++i) {
            frames.push_back(frameOf(namedUnit(SectionType::Main, u"outer"), Mode::Event));
            pushed.push_back(std::make_unique<Engine::PushedFrame>(engine(), *frames.back()));
        }
        auto frame = scriptFrame("5;");
        const std::string what = "limit " + std::to_string(c.limit) + ", depth " + std::to_string(c.pushed);
        EXPECT_EQ(isStackOverflow([&] { engine().execute(*frame); }), c.overflows) << what;
        EXPECT_EQ(engine().getStackDepth(), c.pushed) << what;
        const QString prefix = QStringLiteral("Engine exec[%1] : ").arg(c.pushed);
        EXPECT_EQ(log.find(LogLevel::Error, LogType::Runtime, prefix + QStringLiteral("Stack Overflow")).size(),
                  c.overflows ? 1u : 0u)
            << what;
        EXPECT_EQ(log.mentions(prefix + QStringLiteral("escaped")), c.overflows) << what;
        EXPECT_EQ(frame->result().toInteger(), c.overflows ? 0 : 5) << what;
        EXPECT_EQ(handlerCalls, 0) << "a stack overflow is thrown before the handler could run";
        EXPECT_FALSE(engine().isAborted());
        frame.reset();
        endInnermostFirst(pushed);
        endInnermostFirst(frames);
    }
}

// Eats native stack in steps until less than `keep` bytes are left, then runs.
void withNativeStackBelow(std::size_t keep, const std::function<void()>& run) {
    volatile char chunk[8 * 1024];
    chunk[0] = 1;
    if (Engine::remainingNativeStack() > keep + sizeof(chunk))
        withNativeStackBelow(keep, run);
    else
        run();
    chunk[sizeof(chunk) - 1] = chunk[0];
}

TEST_F(EngineExecute, WithoutLimitTheNativeStackStillStopsDeepNesting) {
    engine().setMaxStackDepth(0);
    const std::size_t margin = Engine::nativeStackMargin();
    ASSERT_GT(margin, 0u) << "the thread's stack bounds are known";
    ASSERT_GT(Engine::remainingNativeStack(), 2 * margin);

    // In this order: the engine's very first execution starts under a marker frame, so no
    // outermost execution has read the thread's stack yet.
    struct Case {
        const char* what;
        std::size_t markers;
    };
    const Case cases[] = {{"first execution, under a marker frame", 1}, {"outermost", 0}, {"under three markers", 3}};
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<vm::StackFrame>> markers;
        std::vector<std::unique_ptr<Engine::PushedFrame>> pushed;
        for (std::size_t i = 0; i < c.markers; ++i) {
            markers.push_back(frameOf(namedUnit(SectionType::Main, u"marker"), Mode::Event));
            pushed.push_back(std::make_unique<Engine::PushedFrame>(engine(), *markers.back()));
        }
        auto frame = scriptFrame("5;");
        bool overflow = false;
        withNativeStackBelow(margin / 2, [&] { overflow = isStackOverflow([&] { engine().execute(*frame); }); });
        EXPECT_TRUE(overflow) << c.what;
        EXPECT_EQ(frame->result().toInteger(), 0) << c.what << ": the frame never ran";
        EXPECT_EQ(engine().getStackDepth(), c.markers) << c.what;
        EXPECT_FALSE(engine().isAborted()) << c.what;

        bool fits = true;
        withNativeStackBelow(margin * 2, [&] { fits = !isStackOverflow([&] { engine().execute(*frame); }); });
        EXPECT_TRUE(fits) << c.what;
        EXPECT_EQ(frame->result().toInteger(), 5) << c.what;
        frame.reset();
        endInnermostFirst(pushed);
        endInnermostFirst(markers);
    }
}

// The main thread's bounds are read without glibc's parse of /proc/self/maps; they must be
// the ones glibc reports (and are, through it, when the stack does not look as expected).
TEST(EngineNativeStack, TheMainThreadFloorIsTheOneGlibcReports) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attr), 0);
    void* address = nullptr;
    std::size_t size = 0;
    ASSERT_EQ(pthread_attr_getstack(&attr, &address, &size), 0);
    pthread_attr_destroy(&attr);
    const char* floor = static_cast<const char*>(address) + std::min(Engine::kNativeStackMargin, size / 4);
    EXPECT_EQ(Engine::nativeStackFloor(), floor);
    EXPECT_EQ(Engine::nativeStackMargin(), std::min(Engine::kNativeStackMargin, size / 4));
}

TEST_F(EngineExecute, NestedExceptionIsRethrownWithoutTheRootHandler) {
    LogRecorder log;
    auto outer = frameOf(namedUnit(SectionType::Main, u"outer"));
    Engine::PushedFrame pushed(engine(), *outer);
    auto frame = frameOf(failingUnit());
    try {
        engine().execute(*frame);
        ADD_FAILURE() << "no exception";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_Internal_IllegalOpCode(e));
    }
    EXPECT_EQ(handlerCalls, 0);
    EXPECT_FALSE(engine().isAborted());
    EXPECT_EQ(engine().getStackDepth(), 1u) << "the failed frame was popped";
    EXPECT_EQ(log.find(LogLevel::Verbose, LogType::Runtime, QStringLiteral("Engine exec[1] : escaped")).size(), 1u);
}

TEST_F(EngineExecute, UnhandledOutermostExceptionAbortsTheEngineForGood) {
    handlerAnswer = false;
    auto frame = frameOf(failingUnit());
    EXPECT_THROW(engine().execute(*frame), jex_exception);
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_TRUE(engine().isAborted());
    EXPECT_EQ(context().shell().shownStatus(), ContextStatus::Aborted);
    ASSERT_TRUE(handlerInfo != nullptr) << "the handler got the script exception object";
    EXPECT_TRUE(exceptions::SYS::is_Internal_IllegalOpCode(jex_exception(handlerInfo)));

    LogRecorder log;
    auto next = scriptFrame("3;");
    engine().execute(*next);
    EXPECT_EQ(next->result().toInteger(), 0) << "an aborted engine runs nothing";
    EXPECT_TRUE(log.texts().filter(QStringLiteral("Engine exec")).isEmpty()) << "and logs nothing";

    engine().dispose();
    EXPECT_TRUE(engine().isAborted()) << "dispose keeps the abort";
}

TEST_F(EngineExecute, HandledOutermostExceptionEndsNormally) {
    LogRecorder log;
    handlerAnswer = true;
    auto frame = frameOf(failingUnit());
    EXPECT_NO_THROW(engine().execute(*frame));
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_FALSE(engine().isAborted());
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::Runtime, QStringLiteral("Engine exec[0] : OK")).size(), 1u);
    EXPECT_FALSE(log.mentions(QStringLiteral("escaped")));

    auto next = scriptFrame("3;");
    engine().execute(*next);
    EXPECT_EQ(next->result().toInteger(), 3) << "the engine stays usable";
}

// The handler's own error leaves the run unhandled, as no handler would: it propagates in the
// place of the one given to the handler, and the engine ends for good.
TEST_F(EngineExecute, AnErrorOfTheHandlerItselfPropagatesAndAbortsTheEngine) {
    onHandler = [] { throw exceptions::SYS::Task_Aborted(); };
    auto frame = frameOf(failingUnit());
    try {
        engine().execute(*frame);
        ADD_FAILURE() << "no exception";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_Task_Aborted(e));
    }
    EXPECT_EQ(engine().getStackDepth(), 0u);
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_TRUE(engine().isAborted());
    EXPECT_EQ(context().shell().shownStatus(), ContextStatus::Aborted);
    auto next = scriptFrame("3;");
    engine().execute(*next);
    EXPECT_EQ(next->result().toInteger(), 0) << "an aborted engine runs nothing";
}

// A native caller that answers one request at a time keeps its engine whether the handler
// leaves the error unhandled or fails itself: only that call ends.
TEST_F(EngineExecute, AFailureThatEndsTheCallOnlyKeepsTheEngineAlsoWhenTheHandlerFails) {
    const struct {
        const char* what;
        std::function<void()> handler;
    } cases[] = {
        {"the handler leaves it unhandled", nullptr},
        {"the handler fails", [] { throw exceptions::SYS::Task_Aborted(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        onHandler = c.handler;
        const Engine::FailureEndsCallOnly callOnly(engine());
        auto frame = frameOf(failingUnit());
        EXPECT_THROW(engine().execute(*frame), jex_exception);
        EXPECT_FALSE(engine().isAborted());
        auto next = scriptFrame("3;");
        engine().execute(*next);
        EXPECT_EQ(next->result().toInteger(), 3);
    }
}

// A run that its handler took up ends where it failed, however much of the failed instruction
// and of the blocks around it its stacks still hold, also at the section's last instruction.
TEST_F(EngineExecute, AHandledRunEndsWhereItFailedWhateverItsStacksHold) {
    const struct {
        const char* what;
        std::function<void(UnitBuilder&)> before; // then an instruction that fails
        bool last;                                // the failing instruction ends the section
    } cases[] = {
        {"an operand taken, at the end", [](UnitBuilder& u) { u.op(OpCode::PUSH, {I(u.constant(I(7)))}); }, true},
        {"inside a block, at the end", [](UnitBuilder& u) { u.op(OpCode::GET_ROOT).op(OpCode::PUSH_THIS); }, true},
        {"operands inside a block, at the end",
         [](UnitBuilder& u) {
             u.op(OpCode::GET_ROOT).op(OpCode::PUSH_THIS).op(OpCode::PUSH, {I(u.constant(I(1)))});
             u.op(OpCode::PUSH, {I(u.constant(I(2)))});
         },
         true},
        {"an operand taken, within the section", [](UnitBuilder& u) { u.op(OpCode::PUSH, {I(u.constant(I(7)))}); },
         false},
    };
    handlerAnswer = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int calls = handlerCalls;
        UnitBuilder u;
        c.before(u);
        u.op(OpCode::LABEL, {I(0)});
        if (!c.last)
            u.op(OpCode::NOP);
        auto frame = frameOf(u.build());
        EXPECT_NO_THROW(engine().execute(*frame));
        EXPECT_EQ(handlerCalls, calls + 1);
        EXPECT_FALSE(engine().isAborted());
        EXPECT_EQ(engine().getStackDepth(), 0u);
        auto next = scriptFrame("3;");
        engine().execute(*next);
        EXPECT_EQ(next->result().toInteger(), 3) << "the engine stays usable";
    }
}

TEST_F(EngineExecute, FormulaFramesRethrowAtOnce) {
    auto frame = frameOf(failingUnit(), Mode::Formula);
    EXPECT_THROW(engine().execute(*frame), jex_exception);
    EXPECT_EQ(handlerCalls, 0);
    EXPECT_FALSE(engine().isAborted());
}

TEST_F(EngineExecute, InputGuardTimeOutComesFromTheSettings) {
    handlerAnswer = true;
    InputGuards::forgetUnlocked();
    // A long time-out, so a slow machine cannot let it elapse.
    setSetting(u"app.input.timeout", Primitive::Integer(3600000));
    auto frame = frameOf(failingUnit());
    engine().execute(*frame);
    EXPECT_TRUE(InputGuards::inputGuardHitTest(handlerTime).empty())
        << "an hour: a press made during the run is not late";

    setSetting(u"app.input.timeout", Primitive::Integer(0));
    auto second = frameOf(failingUnit());
    engine().execute(*second);
    EXPECT_FALSE(InputGuards::inputGuardHitTest(handlerTime).empty())
        << "a time-out of 0: a press made during the run is dropped after it";
}

// A held run takes one guard, under the time-out as it was when the run began, and the runs
// made under it take none of their own.
TEST_F(EngineExecute, AHeldRunGuardsItsRunsWithOneGuardUnderTheTimeOutItBeganWith) {
    handlerAnswer = true;
    struct Case {
        std::int64_t atStart, later; // the time-out when the held run begins, and while it runs
        bool dropped;                // whether a press made during the run is dropped after it
        const char* why;
    };
    const Case cases[] = {
        {3600000, 0, false, "the run under the held one takes no guard of its own under a time-out of 0"},
        {0, 3600000, true, "the held run's guard, begun with a time-out of 0, covers the run made under it"},
    };
    for (const Case& c : cases) {
        InputGuards::forgetUnlocked();
        setSetting(u"app.input.timeout", Primitive::Integer(c.atStart));
        {
            const HeldRun held(engine());
            setSetting(u"app.input.timeout", Primitive::Integer(c.later));
            auto frame = frameOf(failingUnit());
            engine().execute(*frame);
        }
        EXPECT_EQ(!InputGuards::inputGuardHitTest(handlerTime).empty(), c.dropped) << c.why;
    }
}

// Begun while script code runs, or inside another held run, a held run holds nothing: it
// neither takes a guard nor ends the hold of the run around it.
TEST_F(EngineExecute, AHeldRunInsideARunOrAHeldRunHoldsNothing) {
    handlerAnswer = true;
    InputGuards::forgetUnlocked();
    setSetting(u"app.input.timeout", Primitive::Integer(3600000));
    InputHook::Clock::time_point insideRun;
    onHandler = [&] {
        setSetting(u"app.input.timeout", Primitive::Integer(0));
        const HeldRun inner(engine());
        insideRun = InputHook::Clock::now();
        EXPECT_EQ(context().shell().status(), ContextStatus::Busy);
    };
    auto frame = frameOf(failingUnit());
    engine().execute(*frame);
    EXPECT_TRUE(InputGuards::inputGuardHitTest(insideRun).empty()) << "begun inside a run: no guard";

    onHandler = nullptr;
    setSetting(u"app.input.timeout", Primitive::Integer(3600000));
    {
        const HeldRun outer(engine());
        { const HeldRun inner(engine()); }
        setSetting(u"app.input.timeout", Primitive::Integer(0));
        auto second = frameOf(failingUnit());
        engine().execute(*second);
        EXPECT_EQ(context().shell().status(), ContextStatus::Busy) << "the outer one still holds";
    }
    EXPECT_TRUE(InputGuards::inputGuardHitTest(handlerTime).empty())
        << "the inner one's end left the outer hold: the run took no guard under 0";
    EXPECT_EQ(context().shell().status(), ContextStatus::Idle);
}

// The shell shows busy from the held run's start to its end, between its runs too; a formula
// failing under it fails alone, and the next run starts clean.
TEST_F(EngineExecute, AHeldRunShowsBusyThroughoutAndKeepsEachRunsErrorToItself) {
    ASSERT_EQ(context().shell().status(), ContextStatus::Idle);
    {
        const HeldRun held(engine());
        EXPECT_EQ(context().shell().status(), ContextStatus::Busy);
        auto failing = frameOf(failingUnit(), Mode::Formula);
        EXPECT_THROW(engine().execute(*failing), jex_exception);
        EXPECT_EQ(engine().getStackDepth(), 0u);
        EXPECT_EQ(context().shell().status(), ContextStatus::Busy) << "between the runs";
        auto next = frameOf(compileScript(QStringLiteral("var a = 40; a + 2;")), Mode::Formula);
        engine().execute(*next);
        EXPECT_EQ(next->result().toInteger(), 42);
        EXPECT_FALSE(engine().isAborted());
        EXPECT_EQ(handlerCalls, 0);
    }
    EXPECT_EQ(context().shell().status(), ContextStatus::Idle);
    EXPECT_EQ(engine().getStackDepth(), 0u);
}

TEST_F(EngineExecute, OutermostExecutionResetsTheSteppingState) {
    engine().setExecutionMode(ExecutionMode::StepOver);
    engine().setSteppedDepth(4);
    auto frame = scriptFrame("1;");
    engine().execute(*frame);
    EXPECT_EQ(engine().executionMode(), ExecutionMode::NoDebug);
    EXPECT_EQ(engine().steppedDepth(), 0u);
}

TEST_F(EngineExecute, AbortedEngineNeitherRunsNorLogs) {
    engine().abort();
    LogRecorder log;
    auto frame = scriptFrame("1;");
    engine().execute(*frame);
    EXPECT_TRUE(frame->targetStack.empty());
    EXPECT_TRUE(log.texts().filter(QStringLiteral("Engine exec")).isEmpty());
}

TEST_F(EngineExecute, FrameOfAnotherActorIsABrokenInvariant) {
    TestActor other(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Console, ContextOptions::None);
    other.context().setup();
    auto frame = std::make_unique<vm::StackFrame>(other.context(), Mode::Normal, compileScript(QStringLiteral("1;")),
                                                  jex5::code_section_id_t(0), Reference::Local<IJEXObject>(),
                                                  namespace_t());
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            engine().execute(*frame);
        },
        "assert\\(&vmctx\\.ctx == &mCtx\\) failed\\.");
}

// A root whose "onException" cannot take the one argument is not asked.
class EngineTwoArgumentHandler : public EngineExecute {
protected:
    EngineTwoArgumentHandler() : EngineExecute(2, 2) {}
};
class EngineNoArgumentHandler : public EngineExecute {
protected:
    EngineNoArgumentHandler() : EngineExecute(0, 0) {}
};
class EngineOptionalArgumentHandler : public EngineExecute {
protected:
    EngineOptionalArgumentHandler() : EngineExecute(0, -1) {}
};

TEST_F(EngineTwoArgumentHandler, IsNotCalled) {
    handlerAnswer = true;
    auto frame = frameOf(failingUnit());
    EXPECT_THROW(engine().execute(*frame), jex_exception);
    EXPECT_EQ(handlerCalls, 0);
    EXPECT_TRUE(engine().isAborted());
}

TEST_F(EngineNoArgumentHandler, IsNotCalled) {
    handlerAnswer = true;
    auto frame = frameOf(failingUnit());
    EXPECT_THROW(engine().execute(*frame), jex_exception);
    EXPECT_EQ(handlerCalls, 0);
    EXPECT_TRUE(engine().isAborted());
}

TEST_F(EngineOptionalArgumentHandler, IsCalled) {
    handlerAnswer = true;
    auto frame = frameOf(failingUnit());
    EXPECT_NO_THROW(engine().execute(*frame));
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_FALSE(engine().isAborted());
}

} // namespace
} // namespace jex::test
