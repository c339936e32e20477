// The handle of work handed from one actor to another, seen from both sides: its key, its
// subscriber, waiting for the result with and without a time-out, progress, and the
// messages it sends to the subscriber and the publisher.

#include "actor_support.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jex/types/sys_errors.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/task.h>

#include <jex/threading/thread_looper.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace jex::test {
namespace {


using Result = Task::Result;

// What reached a probe actor from a task: the header, the task named and the value.
struct Received {
    std::uint32_t header = 0;
    std::shared_ptr<Task> task; // locked from the weak pointer, or the held one
    bool held = false;          // the task came as a shared pointer
    std::optional<Primitive> primitive;
    std::exception_ptr error;
};

// A booted actor whose root object is the subscriber; its "probe" reports progress through
// the engine as a task's script does.
class TaskTest : public VmTest {
protected:
    TaskTest() {
        std::unique_ptr<Class> made = make(
            SpecDraft(u"T::Subscriber").base(u"__builtin::__Object").method(u"probe", MethodModifier::None, 0, 0));
        made->registerMemberMethod(
            sym(u"probe"), ApiVersion::undefined,
            [this](IJEXObject*, std::vector<Variant>&&) {
                reported = context().engine().setTaskProgress(Primitive::Integer(7));
                return Variant();
            },
            NodeType::Normal);
        cls = &ClassModelTest::manager().registerClass(std::move(made), false);
        subscriberObject = object(*cls);
        context()._setRootObject(subscriberObject);
    }
    ~TaskTest() override {
        actors().broadcast(ActorAddress(), Parcel(Actor::PH_Actor_Stop));
        EXPECT_TRUE(pumpUntil([] { return actors().count() == 0; }));
        mLooper->send([] {});
    }

    static ActorManager& actors() { return ContextWorld::app().actorManager(); }

    // A started probe on the worker looper that keeps what task messages carry.
    std::shared_ptr<ProbeActor> startProbe(const std::shared_ptr<Journal>& journal,
                                           std::shared_ptr<std::vector<Received>> received = nullptr) {
        auto probe = std::make_shared<ProbeActor>(*mLooper, journal);
        if (received)
            probe->inspect = [received](Parcel& parcel) {
                Received r;
                r.header = parcel.header();
                if (parcel.count() == 0)
                    return received->push_back(std::move(r));
                std::any first = parcel.readAny();
                if (auto* held = std::any_cast<std::shared_ptr<Task>>(&first)) {
                    r.task = *held;
                    r.held = true;
                } else {
                    r.task = std::any_cast<std::weak_ptr<Task>>(first).lock();
                }
                std::any second = parcel.readAny();
                if (auto* p = std::any_cast<Primitive>(&second))
                    r.primitive = *p;
                else if (auto* v = std::any_cast<Result>(&second))
                    r.primitive = std::get<Primitive>(*v);
                else
                    r.error = std::any_cast<std::exception_ptr>(second);
                received->push_back(std::move(r));
            };
        actors().startActor(probe);
        EXPECT_TRUE(journal->waitForCount("started", 1));
        return probe;
    }
    // Everything posted so far to the worker actors has been handled.
    void drain() { mLooper->send([] {}); }

    std::shared_ptr<Task> makeTask(std::future<Result>&& future, const ActorAddress& subscriber = ActorAddress(),
                                   const ActorAddress& publisher = ActorAddress(), bool withObject = true) {
        return std::make_shared<Task>(ContextWorld::app(), subscriber, publisher, std::move(future),
                                      withObject ? subscriberObject : Reference::Local<IJEXObject>());
    }

