#pragma once

// The script class "JEX::IDE::__virtual::__Class": a class of a parsed script, with the full
// qualified name of the class it derives from (empty until the script constructor sets it).

#include <jex_ide/objects/virtual_object.h>

#include <jex/types/qname.h>

namespace jex::objects::ide::virtual_classes {

class ClassObject : public Object {
public:
    ClassObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ClassObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    const qname_t& superclass() const { return mSuperclass; }

private:
    Variant constructor(std::vector<Variant>&& args);

    qname_t mSuperclass;

    JEX_CORE_CLASS_GLUE(ClassObject)
};

} // namespace jex::objects::ide::virtual_classes
