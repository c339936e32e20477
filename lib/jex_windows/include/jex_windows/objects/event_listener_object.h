#pragma once

// The script class "JEX::Option::Windows::EventListener": listens through a listener of the COM
// event link under a service name and a port id, and sends every external event it receives
// to itself as a script event of the same name with the argument "param".

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/string.h>

#include <memory>
#include <vector>

namespace merrow {
class ITamberEventListener;
}

namespace jex::objects::windows {

class ListenerEvents;

class EventListenerObject : public core::Object {
public:
    EventListenerObject(ActorContext& context, const Class& cls, const symbol_t& name);
    // Stops listening; failures are ignored.
    ~EventListenerObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Sends the script event; called by the event sink on the actor's thread. False when no
    // handler can take it any more: the actor is ending, or its script stopped at an error
    // that nothing caught (yet: one that waits to come out of a call). A handler's error is reported as that of any handler of the actor,
    // or, when the actor's code waits in a call meanwhile, comes out of that call.
    bool fireEvent(const string_t& eventName, const string_t& param);
    // Whether its program is paused in a debugger, which runs no handler until it goes on.
    bool paused() const;

private:
    Variant fncStart(std::vector<Variant>&& args);
    Variant fncStop(std::vector<Variant>&& args);
    // Disconnects and releases the listener, which has stopped or failed to start.
    void release();
    bool isListening() const;
    string_t listenerText(bool service) const;

    merrow::ITamberEventListener* mListener = nullptr;
    std::unique_ptr<ListenerEvents> mEvents;

    JEX_CORE_CLASS_GLUE(EventListenerObject)
};

} // namespace jex::objects::windows
