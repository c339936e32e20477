#include <jex_compat/objects/print_stream_page_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

PrintStreamPageObject::PrintStreamPageObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::Object(context, cls, name) {}

PrintStreamPageObject::~PrintStreamPageObject() = default;

const ClassSpec& PrintStreamPageObject::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(8), qname_t::fromString(string_t(u"JEX::Compatible::V51::PrintStream::PrintStreamPage")),
        core::Object::spec().name(), {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase"))},
        ClassFeature::Cloneable, {}, {}, {}, {}, {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> PrintStreamPageObject::makeClass(ActorContext& context) {
    return Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<PrintStreamPageObject>::make(c, k, name));
        },
        {});
}

void PrintStreamPageObject::onCloning(IJEXObject& clone) const {
    core::Object::onCloning(clone);
    static_cast<PrintStreamPageObject&>(clone).mPage = mPage;
}

} // namespace jex::objects::compatible
