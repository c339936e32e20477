#pragma once

// The script class "JEX::Common::Core::AsyncTask": runs a script function with marshalled
// copies of its arguments on a console actor of its own, on a worker thread, and hands the
// caller a task for its result. With a subscriber object the caller also receives the
// function's progress reports ("TaskProgress") and its end ("TaskResult") as events on it.

#include <jex_core/class_glue.h>
#include <jex_core/objects/task_object.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <memory>
#include <vector>

namespace jex::objects::core {

class AsyncTaskObject : public TaskObject {
public:
    AsyncTaskObject(ActorContext& context, const Class& cls, const symbol_t& subType, std::shared_ptr<Task> task);
    ~AsyncTaskObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    static Variant fncExec(ActorContext& context, std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(AsyncTaskObject)
};

} // namespace jex::objects::core
