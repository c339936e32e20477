#include "simple_object_support.h"
#include "vm_support.h"

#include <jexrt/runtime/engine.h>
#include <jexrt/vm/variant_digest.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace jex::test {
namespace {

using Mode = vm::StackFrame::Mode;
using variable_id_t = jex5::variable_id_t;

// Frames pushed on the engine's stack as executing frames, over one unit with the variables
// "a" (id 0, visible) and "hidden" (id 1, not visible).
class EngineStack : public VmTest {
protected:
    EngineStack() {
        UnitBuilder builder;
        builder.variable(u"a");
        builder.variable(u"hidden");
        builder.op(OpCode::NOP);
        mUnit = builder.build();
        mClass = &define(SpecDraft(u"T::Holder").method(u"run"));
    }

    Engine& engine() { return context().engine(); }

    vm::StackFrame& push(Mode mode = Mode::Normal, Reference::Local<IJEXObject> target = {}) {
        auto frame = std::make_unique<vm::StackFrame>(context(), mode, mUnit, jex5::code_section_id_t(0), target,
                                                      namespace_t());
        frame->setVisibleVariables({0});
        frame->storeVariable(variable_id_t(0), Variant(Primitive::Integer(10)));
        frame->storeVariable(variable_id_t(1), Variant(Primitive::Integer(20)));
        mFrames.push_back(std::move(frame));
        mPushed.push_back(std::make_unique<Engine::PushedFrame>(engine(), *mFrames.back()));
        return *mFrames.back();
    }

    static Primitive valueOf(const std::optional<Engine::StackVariable>& variable) {
        EXPECT_TRUE(variable.has_value());
        return variable ? variable->first.getPrimitive() : Primitive();
    }

    void TearDown() override {
        while (!mPushed.empty())
            mPushed.pop_back();
        // Innermost first, as frames end.
        while (!mFrames.empty())
            mFrames.pop_back();
    }

    std::shared_ptr<const vm::Executable> mUnit;
    const Class* mClass = nullptr;
    std::vector<std::unique_ptr<vm::StackFrame>> mFrames;
    std::vector<std::unique_ptr<Engine::PushedFrame>> mPushed;
};

TEST_F(EngineStack, NothingRunningGivesEmptyAnswers) {
    EXPECT_TRUE(engine().getStackTrace(vm::StackDigestOption::WithVariables).empty());
    EXPECT_EQ(engine().getStackTop(vm::StackDigestOption::Simple).frameId, 0u);
    EXPECT_FALSE(engine().getStackVariable(1, sym(u"a")).has_value());
    EXPECT_FALSE(engine().getStackVariable(1, variable_id_t(0)).has_value());
    EXPECT_TRUE(engine().getTargetObject().empty());
    const auto object = this->object(*mClass);
    EXPECT_FALSE(engine().isReferencedFromStack(object.handleId()));
}

TEST_F(EngineStack, TraceSkipsUntracedFramesOutermostFirst) {
    const auto outer = push().frameId.id();
    push(Mode::Event); // a marker frame: not traced
    const auto inner = push().frameId.id();
    const auto trace = engine().getStackTrace(vm::StackDigestOption::Simple);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].frameId, outer);
    EXPECT_EQ(trace[1].frameId, inner);
    EXPECT_TRUE(trace[1].variables.empty()) << "no variables without the option";
    EXPECT_EQ(engine().getStackTrace(vm::StackDigestOption::WithVariables)[1].variables.size(), 2u);
}

