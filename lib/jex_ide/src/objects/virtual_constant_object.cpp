// The constant description: it holds nothing; the object stands for a constant by its name.

#include <jex_ide/objects/virtual_constant_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::ide::virtual_classes {

ConstantObject::ConstantObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name) {}

ConstantObject::~ConstantObject() = default;

const ClassSpec& ConstantObject::spec() {
    static const ClassSpec spec = declare(u"JEX::IDE::__virtual::__Constant", {}, {}, symbol_t());
    return spec;
}

std::unique_ptr<Class> ConstantObject::makeClass(ActorContext& context) {
    return Class::make(context, spec(), &Object::make<ConstantObject>, {});
}

} // namespace jex::objects::ide::virtual_classes
