// The frames of runs that native code starts: the activation that the engine keeps for the next
// depth, opened for each run and closed after it, or a frame of the run's own where that
// activation cannot serve.

#include "vm_support.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/vm/run_frame.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace jex::test {
namespace {

using vm::RunFrame;
using vm::StackFrame;
using Mode = StackFrame::Mode;
using ObjectRef = Reference::Local<IJEXObject>;

const jex5::code_section_id_t kMain(0);

class RunFrames : public VmTest {
protected:
    // Runs without a target run on the root object.
    void SetUp() override { context()._setRootObject(object(define(SpecDraft(u"Test::Root")))); }
    Engine& engine() { return context().engine(); }
    // The frame run to its end: its result's text.
    std::string runToText(StackFrame& frame) {
        engine().execute(frame);
        return text(frame.result());
    }
    const namespace_t ns;
};

TEST_F(RunFrames, RunsOfOneDepthOpenTheKeptActivationEachAsANewFrame) {
    const auto unit = compileScript(QStringLiteral("var a = 40; a + 2;"));
    const StackFrame* activation = nullptr;
    std::uint64_t lastId = 0;
    for (const Mode mode : {Mode::Formula, Mode::Eval, Mode::Normal, Mode::Formula}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const RunFrame run(context(), mode, unit, kMain, ObjectRef(), ns);
        ASSERT_TRUE(run.kept());
        if (activation) {
            EXPECT_EQ(&*run, activation) << "no frame is made for the run";
        }
        activation = &*run;
        EXPECT_EQ(run->mode, mode);
        EXPECT_TRUE(run->traced);
        EXPECT_GT(run->frameId.id(), lastId) << "each run is a new frame to the tools";
        lastId = run->frameId.id();
        EXPECT_EQ(runToText(*run), "(integer)'42'");
        EXPECT_EQ(engine().getStackDepth(), 0u);
    }
}

TEST_F(RunFrames, ALaterRunStartsCleanAndTheEarlierOneHoldsNothing) {
    const Class& box = define(SpecDraft(u"Test::Box"));
    const ObjectRef held = object(box);
    ReferenceManager& references = context().referenceManager();
    const std::uint64_t holdersBefore = references.getLocalReferencedCount(held.handleId());
    UnitBuilder builder;
    const jex5::variable_id_t a(builder.variable(u"a"));
    const jex5::variable_id_t b(builder.variable(u"b"));
    const auto unit = builder.op(OpCode::NOP).build();
    Variant outside(Primitive::Integer(10));
    {
        const RunFrame earlier(context(), Mode::Formula, unit, kMain, ObjectRef(held), ns);
        earlier->storeVariable(a, Variant(held));
        earlier->storeVariableRef(b, &outside);
        earlier->push(Variant(held));
        earlier->targetStack.push_back(held);
        earlier->rare().specialConstants.emplace(sym(u"K"), Variant(held));
        earlier->setCaption(string_t(u"earlier"));
        earlier->setResult(Variant(held));
        EXPECT_TRUE(earlier->isReferencedHandle(held.handleId()));
    }
    EXPECT_EQ(references.getLocalReferencedCount(held.handleId()), holdersBefore);
    const RunFrame later(context(), Mode::Eval, unit, kMain, ObjectRef(), ns);
    ASSERT_TRUE(later.kept());
    EXPECT_TRUE(later->calcStack.empty());
    EXPECT_TRUE(later->targetStack.empty());
    EXPECT_FALSE(later->isReferencedHandle(held.handleId()));
    EXPECT_EQ(later->findSpecialConstant(sym(u"K")), nullptr);
    EXPECT_EQ(str(later->makeCaption()), "");
    EXPECT_TRUE(later->result().isVoid());
    EXPECT_EQ(text(later->loadVariable(a)), "(void)");
    later->storeVariable(b, Variant(Primitive::String(u"own")));
    EXPECT_EQ(text(outside), "(integer)'10'") << "no binding survived";
}

TEST_F(RunFrames, ARunStartedWhileTheActivationIsTakenRunsInAFrameOfItsOwn) {
    const auto first = compileScript(QStringLiteral("1 + 1;"));
    const auto second = compileScript(QStringLiteral("3 * 3;"));
    const RunFrame outer(context(), Mode::Normal, first, kMain, ObjectRef(), ns);
    ASSERT_TRUE(outer.kept());
    {
        // As a run started while the outer frame is bound, before it runs.
        const RunFrame inner(context(), Mode::Formula, second, kMain, ObjectRef(), ns);
        EXPECT_FALSE(inner.kept());
        EXPECT_NE(&*inner, &*outer);
        EXPECT_EQ(runToText(*inner), "(integer)'9'");
    }
    EXPECT_EQ(runToText(*outer), "(integer)'2'");
}

TEST_F(RunFrames, AFailedRunLeavesTheActivationToTheNextRun) {
    const auto failing = UnitBuilder().op(OpCode::NOP).op(OpCode::LABEL, {I(0)}).build();
    const auto unit = compileScript(QStringLiteral("5;"));
    const StackFrame* activation = nullptr;
    {
        const RunFrame run(context(), Mode::Formula, failing, kMain, ObjectRef(), ns);
        ASSERT_TRUE(run.kept());
        activation = &*run;
        EXPECT_THROW(engine().execute(*run), jex_exception);
        EXPECT_EQ(engine().getStackDepth(), 0u);
    }
    const RunFrame next(context(), Mode::Formula, unit, kMain, ObjectRef(), ns);
    ASSERT_TRUE(next.kept());
    EXPECT_EQ(&*next, activation);
    EXPECT_EQ(runToText(*next), "(integer)'5'");
}

TEST_F(RunFrames, DepthsBeyondTheKeptActivationsMakeFramesOfTheirOwn) {
    const auto unit = compileScript(QStringLiteral("7;"));
    StackFrame marker(context(), Mode::Event, unit, kMain, ObjectRef(), namespace_t());
    const auto keptHere = [&] { return RunFrame(context(), Mode::Formula, unit, kMain, ObjectRef(), ns).kept(); };
    std::deque<Engine::PushedFrame> pushed;
    while (keptHere() && pushed.size() < 5000)
        pushed.emplace_back(engine(), marker);
    const std::size_t firstOwn = pushed.size();
    EXPECT_GE(firstOwn, 16u) << "the first depths keep their activations";
    EXPECT_LT(firstOwn, 5000u) << "runaway nesting keeps no activation per depth";
    pushed.emplace_back(engine(), marker);
    {
        const RunFrame beyond(context(), Mode::Formula, unit, kMain, ObjectRef(), ns);
        EXPECT_FALSE(beyond.kept());
        engine().execute(*beyond);
        EXPECT_EQ(text(beyond->result()), "(integer)'7'");
    }
    pushed.pop_back();
    pushed.pop_back();
    EXPECT_TRUE(keptHere());
}

} // namespace
} // namespace jex::test
