// The common base of the virtual classes and the declaration they all share.

#include <jex_ide/objects/virtual_object.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_feature.h>
#include <jexrt/runtime/class_spec.h>

#include <utility>

namespace jex::objects::ide::virtual_classes {

Object::Object(ActorContext& context, const Class& cls, const symbol_t& name) : SimpleObject(context, cls, name) {}

Object::~Object() = default;

ClassSpec Object::declare(const char16_t* name, std::vector<PropertySpec> properties, std::vector<MethodSpec> methods,
                          const symbol_t& defaultProperty) {
    static const char16_t kBase[] = u"JEX::IDE::__virtual::__Object";
    return ClassSpec(ApiInfo::hidden(1), qname_t::fromString(string_t(name)), qname_t::fromString(string_t(kBase)), {},
                     ClassFeature::Indirect, {}, {}, {}, std::move(properties), std::move(methods), {}, defaultProperty,
                     {});
}

const ClassSpec& Object::spec() {
    static const ClassSpec spec(ApiInfo::hidden(1), qname_t::fromString(string_t(u"JEX::IDE::__virtual::__Object")),
                                qname_t::fromString(string_t(u"__builtin::__Object")), {}, ClassFeature::Indirect, {},
                                {}, {}, {}, {}, {}, symbol_t(), {});
    return spec;
}

// No factory: the base stands for no declaration of its own.
std::unique_ptr<Class> Object::makeClass(ActorContext& context) {
    return Class::make(context, spec(), {}, {});
}

} // namespace jex::objects::ide::virtual_classes
