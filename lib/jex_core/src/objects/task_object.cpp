// The declaration of "JEX::Common::Core::Task", its runtime class and its members: waiting for
// the shared task's result, its progress, the stop request and progress reports from a body.

#include <jex_core/objects/task_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/task.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/assert.h>

#include <utility>

namespace jex::objects::core {

namespace {

TaskObject& taskOf(IJEXObject* object) { return *static_cast<TaskObject*>(object); }

} // namespace

TaskObject::TaskObject(ActorContext& context, const Class& cls, const symbol_t& subType, std::shared_ptr<Task> task)
    : Object(context, cls, subType), mTask(std::move(task)) {
    JEX_ASSERT(mTask);
}

TaskObject::~TaskObject() = default;

const ClassSpec& TaskObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::Task")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {},
        ClassFeature::Abstract | ClassFeature::Volatile, {}, {},
        {declareMethod(ApiInfo(1), u"setProgress", MethodModifier::None, signature(u"void(_prim value)"))},
        {
            declareProperty(ApiInfo(1), u"taskId", PropertyModifier::Readable, u"str"),
            declareProperty(ApiInfo(1), u"isBusy", PropertyModifier::Readable, u"bool"),
        },
        {
            declareMethod(ApiInfo(1), u"get", MethodModifier::None, signature(u"_any([num wait_sec])")),
            declareMethod(ApiInfo(1), u"getProgress", MethodModifier::Constant, signature(u"_prim()")),
            declareMethod(ApiInfo(1), u"abort", MethodModifier::None, signature(u"void ()")),
        },
        {EventSpec(ApiInfo(1), sym(u"TaskProgress"), EventModel::Post),
         EventSpec(ApiInfo(1), sym(u"TaskResult"), EventModel::Post)},
        symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> TaskObject::makeClass(ActorContext& context) {
    // Abstract: no instance factory, the objects come from the asynchronous task.
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"taskId"), 1,
        [](IJEXObject* o) { return Variant(Primitive::String(string_t(taskOf(o).mTask->id().toString()))); }, {},
        TypeInfo::String(false), N, -1);
    cls->registerMemberProperty(
        sym(u"isBusy"), 1, [](IJEXObject* o) { return Variant(Primitive::Boolean(taskOf(o).mTask->isBusy())); }, {},
        TypeInfo::Boolean(false), N, -1);
    cls->registerMemberMethod(
        sym(u"get"), 1, [](IJEXObject* o, Args&& args) { return taskOf(o).fncGet(std::move(args)); }, N, -1);
    cls->registerMemberMethod(
        sym(u"abort"), 1, [](IJEXObject* o, Args&& args) { return taskOf(o).fncAbort(std::move(args)); }, N, -1);
    cls->registerMemberMethod(
        sym(u"getProgress"), 1, [](IJEXObject* o, Args&& args) { return taskOf(o).fncGetProgress(std::move(args)); },
        N, -1);
    cls->registerStaticMethod(sym(u"setProgress"), 1, &TaskObject::fncSetProgress, -1);
    return cls;
}

Variant TaskObject::fncGet(Args&& args) {
    const double limit = args.empty() ? -1 : args[0].toNumber();
    ActorContext& ctx = context();
    Task::Result value = limit < 0 ? mTask->get(ctx) : mTask->get(ctx, limit);
    // The stored result stays: every call rebuilds it, an object result as a new object.
    return ctx.objectManager().unmarshal(std::move(value));
}

Variant TaskObject::fncGetProgress(Args&&) const { return Variant(mTask->getProgress()); }

Variant TaskObject::fncAbort(Args&&) {
    mTask->abort();
    return Variant(Primitive::Void());
}

Variant TaskObject::fncSetProgress(ActorContext& context, Args&& args) {
    // Outside a task body the engine takes nothing, which is no error.
    context.engine().setTaskProgress(std::move(args[0]).toPrimitive());
    return Variant(Primitive::Void());
}

} // namespace jex::objects::core
