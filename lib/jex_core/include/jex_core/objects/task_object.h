#pragma once

// The script class "JEX::Common::Core::Task": a script's handle on work that runs on another
// actor and delivers one result. The script waits for the result (with or without a limit),
// asks whether the work is busy, reads its progress and asks it to stop. Abstract: the only
// task objects are those of its derived classes (the asynchronous task).

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <memory>
#include <vector>

namespace jex {
class Task;
}

namespace jex::objects::core {

class TaskObject : public Object {
public:
    // The task is taken over and never changes; a null task is a broken invariant.
    TaskObject(ActorContext& context, const Class& cls, const symbol_t& subType, std::shared_ptr<Task> task);
    ~TaskObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    const std::shared_ptr<Task>& task() const { return mTask; }

private:
    using Args = std::vector<Variant>;

    Variant fncGet(Args&& args);
    Variant fncGetProgress(Args&& args) const;
    Variant fncAbort(Args&& args);
    static Variant fncSetProgress(ActorContext& context, Args&& args);

    const std::shared_ptr<Task> mTask;

    JEX_CORE_CLASS_GLUE(TaskObject)
};

} // namespace jex::objects::core
