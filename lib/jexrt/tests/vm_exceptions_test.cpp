#include "support/log_capture.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/vm/exception_keys.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using jex5::ExceptionInfo;
using jex5::TryFrame;
using Scope = TryFrame::CatchScope;

class ExceptionProbe : public ProbeObject, public IJEXExceptionObject {
public:
    using ProbeObject::ProbeObject;
    std::shared_ptr<jex_exception_info> exceptionInfo() override { return info; }
    void setExceptionInfo(const std::shared_ptr<jex_exception_info>& given) override { info = given; }
    std::shared_ptr<jex_exception_info> info;
};

ExceptionInfo filter(const char16_t* category, std::int64_t code, std::int64_t subCode) {
    return ExceptionInfo(namespace_t::fromString(string_t(category)), code, subCode);
}

TryFrame tryFrame(std::uint32_t begin, std::uint32_t end, std::vector<Scope> catches) {
    TryFrame frame;
    frame.tryBegin = begin;
    frame.tryEnd = end;
    frame.catches = std::move(catches);
    return frame;
}

const std::vector<vm::StackDigest>* traceOf(const jex_exception& e) {
    const auto& extra = e.info()->extraInfo();
    const auto found = extra.find(vm::stackTraceKey());
    return found == extra.end() ? nullptr : std::any_cast<std::vector<vm::StackDigest>>(&found->second);
}

// A booted actor whose default exception class makes ExceptionProbe objects.
class ExceptionsTest : public VmTest {
protected:
    ExceptionsTest() {
        manager().registerClass(Class::make(context(), keep(SpecDraft(u"JEX::Common::Core::Exception")),
                                            [](ActorContext& c, const Class& k, const symbol_t& subType) {
                                                return Reference::Local<IJEXObject>(
                                                    Reference::Local<ExceptionProbe>::make(c, k, subType));
                                            },
                                            {}),
                                false);
    }

    // Runs the frame to its end; the exception that left it, if any.
    std::optional<jex_exception> escaping(vm::StackFrame& frame) {
        try {
            run(frame);
        } catch (const jex_exception& e) {
            return e;
        }
        return std::nullopt;
    }

    // The record carried by the exception object in a catch variable.
    static std::shared_ptr<jex_exception_info> caught(const vm::StackFrame& frame, long long var) {
        const Variant value = frame.loadVariable(jex5::variable_id_t(var));
        auto* e = dynamic_cast<IJEXExceptionObject*>(value.object());
        return e ? e->exceptionInfo() : nullptr;
    }

    // 0-2 push two cells and THROW a primitive (SYS 100:4); 3 HALT; handlers at 4, 7 and 10
    // make the result 1, 2 or 3.
    struct ThrowingUnit {
        UnitBuilder u;
        long long e = u.variable(u"e");
        std::uint32_t handler[3] = {4, 7, 10};

        ThrowingUnit() {
            const long long one = u.constant(I(1));
            u.op(OpCode::PUSH, {I(one)}).op(OpCode::PUSH, {I(one)}).op(OpCode::THROW).op(OpCode::HALT);
            for (long long r = 1; r <= 3; ++r)
                u.op(OpCode::PUSH, {I(u.constant(I(r)))}).op(OpCode::STO_RET, {}).op(OpCode::HALT);
        }
        Scope scope(ExceptionInfo info, int h) const {
            return Scope(std::move(info), handler[h], jex5::variable_id_t(e), 0, 0);
        }
    };
};

TEST_F(ExceptionsTest, CatchFiltersTestCategoryCodeAndSubCode) {
    struct Case {
        ExceptionInfo info;
        bool hits;
    };
    const std::vector<Case> cases = {
        {filter(u"", 0, 0), true},       {filter(u"SYS", 0, 0), true},  {filter(u"SYS", 100, 0), true},
        {filter(u"SYS", 100, 4), true},  {filter(u"SYS", 100, 5), false}, {filter(u"SYS", 4, 100), false},
        {filter(u"SYS", 101, 0), false}, {filter(u"App", 0, 0), false},
    };
    for (const Case& c : cases) {
        ThrowingUnit t;
        t.u.section().tryFrames = {tryFrame(0, 3, {t.scope(c.info, 0)})};
        auto frame = frameOf(t.u.build());
        const auto escaped = escaping(*frame);
        const std::string name = c.info.str().q_str().toStdString();
        if (!c.hits) {
            ASSERT_TRUE(escaped) << name;
            EXPECT_TRUE(exceptions::SYS::is_Script_NonThrowableObject(*escaped));
            EXPECT_EQ(frame->pc, 3u) << "the counter stays after the failing instruction";
            continue;
        }
        ASSERT_FALSE(escaped) << name;
        EXPECT_EQ(frame->result().getInteger(), 1) << name;
        EXPECT_TRUE(frame->calcStack.empty()) << "the stack is cut to the clause's depth";
        const auto info = caught(*frame, t.e);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(info->code(), 100);
        EXPECT_EQ(info->subCode(), 4);
    }
}

