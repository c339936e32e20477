#pragma once

// "JEX::Compatible::V51::Extension4::DroppedEvent", named "Dropped" and numbered 50: what was
// dropped arrives as read-only special event properties copied from the display object's own
// drop event ("type", "mode", "data", "xPos", "yPos", the keys and buttons held).

#include <jex_compat/objects/event_object.h>

namespace jex::objects::compatible {

class Q_DECL_EXPORT DroppedEventObject : public EventObject {
public:
    DroppedEventObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~DroppedEventObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
};

} // namespace jex::objects::compatible
