#pragma once

// The script class "JEX::Compatible::V51::System::Event": the previous generation's event,
// made with a number and a name, a number alone or a name alone. The number is a member
// ("reason", the default property) and the name is writable; scripts attach further data
// with "_addProperty". Its script class derives from the core object, not from the core
// event, while the object is an event the engine dispatches like any other.
// The kinds the system raises derive from it with their name and number preset.

#include <jex_core/class_glue.h>
#include <jex_core/objects/event_object.h>

#include <jexrt/runtime/class.h>

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::compatible {

class Q_DECL_EXPORT EventObject : public core::EventObject {
public:
    EventObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~EventObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    std::int64_t reason() const { return mReason; }

    // The clone also keeps the number.
    void onCloning(IJEXObject& target) const override;
    // Never sent again: its name and number are the handlers' to change.
    bool rearm() override { return false; }

protected:
    // For a kind with its own name and number.
    EventObject(ActorContext& context, const Class& cls, const symbol_t& name, const symbol_t& eventName,
                std::int64_t reason);

    // The runtime class of a kind that adds no members: objects of Kind, made without arguments.
    template <typename Kind>
    static std::unique_ptr<Class> makeKindClass(ActorContext& context) {
        return Class::make(
            context, Kind::spec(),
            [](ActorContext& c, const Class& k, const symbol_t& name) {
                return Reference::Local<IJEXObject>(Reference::Local<Kind>::make(c, k, name));
            },
            {});
    }

private:
    // "<init>": (name), (number) or (number, name).
    Variant constructorV(std::vector<Variant>&& args);
    // "_addProperty": (name, value[, writable]).
    Variant fnc_addProperty(std::vector<Variant>&& args);

    std::int64_t mReason = 0;

    JEX_CORE_CLASS_GLUE(EventObject)
};

} // namespace jex::objects::compatible
