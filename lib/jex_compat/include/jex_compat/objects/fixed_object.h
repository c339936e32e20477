#pragma once

// The script class "JEX::Compatible::V51::System::Fixed": the core fixed-point value whose
// "ToString" hands its text back as a native string.

#include <jex_core/class_glue.h>
#include <jex_core/objects/fixed_object.h>

#include <QtGlobal>

#include <memory>
#include <vector>

namespace jex::objects::compatible {

class Q_DECL_EXPORT FixedObject : public core::FixedObject {
public:
    FixedObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~FixedObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    Variant fncToStringV(std::vector<Variant>&& args) const;

    JEX_CORE_CLASS_GLUE(FixedObject)
};

} // namespace jex::objects::compatible
