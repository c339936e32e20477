#pragma once

// The script class "JEX::IDE::__virtual::__Constant": a constant of a parsed script (of a
// namespace, a dollar constant or a class constant).

#include <jex_ide/objects/virtual_object.h>

namespace jex::objects::ide::virtual_classes {

class ConstantObject : public Object {
public:
    ConstantObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ConstantObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    JEX_CORE_CLASS_GLUE(ConstantObject)
};

} // namespace jex::objects::ide::virtual_classes
