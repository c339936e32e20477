#pragma once

// The script class "JEX::IDE::__virtual::__Function": a global function of a parsed script.

#include <jex_ide/objects/virtual_object.h>

namespace jex::objects::ide::virtual_classes {

class FunctionObject : public Object {
public:
    FunctionObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~FunctionObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    JEX_CORE_CLASS_GLUE(FunctionObject)
};

} // namespace jex::objects::ide::virtual_classes