TEST_F(ExceptionsTest, TheInnermostCoveringTryFrameIsSearchedFirst) {
    struct Case {
        const char* name;
        ExceptionInfo inner;
        long long result;
    };
    for (const Case& c : {Case{"inner hits", filter(u"SYS", 100, 4), 2}, Case{"inner misses", filter(u"App", 0, 0), 1}}) {
        ThrowingUnit t;
        t.u.section().tryFrames = {
            tryFrame(0, 3, {t.scope(filter(u"", 0, 0), 0)}),
            tryFrame(1, 3, {t.scope(c.inner, 1)}),
            tryFrame(3, 12, {t.scope(filter(u"", 0, 0), 2)}), // after the THROW: not covering
        };
        auto frame = frameOf(t.u.build());
        ASSERT_FALSE(escaping(*frame)) << c.name;
        EXPECT_EQ(frame->result().getInteger(), c.result) << c.name;
    }
}

TEST_F(ExceptionsTest, TheFirstHittingClauseOfAFrameTakesTheException) {
    ThrowingUnit t;
    t.u.section().tryFrames = {tryFrame(
        0, 3, {t.scope(filter(u"App", 0, 0), 0), t.scope(filter(u"SYS", 100, 0), 1), t.scope(filter(u"", 0, 0), 2)})};
    auto frame = frameOf(t.u.build());
    ASSERT_FALSE(escaping(*frame));
    EXPECT_EQ(frame->result().getInteger(), 2);
}

TEST_F(ExceptionsTest, ATakenClauseRestoresBothStacksAndLogsTheFrame) {
    LogRecorder log;
    ThrowingUnit t;
    t.u.section().tryFrames = {
        tryFrame(0, 3, {Scope(filter(u"", 0, 0), t.handler[0], jex5::variable_id_t(t.e), 3, 2)})};
    auto frame = frameOf(t.u.build());
    frame->setCaption(string_t(u"Probe"));
    vm::Interpreter interpreter(context(), *frame);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(interpreter.interpret());
    EXPECT_EQ(frame->pc, 4u);
    ASSERT_EQ(frame->calcStack.size(), 3u) << "one cell left after the THROW, padded to three";
    EXPECT_EQ(frame->calcStack[0].to_variant().getInteger(), 1);
    EXPECT_TRUE(frame->calcStack[2].to_variant().isVoid());
    ASSERT_EQ(frame->targetStack.size(), 2u);
    EXPECT_TRUE(frame->targetStack[1].empty());
    const auto lines = log.find(LogLevel::Debug, LogType::Runtime, QStringLiteral("Engine : Exception handling @ "));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Probe"))) << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains(QStringLiteral("PC="))) << "the frame's text without section";
}

TEST_F(ExceptionsTest, AnUncaughtExceptionLeavesWithTheTraceOfTheRunningFrames) {
    ThrowingUnit t;
    auto frame = frameOf(t.u.build());
    Engine::PushedFrame pushed(context().engine(), *frame);
    const auto escaped = escaping(*frame);
    ASSERT_TRUE(escaped);
    EXPECT_TRUE(exceptions::SYS::is_Script_NonThrowableObject(*escaped));
    EXPECT_EQ(frame->pc, 3u);
    EXPECT_EQ(frame->calcStack.size(), 1u) << "the popped operand is gone";
    const auto* trace = traceOf(*escaped);
    ASSERT_NE(trace, nullptr);
    ASSERT_EQ(trace->size(), 1u);
    EXPECT_EQ(trace->front().frameId, frame->frameId.id());
    EXPECT_EQ(trace->front().pc, 2u) << "the failing instruction";
}

