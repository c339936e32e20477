// The declaration of "JEX::Common::Core::AsyncTask" and its one member, exec: the checks of
// its arguments, the worker actor, the shared task, and the task body that runs the function
// on the worker and answers with its marshalled result.

#include <jex_core/objects/async_task_object.h>

#include <jex_core/declaration_text.h>
#include <jex_core/exceptions/core_errors.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/jexvm_actor.h>
#include <jexrt/runtime/looper_manager.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/task.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/vm/call_arguments.h>
#include <jexrt/vm/stack_frame.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/parcel.h>

#include <QTextStream>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <any>
#include <future>
#include <new>
#include <system_error>
#include <utility>

namespace jex::objects::core {

namespace {

using MarshalledArgs = std::vector<ObjectManager::MarshalledValue>;

// What the worker runs: nothing of the caller's actor, only the function's compiled pieces,
// the marshalled arguments and a weak reference to the task.
class TaskBody {
public:
    TaskBody(std::shared_ptr<const vm::Executable> executable, compiler::jex5::code_section_id_t section,
             namespace_t ns, std::shared_ptr<const MarshalledArgs> args, std::weak_ptr<Task> task)
        : mExecutable(std::move(executable)), mSection(section), mNamespace(std::move(ns)), mArgs(std::move(args)),
          mTask(std::move(task)) {}