    const Class* cls = nullptr;
    Reference::Local<IJEXObject> subscriberObject;
    std::optional<bool> reported;
    std::unique_ptr<ThreadLooper> mLooper = std::make_unique<ThreadLooper>();
};

// --- identity and subscriber -------------------------------------------------------------

TEST_F(TaskTest, PermanentKeyIsTheBracedLowerCaseIdAndDiffersPerTask) {
    std::promise<Result> p1;
    std::promise<Result> p2;
    const auto first = makeTask(p1.get_future());
    const auto second = makeTask(p2.get_future());
    const QString key = first->makeParmanentKey().str();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^task_\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-"
                                                  "[0-9a-f]{12}\\}$"))
                    .match(key)
                    .hasMatch())
        << key.toStdString();
    EXPECT_EQ(key, QStringLiteral("task_") + first->id().toString());
    EXPECT_NE(first->makeParmanentKey(), second->makeParmanentKey());
    EXPECT_NE(first->id(), second->id());
}

TEST_F(TaskTest, SubscriberIsFoundOnlyInItsOwnActorAndWhileItLives) {
    std::promise<Result> promise;
    const auto task = makeTask(promise.get_future());
    EXPECT_EQ(task->getSubscriber(context()).get(), subscriberObject.get());

    // Another booted actor's context does not own the handle.
    ShellActor other;
    {
        const ActorContextScope scope = other.context().enter();
        other.context().setup();
        EXPECT_TRUE(task->getSubscriber(other.context()).empty());
    }

    std::promise<Result> none;
    EXPECT_TRUE(makeTask(none.get_future(), {}, {}, false)->getSubscriber(context()).empty());

    // A subscriber object that has been collected.
    Reference::Local<IJEXObject> passing = object(*cls);
    std::promise<Result> later;
    const auto orphaned = std::make_shared<Task>(ContextWorld::app(), ActorAddress(), ActorAddress(),
                                                 later.get_future(), passing);
    EXPECT_EQ(orphaned->getSubscriber(context()).get(), passing.get());
    passing.reset();
    context().referenceManager().fullGC(false);
    EXPECT_TRUE(orphaned->getSubscriber(context()).empty());
}

// --- waiting for the result --------------------------------------------------------------

// The waiting thread's own events go on: a timer of the waiting thread delivers the result.
void deliverFromAnEvent(std::promise<Result>& promise, Primitive value) {
    QTimer::singleShot(0, [&promise, value] { promise.set_value(value); });
}

TEST_F(TaskTest, GetWaitsWhileTheThreadsEventsRun) {
    std::promise<Result> promise;
    const auto task = makeTask(promise.get_future());
    EXPECT_TRUE(task->isBusy());
    deliverFromAnEvent(promise, Primitive::Integer(42));
    const Result result = task->get(context());
    EXPECT_EQ(std::get<Primitive>(result).toInteger(), 42);
    EXPECT_FALSE(task->isBusy());
    // A finished task answers again, with or without a time-out.
    EXPECT_EQ(std::get<Primitive>(task->get(context(), 0)).toInteger(), 42);
}

struct TimeoutCase {
    const char* what;
    double seconds;
    bool finished;   // the result is there before the call
    bool fromEvent;  // the result comes from an event while the call waits
    const char* expected; // the primitive's text, or "null"
};

// The case's name stands in the test's listed name, which stays the same from run to run.
void PrintTo(const TimeoutCase& c, std::ostream* os) { *os << c.what; }

class TaskTimeout : public TaskTest, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(TaskTimeout, ReturnsTheResultOrNullWhenTheTimeRunsOut) {
    const TimeoutCase& c = GetParam();
    std::promise<Result> promise;
    const auto task = makeTask(promise.get_future());
    if (c.finished)
        promise.set_value(Primitive::String(u"done"));
    if (c.fromEvent)
        deliverFromAnEvent(promise, Primitive::String(u"late"));
    const Result result = task->get(context(), c.seconds);
    const Primitive& value = std::get<Primitive>(result);
    EXPECT_EQ(value.isNull() ? std::string("null") : str(value.toString()), c.expected) << c.what;
    // A result still on its way must not outlive the promise.
    QCoreApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskTimeout,
    ::testing::Values(TimeoutCase{"zero on an unfinished task polls once", 0, false, true, "null"},
                      TimeoutCase{"zero on a finished task", 0, true, false, "done"},
                      TimeoutCase{"a short time-out runs out", 0.05, false, false, "null"},
                      TimeoutCase{"a time-out on a finished task", 5, true, false, "done"},
                      TimeoutCase{"events run while the time-out lasts", 10, false, true, "late"},
                      TimeoutCase{"a negative time-out waits without limit", -1, false, true, "late"},
                      TimeoutCase{"one beyond the clock's range waits without limit", 1e300, false, true,
                                  "late"}));