TEST_F(ExceptionsTest, ATraceAttachedByAnInnerFrameIsKept) {
    UnitBuilder u;
    const long long obj = u.variable(u"obj");
    u.op(OpCode::THROW, {I(obj)}, OpFlags::In0Variable);
    auto frame = frameOf(u.build());
    auto info = exceptions::SYS::Internal_IllegalOpCode(string_t(u"x")).info();
    info->extraInfo()[vm::stackTraceKey()] = std::vector<vm::StackDigest>(2);
    frame->storeVariable(jex5::variable_id_t(obj), Variant(context().makeExceptionObject(info)));
    Engine::PushedFrame pushed(context().engine(), *frame);
    const auto escaped = escaping(*frame);
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->info(), info);
    ASSERT_NE(traceOf(*escaped), nullptr);
    EXPECT_EQ(traceOf(*escaped)->size(), 2u);
}

// The thrown object and the caught one are one: the record is shared and names the object.
TEST_F(ExceptionsTest, AThrownExceptionObjectIsCaughtAsItselfAndRethrown) {
    UnitBuilder u;
    const long long obj = u.variable(u"obj");
    const long long e = u.variable(u"e");
    u.op(OpCode::THROW, {I(obj)}, OpFlags::In0Variable) // 0
        .op(OpCode::HALT)                               // 1
        .op(OpCode::THROW, {I(e)}, OpFlags::In0Variable); // 2: the catch clause rethrows
    u.section().tryFrames = {tryFrame(0, 1, {Scope(filter(u"SYS", 500, 1), 2, jex5::variable_id_t(e), 0, 0)})};
    auto frame = frameOf(u.build());
    auto info = exceptions::SYS::Internal_IllegalOpCode(string_t(u"x")).info();
    const Reference::Local<IJEXObject> thrown = context().makeExceptionObject(info);
    frame->storeVariable(jex5::variable_id_t(obj), Variant(thrown));
    Engine::PushedFrame pushed(context().engine(), *frame);

    vm::Interpreter interpreter(context(), *frame);
    ASSERT_TRUE(interpreter.interpret());
    EXPECT_EQ(frame->pc, 2u);
    EXPECT_EQ(frame->loadVariable(jex5::variable_id_t(e)).object(), thrown.get());
    ASSERT_TRUE(info->hasExtraInfo(vm::exceptionObjectKey()));
    EXPECT_EQ(std::any_cast<Handle::Id>(info->extraInfo().at(vm::exceptionObjectKey())), thrown.handleId());
    ASSERT_NE(traceOf(jex_exception(info)), nullptr);
    EXPECT_EQ(traceOf(jex_exception(info))->front().pc, 0u);

    try {
        interpreter.interpret();
        ADD_FAILURE() << "the rethrow was caught";
    } catch (const jex_exception& again) {
        EXPECT_EQ(again.info(), info);
        EXPECT_EQ(traceOf(again)->front().pc, 0u) << "the first trace stays";
    }
}

TEST_F(ExceptionsTest, ThrowingWhatIsNoExceptionObjectFails) {
    const Class& plain = manager().registerClass(make(SpecDraft(u"T::Plain")), false);
    const std::vector<Variant> values = {
        Variant(I(1)), Variant(Primitive::Null()), Variant(Primitive()), Variant(Reference::Local<IJEXObject>()),
        Variant(Reference::Local<IJEXObject>(Reference::Local<ProbeObject>::make(context(), plain, symbol_t()))),
    };
    for (const Variant& value : values) {
        UnitBuilder u;
        u.op(OpCode::THROW);
        auto frame = frameOf(u.build());
        frame->push(Variant(value));
        const auto escaped = escaping(*frame);
        ASSERT_TRUE(escaped) << value.toHRString().q_str().toStdString();
        EXPECT_TRUE(exceptions::SYS::is_Script_NonThrowableObject(*escaped));
    }
}

TEST_F(ExceptionsTest, TheLabelPseudoInstructionFailsCatchably) {
    UnitBuilder u;
    const long long e = u.variable(u"e");
    u.op(OpCode::LABEL).op(OpCode::HALT);
    u.section().tryFrames = {tryFrame(0, 1, {Scope(filter(u"", 0, 0), 1, jex5::variable_id_t(e), 0, 0)})};
    auto frame = frameOf(u.build());
    ASSERT_FALSE(escaping(*frame));
    const auto info = caught(*frame, e);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->code(), 500);
    EXPECT_EQ(info->subCode(), 1);
}


