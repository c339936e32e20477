#pragma once

// The script class "JEX::Option::Windows::EventSender": posts an external event with one text
// to the listeners of a service, through the running object table of the COM event link. It
// has only its static method and makes no instances.

#include <jex_core/class_glue.h>

#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/string.h>

#include <memory>
#include <vector>

namespace jex::objects::windows {

class EventSenderObject : public builtin::SimpleObject {
public:
    EventSenderObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~EventSenderObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Whether a listener took the event: the first listening one of the service and port, or,
    // for a broadcast, every listening one of the service. Names compare exactly. While a call
    // waits, the caller's own listeners take the events posted to them; an error that one of
    // their handlers lets out comes out of the post.
    static bool postComEvent(ActorContext& context, bool broadcast, const string_t& service, const string_t& portId,
                             const string_t& eventName, const string_t& param);

private:
    static Variant fncPostExternalEvent(ActorContext& context, std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(EventSenderObject)
};

} // namespace jex::objects::windows