TEST_F(TaskTest, AnExceptionGivenAsTheResultIsRethrownUnchanged) {
    std::promise<Result> promise;
    const auto task = makeTask(promise.get_future());
    promise.set_exception(std::make_exception_ptr(exceptions::SYS::General_UnknownError(string_t(u"inside"))));
    for (const double seconds : {-1.0, 0.0}) {
        try {
            seconds < 0 ? task->get(context()) : task->get(context(), seconds);
            ADD_FAILURE() << "no exception";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_General_UnknownError(e));
        }
    }
}

TEST_F(TaskTest, ABrokenPromiseOrAFinishingActorAbortsTheWait) {
    {
        auto promise = std::make_unique<std::promise<Result>>();
        const auto task = makeTask(promise->get_future());
        promise.reset();
        EXPECT_FALSE(task->isBusy());
        try {
            task->get(context());
            ADD_FAILURE() << "no exception";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_Task_Aborted(e));
        }
    }
    // The finishing actor ends the wait at its next step.
    ShellActor waiting;
    const ActorContextScope scope = waiting.context().enter();
    waiting.context().setup();
    std::promise<Result> promise;
    const auto task = makeTask(promise.get_future());
    waiting.setFinishing();
    for (const double seconds : {-1.0, 10.0}) {
        try {
            seconds < 0 ? task->get(waiting.context()) : task->get(waiting.context(), seconds);
            ADD_FAILURE() << "no exception";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_Task_Aborted(e));
        }
    }
}

TEST_F(TaskTest, WithoutAResultStateGetAnswersNull) {
    const auto task = makeTask(std::future<Result>());
    EXPECT_FALSE(task->isBusy());
    EXPECT_TRUE(std::get<Primitive>(task->get(context())).isNull());
    EXPECT_TRUE(std::get<Primitive>(task->get(context(), 1)).isNull());
}

// --- reports to the subscriber -----------------------------------------------------------

TEST_F(TaskTest, ProgressAndResultsReachTheSubscriberActor) {
    auto journal = std::make_shared<Journal>();
    auto received = std::make_shared<std::vector<Received>>();
    const auto subscriber = startProbe(journal, received);
    const ActorAddress publisher = ActorAddress::create();
    std::promise<Result> promise;
    const auto task = makeTask(promise.get_future(), subscriber->address(), publisher);
    EXPECT_TRUE(task->getProgress().isNull());

    task->setProgress(Primitive::Integer(30));
    task->notifyResult(Result(Primitive::String(u"value")));
    task->notifyResult(std::make_exception_ptr(exceptions::SYS::General_UnknownError(string_t(u"x"))));
    ASSERT_TRUE(journal->waitForCount("message", 3));
    drain();
    EXPECT_EQ(task->getProgress().toInteger(), 30);

    ASSERT_EQ(received->size(), 3u);
    const std::vector<std::uint32_t> headers{Actor::PH_RT_TaskProgress, Actor::PH_RT_TaskResult,
                                             Actor::PH_RT_TaskResult};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*received)[i].header, headers[i]) << i;
        EXPECT_EQ((*received)[i].task, task) << i;
    }
    for (const auto& entry : journal->of("message"))
        EXPECT_EQ(entry.sender, publisher);
    EXPECT_EQ((*received)[0].primitive->toInteger(), 30);
    EXPECT_FALSE((*received)[0].held);
    EXPECT_EQ(str((*received)[1].primitive->toString()), "value");
    EXPECT_FALSE((*received)[1].held);
    ASSERT_TRUE((*received)[2].error);
    EXPECT_TRUE((*received)[2].held) << "an exception result keeps its task alive";
    received->clear();
}