    JEXvmActor::InvokeResult operator()(ActorContext& worker) const {
        // The worker lives for one run, however the run ends.
        struct QuitGuard {
            ActorContext& context;
            ~QuitGuard() { context.quit(); }
        } guard{worker};

        std::vector<Variant> params;
        params.reserve(mArgs->size());
        for (const ObjectManager::MarshalledValue& arg : *mArgs)
            params.push_back(worker.objectManager().unmarshal(ObjectManager::MarshalledValue(arg)));

        vm::StackFrame frame(worker, vm::StackFrame::Mode::AsyncTask, mExecutable, mSection,
                             vm::StackFrame::ObjectRef(), mNamespace);
        frame.rare().task = mTask;
        frame.setParams(vm::CallArguments(params));
        worker.engine().execute(frame);
        // Asked to quit while the function ran (abort, the end of its group): its result is void.
        if (worker.isFinishing())
            throw exceptions::SYS::Task_Aborted();
        return worker.objectManager().marshal(frame.detachResult());
    }

private:
    std::shared_ptr<const vm::Executable> mExecutable;
    compiler::jex5::code_section_id_t mSection;
    namespace_t mNamespace;
    std::shared_ptr<const MarshalledArgs> mArgs;
    std::weak_ptr<Task> mTask;
};

builtin::FunctionObject* functionOf(const Reference::Local<IJEXObject>& object) {
    return dynamic_cast<builtin::FunctionObject*>(object.get());
}

// At most as many worker threads as the machine runs at once; further tasks share them and
// wait for the tasks before them.
std::size_t workerLimit() { return static_cast<std::size_t>(std::max(1, QThread::idealThreadCount())); }

// The console actor of one task, on a worker thread; booted with the caller's class libraries,
// no others. std::system_error when no thread can be started for it, std::bad_alloc without
// the memory.
ActorAddress startWorker(ActorContext& context) {
    Looper& looper = context.looperManager().queryThreadLooper(QThread::InheritPriority, workerLimit());
    Actor::InitParams params{QUrl()};
    params.taskWorker = true;
    params.classLibraries.emplace(context.classLibraries().begin(), context.classLibraries().end());
    return context.actorManager().makeConsoleActor(context.actor().group(), looper, std::move(params));
}

} // namespace

AsyncTaskObject::AsyncTaskObject(ActorContext& context, const Class& cls, const symbol_t& subType,
                                 std::shared_ptr<Task> task)
    : TaskObject(context, cls, subType, std::move(task)) {}

AsyncTaskObject::~AsyncTaskObject() = default;

const ClassSpec& AsyncTaskObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::AsyncTask")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Task")), {},
        ClassFeature::Indirect | ClassFeature::Volatile, {}, {},
        {declareMethod(ApiInfo(1), u"exec", MethodModifier::Constant,
                       {signature(u"JEX::Common::Core::AsyncTask (_ref func , ... args)"),
                        signature(u"JEX::Common::Core::AsyncTask (_ref subscriber, _ref func , ... args)")})},
        {}, {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> AsyncTaskObject::makeClass(ActorContext& context) {
    // Instances come only from exec.
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerStaticMethod(sym(u"exec"), 1, &AsyncTaskObject::fncExec, -1);
    return cls;
}

Variant AsyncTaskObject::fncExec(ActorContext& ctx, std::vector<Variant>&& args) {
    ActorContext& context = ctx;
    Reference::Local<IJEXObject> subscriber;
    Reference::Local<IJEXObject> lambda = args[0].toReference(context, TypeInfo::Any());
    std::size_t firstArg = 1;
    if (!functionOf(lambda)) {
        if (!lambda)
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        if (args.size() < 2)
            throw exceptions::SYS::MethodAccess_TooFewArgs(spec().name(), sym(u"exec"));
        subscriber = std::move(lambda);
        lambda = args[1].toReference(context, TypeInfo::Any());
        if (!functionOf(lambda))
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        firstArg = 2;
    }
    JEX_ASSERT(lambda);
    builtin::FunctionObject* function = functionOf(lambda);
    // A function of the object tree belongs to its actor; only a free-standing value can go.
    if (function->isConnectedToRoot(false))
        throw exceptions::Core::Task::General_InvalidLambdaFunction();

    auto marshalled = std::make_shared<MarshalledArgs>();
    marshalled->reserve(args.size() - firstArg);
    for (std::size_t i = firstArg; i < args.size(); ++i)
        marshalled->push_back(context.objectManager().marshal(std::move(args[i])));

    const ActorAddress from_addr = context.actor().address();
    // A worker the system gives no thread or memory to start fails its task alone: the caller and
    // the subscriber hear that it never ran, and the run goes on.
    ActorAddress to_addr;
    bool started = false;
    try {
        to_addr = startWorker(context);
        started = true;
    } catch (const std::system_error& e) {
        Log::w(LogType::Runtime, [&e](QTextStream& s) {
            s << "AsyncTask.exec: no worker could start (" << e.what() << "); the task fails";
        });
    } catch (const std::bad_alloc&) {
        Log::w(LogType::Runtime, u"AsyncTask.exec: no worker could start (no memory); the task fails");
    }

    auto promise = std::make_shared<JEXvmActor::InvokePromise>();
    auto task = std::make_shared<Task>(context.appContext(), from_addr, to_addr, promise->get_future(), subscriber);
    JEXvmActor::InvokeFunction body(TaskBody(function->getExecutable(), function->getCodeSectionId(),
                                             function->getDefinedNamespace(), std::move(marshalled), task));
    if (subscriber)
        context.referenceManager().appendHandleData(subscriber.handleId(), task->makeParmanentKey(),
                                                    std::any(task));

    Parcel p(Actor::PH_RT_Invoke);
    p.writeAny(std::any(std::move(body)));
    p.writeAny(std::any(std::move(promise)));
    p.writeAny(std::any(std::weak_ptr<Task>(task)));
    // A worker whose start failed may be gone already: its task hears that it never ran.
    if (!started || !ctx.actorManager().unicast(from_addr, to_addr, std::move(p)))
        JEXvmActor::refuseInvocation(std::move(p), std::make_exception_ptr(exceptions::SYS::Task_Aborted()));

    const Class& cls = Class::getClassFromSpec(context, spec());
    return Variant(Reference::Local<AsyncTaskObject>::make(context, cls, symbol_t(), std::move(task)));
}

} // namespace jex::objects::core
