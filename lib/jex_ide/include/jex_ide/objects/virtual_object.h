#pragma once

// The design-time descriptions of what a script declares: the class view parses a script and
// builds a tree of these objects, one per namespace, class, function, method, property or
// constant, each under its parent by the declared name. "JEX::IDE::__virtual::__Object" is
// their common base: the runtime's mock objects accept children of it, and it is never
// instantiated itself. The classes carry no behaviour; their read-only properties answer what
// the declaration said. All are hidden from script authors.

#include <jex_core/class_glue.h>

#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/member_spec.h>

#include <jex/types/symbol.h>

#include <memory>
#include <vector>

namespace jex {
class ClassSpec;
}

namespace jex::objects::ide::virtual_classes {

class Object : public builtin::SimpleObject {
public:
    Object(ActorContext& context, const Class& cls, const symbol_t& name);
    ~Object() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    // The declaration every virtual class shares: hidden from version 1, the feature only
    // these classes carry, derived from __Object; only the members and default property differ.
    static ClassSpec declare(const char16_t* name, std::vector<PropertySpec> properties,
                             std::vector<MethodSpec> methods, const symbol_t& defaultProperty);
    // The instance factory of a virtual class: a new object of that class, by local reference.
    template <class T>
    static Reference::Local<IJEXObject> make(ActorContext& context, const Class& cls, const symbol_t& name) {
        return Reference::Local<IJEXObject>(Reference::Local<T>::make(context, cls, name));
    }

    JEX_CORE_CLASS_GLUE(Object)
};

} // namespace jex::objects::ide::virtual_classes