TEST_F(EngineStack, VariablesAreFoundByVisibleNameOrById) {
    push();
    const auto id = push().frameId.id();
    EXPECT_EQ(valueOf(engine().getStackVariable(id, sym(u"a"))), Primitive::Integer(10));
    EXPECT_EQ(valueOf(engine().getStackVariable(id, sym(u"A"))), Primitive::Integer(10)) << "names ignore case";
    EXPECT_FALSE(engine().getStackVariable(id, sym(u"hidden")).has_value()) << "not visible at this point";
    EXPECT_EQ(valueOf(engine().getStackVariable(id, variable_id_t(1))), Primitive::Integer(20))
        << "the id form ignores visibility";
    EXPECT_FALSE(engine().getStackVariable(id, variable_id_t(2)).has_value()) << "beyond the variables";
    EXPECT_FALSE(engine().getStackVariable(id, variable_id_t()).has_value()) << "the invalid id";
    EXPECT_FALSE(engine().getStackVariable(id + 100, sym(u"a")).has_value()) << "not on the stack";
    EXPECT_TRUE(engine().getStackVariable(id, sym(u"a"))->second.isUnspecified());
}

TEST_F(EngineStack, SetStackVariableChangesOnlyWhatItFinds) {
    vm::StackFrame& outer = push();
    vm::StackFrame& inner = push();
    const auto id = inner.frameId.id();

    engine().setStackVariable(id, sym(u"a"), Variant(Primitive::Integer(11)));
    engine().setStackVariable(id, sym(u"hidden"), Variant(Primitive::Integer(21)));
    engine().setStackVariable(id + 100, sym(u"a"), Variant(Primitive::Integer(99)));
    engine().setStackVariable(id, variable_id_t(5), Variant(Primitive::Integer(99)));
    EXPECT_EQ(inner.loadVariable(variable_id_t(0)).getPrimitive(), Primitive::Integer(11));
    EXPECT_EQ(inner.loadVariable(variable_id_t(1)).getPrimitive(), Primitive::Integer(20));
    EXPECT_EQ(outer.loadVariable(variable_id_t(0)).getPrimitive(), Primitive::Integer(10)) << "other frames stay";

    engine().setStackVariable(id, variable_id_t(1), Variant(Primitive::Integer(21)));
    EXPECT_EQ(inner.loadVariable(variable_id_t(1)).getPrimitive(), Primitive::Integer(21));
}

TEST_F(EngineStack, ObjectsHeldByFramesAreReferencedFromTheStack) {
    const auto held = object(*mClass);
    const auto target = object(*mClass);
    const auto loose = object(*mClass);
    push(Mode::Normal, target).storeVariable(variable_id_t(1), Variant(held));
    push();
    EXPECT_TRUE(engine().isReferencedFromStack(held.handleId()));
    EXPECT_TRUE(engine().isReferencedFromStack(target.handleId()));
    EXPECT_FALSE(engine().isReferencedFromStack(loose.handleId()));
}

// A generic object that only a running frame holds is not temporary.
class TemporaryObjects : public SimpleObjectTest {};

TEST_F(TemporaryObjects, AnObjectHeldByARunningFrameIsNotTemporary) {
    const Class& cls = defineTest(SpecDraft(u"T::Plain"));
    const auto held = make(cls);
    const auto loose = make(cls);
    UnitBuilder builder;
    builder.variable(u"x");
    builder.op(OpCode::NOP);
    vm::StackFrame frame(context(), Mode::Normal, builder.build(), jex5::code_section_id_t(0), {}, namespace_t());
    frame.storeVariable(variable_id_t(0), Variant(held));
    EXPECT_TRUE(held->isTemporaryObject()) << "a frame that does not run holds nothing";
    const Engine::PushedFrame running(context().engine(), frame);
    EXPECT_FALSE(held->isTemporaryObject());
    EXPECT_TRUE(loose->isTemporaryObject());
}

TEST_F(EngineStack, TargetObjectIsTheInnermostFramesThis) {
    const auto first = object(*mClass);
    const auto second = object(*mClass);
    push(Mode::Normal, first);
    EXPECT_EQ(engine().getTargetObject().handleId(), first.handleId());
    push(Mode::Normal, second);
    EXPECT_EQ(engine().getTargetObject().handleId(), second.handleId());
    push();
    EXPECT_TRUE(engine().getTargetObject().empty()) << "a frame without target";
}

} // namespace
} // namespace jex::test
