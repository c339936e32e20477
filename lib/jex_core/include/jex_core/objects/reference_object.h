#pragma once

// The script class "JEX::Common::Core::Reference": holds one object, its target, through a
// strong reference of its own, so the target lives as long as the Reference holds it. A
// primitive assigned to it is boxed first; calling the Reference calls its target.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <memory>
#include <vector>

namespace jex::objects::core {

class ReferenceObject : public Object {
public:
    ReferenceObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ReferenceObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The clone holds the same target through a strong reference of its own.
    void onCloning(IJEXObject& target) const override;

private:
    // The property "value": the target, or an empty reference when nothing is held.
    Variant getValue() const;
    // Makes the value (boxed when it is a primitive) the target; void and null empty it.
    void setValue(const Variant& value);
    // The target's own invoker flag of that name; false without a target or such a flag.
    bool targetFlag(const symbol_t& name) const;

    Variant constructor(std::vector<Variant>&& args);
    Variant fncInvoke(std::vector<Variant>&& args) const;

    Reference::Strong<IJEXObject> mValue;

    JEX_CORE_CLASS_GLUE(ReferenceObject)
};

} // namespace jex::objects::core