// --- compiled scripts ---

class ScriptExceptions : public ExceptionsTest {
protected:
    // A frame of the script, past its source preparation.
    std::unique_ptr<vm::StackFrame> script(const char16_t* text) {
        auto frame = frameOf(compileScript(QString::fromUtf16(text)));
        if (!frame->code().instructions.empty() && frame->code().instructions.front().opc() == OpCode::PREP_SRC)
            frame->pc = 1;
        return frame;
    }
    static Variant var(const vm::StackFrame& frame, const char16_t* name) {
        for (const auto& v : frame.code().all_vars)
            if (v.name == symbol_t(string_t(name)))
                return frame.loadVariable(v.varId);
        ADD_FAILURE() << "no variable " << QString::fromUtf16(name).toStdString();
        return Variant();
    }
};

TEST_F(ScriptExceptions, CatchClausesFilterAndNest) {
    struct Case {
        const char16_t* text;
        long long r;
    };
    const std::vector<Case> cases = {
        {u"var r = 0; try { throw 1; r = 9; } catch SYS-100:4 (e) { r = 1; }", 1},
        {u"var r = 0; try { throw 1; } catch App (e) { r = 1; } catch SYS-100 (e) { r = 2; }", 2},
        {u"var r = 0; try { try { throw 1; } catch App (e) { r = 1; } } catch SYS (e) { r = 3; }", 3},
        {u"var r = 0; try { try { throw 1; } catch (e) { r = 1; } } catch (e) { r = 4; }", 1},
        {u"var r = 0; try { r = 5; } catch (e) { r = 6; }", 5},
    };
    for (const Case& c : cases) {
        auto frame = script(c.text);
        ASSERT_FALSE(escaping(*frame)) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(var(*frame, u"r").getInteger(), c.r) << QString::fromUtf16(c.text).toStdString();
        EXPECT_TRUE(frame->calcStack.empty());
    }
}

TEST_F(ScriptExceptions, FinallyRunsOnEveryWayOut) {
    auto normal = script(u"var r = 0; var s = 0; try { r = 1; } finally { s = 2; }");
    ASSERT_FALSE(escaping(*normal));
    EXPECT_EQ(var(*normal, u"r").getInteger(), 1);
    EXPECT_EQ(var(*normal, u"s").getInteger(), 2);
    EXPECT_TRUE(normal->calcStack.empty());

    auto escapingLoop = script(u"var s = 0; while (true) { try { break; } finally { s = 3; } }");
    ASSERT_FALSE(escaping(*escapingLoop));
    EXPECT_EQ(var(*escapingLoop, u"s").getInteger(), 3);
    EXPECT_TRUE(escapingLoop->calcStack.empty());

    auto thrown = script(u"var s = 0; try { throw 1; } finally { s = 4; }");
    const auto escaped = escaping(*thrown);
    ASSERT_TRUE(escaped);
    EXPECT_TRUE(exceptions::SYS::is_Script_NonThrowableObject(*escaped));
    EXPECT_EQ(var(*thrown, u"s").getInteger(), 4);
}

TEST_F(ScriptExceptions, ARethrowFromACatchClauseKeepsTheObject) {
    auto frame = script(u"var f; try { try { throw 1; } catch (e) { throw; } } catch (g) { f = g; }");
    ASSERT_FALSE(escaping(*frame));
    const Variant e = var(*frame, u"e");
    ASSERT_NE(e.object(), nullptr);
    EXPECT_EQ(var(*frame, u"g").object(), e.object());
    EXPECT_EQ(var(*frame, u"f").object(), e.object());
}

TEST_F(ScriptExceptions, AnUncaughtThrowLeavesWithTheTrace) {
    auto frame = script(u"var a = 1;\nthrow a;");
    Engine::PushedFrame pushed(context().engine(), *frame);
    const auto escaped = escaping(*frame);
    ASSERT_TRUE(escaped);
    const auto* trace = traceOf(*escaped);
    ASSERT_NE(trace, nullptr);
    ASSERT_EQ(trace->size(), 1u);
    EXPECT_EQ(trace->front().frameId, frame->frameId.id());
    ASSERT_LT(trace->front().pc, frame->code().instructions.size());
    EXPECT_EQ(frame->code().instructions[trace->front().pc].opc(), OpCode::THROW);
}

} // namespace
} // namespace jex::test