TEST_F(TaskTest, WithoutASubscriberObjectProgressIsKeptAndNothingIsSent) {
    auto journal = std::make_shared<Journal>();
    const auto subscriber = startProbe(journal);
    std::promise<Result> promise;
    const auto task = makeTask(promise.get_future(), subscriber->address(), ActorAddress(), false);
    task->setProgress(Primitive::String(u"half"));
    task->notifyResult(Result(Primitive::Integer(1)));
    task->notifyResult(std::make_exception_ptr(std::runtime_error("lost")));
    drain();
    EXPECT_EQ(journal->count("message"), 0u);
    EXPECT_EQ(str(task->getProgress().toString()), "half");
}

TEST_F(TaskTest, ReportsOfATaskNotOwnedBySharedPointersFail) {
    std::promise<Result> promise;
    Task task(ContextWorld::app(), ActorAddress(), ActorAddress(), promise.get_future(), subscriberObject);
    EXPECT_THROW(task.setProgress(Primitive::Integer(1)), std::bad_weak_ptr);
    EXPECT_THROW(task.notifyResult(Result(Primitive::Integer(1))), std::bad_weak_ptr);
    EXPECT_THROW(task.notifyResult(std::exception_ptr()), std::bad_weak_ptr);
}

// --- progress from a running script ------------------------------------------------------

TEST_F(TaskTest, TheEngineReportsProgressOnlyFromAnOutermostTaskFrame) {
    using Mode = vm::StackFrame::Mode;
    struct Row {
        const char* what;
        Mode mode;
        bool withTask;
        bool taskAlive;
        bool expected;
    };
    const Row rows[] = {
        {"a task frame of a live task", Mode::AsyncTask, true, true, true},
        {"a task frame whose task is gone", Mode::AsyncTask, true, false, false},
        {"a task frame without a task", Mode::AsyncTask, false, false, false},
        {"another kind of frame", Mode::Normal, true, true, false},
    };
    const auto unit = compileScript(QStringLiteral("probe();"));
    for (const Row& r : rows) {
        std::promise<Result> promise;
        auto task = makeTask(promise.get_future(), {}, {}, false);
        auto frame = frameOf(unit, r.mode);
        if (r.withTask)
            frame->rare().task = task;
        if (!r.taskAlive)
            task.reset();
        reported.reset();
        context().engine().execute(*frame);
        ASSERT_TRUE(reported) << r.what;
        EXPECT_EQ(*reported, r.expected) << r.what;
        if (task) {
            EXPECT_EQ(task->getProgress().isNull(), !r.expected) << r.what;
        }
        if (r.expected) {
            EXPECT_EQ(task->getProgress().toInteger(), 7) << r.what;
        }
    }
    EXPECT_FALSE(context().engine().setTaskProgress(Primitive::Integer(1))) << "nothing runs";
}

// --- stopping the publisher --------------------------------------------------------------

TEST_F(TaskTest, DroppingTheLastShareAsksThePublisherToStop) {
    auto journal = std::make_shared<Journal>();
    auto publisher = startProbe(journal);
    const ActorAddress address = publisher->address();
    publisher.reset();
    std::promise<Result> promise;
    auto task = makeTask(promise.get_future(), ActorAddress::create(), address);
    task.reset();
    ASSERT_TRUE(journal->waitForCount("destroyed", 1));
    EXPECT_EQ(journal->count("stopping"), 1u);

    // The publisher is gone: a further stop request reaches nobody, without error.
    std::promise<Result> again;
    makeTask(again.get_future(), ActorAddress::create(), address)->abort();
    EXPECT_EQ(actors().count(), 0u);
}

} // namespace
} // namespace jex::test
