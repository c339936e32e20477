#pragma once

// The script class "JEX::IDE::__virtual::__Method": a method of a class of a parsed script,
// static or not.

#include <jex_ide/objects/virtual_object.h>

namespace jex::objects::ide::virtual_classes {

class MethodObject : public Object {
public:
    MethodObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~MethodObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    bool isStatic() const { return mStatic; }

private:
    Variant constructor(std::vector<Variant>&& args);

    bool mStatic = false;

    JEX_CORE_CLASS_GLUE(MethodObject)
};

} // namespace jex::objects::ide::virtual_classes
