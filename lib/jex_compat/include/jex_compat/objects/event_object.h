#pragma once

// The script class "JEX::Compatible::V51::System::Event": the previous generation's event,
// made with a number and a name or with a name alone; the number travels as the special event
// property "reason". Its script class derives from the core object, not from the core event,
// while the object is an event the engine dispatches like any other. The dropped-files event
// of the same family is named "Dropped" from its making.

#include <jex_core/class_glue.h>
#include <jex_core/objects/event_object.h>

#include <QtGlobal>

#include <memory>
#include <vector>

namespace jex::objects::compatible {

class Q_DECL_EXPORT EventObject : public core::EventObject {
public:
    EventObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~EventObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    // "<init>": (number[, name]) or (name).
    Variant constructorV(std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(EventObject)
};

} // namespace jex::objects::compatible
