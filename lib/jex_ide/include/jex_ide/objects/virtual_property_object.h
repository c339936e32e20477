#pragma once

// The script class "JEX::IDE::__virtual::__Property": a property of a class of a parsed
// script, static or not, writable or read-only.

#include <jex_ide/objects/virtual_object.h>

namespace jex::objects::ide::virtual_classes {

class PropertyObject : public Object {
public:
    PropertyObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~PropertyObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    bool isStatic() const { return mStatic; }
    bool isReadOnly() const { return mReadOnly; }

private:
    Variant constructor(std::vector<Variant>&& args);

    bool mStatic = false;
    bool mReadOnly = false;

    JEX_CORE_CLASS_GLUE(PropertyObject)
};

} // namespace jex::objects::ide::virtual_classes
