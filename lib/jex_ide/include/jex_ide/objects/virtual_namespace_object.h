#pragma once

// The script class "JEX::IDE::__virtual::__Namespace": a namespace or, when made with true, a
// package of a parsed script.

#include <jex_ide/objects/virtual_object.h>

namespace jex::objects::ide::virtual_classes {

class NamespaceObject : public Object {
public:
    NamespaceObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~NamespaceObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    bool isPackage() const { return mPackage; }

private:
    Variant constructor(std::vector<Variant>&& args);

    bool mPackage = false;

    JEX_CORE_CLASS_GLUE(NamespaceObject)
};

} // namespace jex::objects::ide::virtual_classes
