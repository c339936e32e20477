// The function description: it holds nothing; the object stands for a global function by its name.

#include <jex_ide/objects/virtual_function_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::ide::virtual_classes {

FunctionObject::FunctionObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name) {}

FunctionObject::~FunctionObject() = default;

const ClassSpec& FunctionObject::spec() {
    static const ClassSpec spec = declare(u"JEX::IDE::__virtual::__Function", {}, {}, symbol_t());
    return spec;
}

std::unique_ptr<Class> FunctionObject::makeClass(ActorContext& context) {
    return Class::make(context, spec(), &Object::make<FunctionObject>, {});
}

} // namespace jex::objects::ide::virtual_classes
