#pragma once

// "JEX::Compatible::V51::Standard::FocusOperationEvent", named "FocusOperation" and numbered
// 53: raised instead of a focus move when a control's automatic tab focus is off, so that the
// script moves the focus; "Direction" (1 next, 2 previous) and "Key" arrive as read-only
// special event properties.

#include <jex_compat/objects/event_object.h>

namespace jex::objects::compatible {

class Q_DECL_EXPORT FocusOperationEventObject : public EventObject {
public:
    FocusOperationEventObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~FocusOperationEventObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
};

} // namespace jex::objects::compatible
