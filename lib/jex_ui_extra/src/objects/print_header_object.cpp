// The print header: a print record that the region tells apart by its class.

#include <jex_ui_extra/objects/print_header_object.h>

#include "objects/printing_declaration.h"

namespace jex::objects::printing {

PrintHeaderObject::PrintHeaderObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : PrintRecordObject(context, cls, name) {}

PrintHeaderObject::~PrintHeaderObject() = default;

std::unique_ptr<Class> PrintHeaderObject::makeClass(ActorContext& context) {
    return Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<PrintHeaderObject>::make(c, k, name));
        },
        {});
}

} // namespace jex::objects::printing
