// The print-form document: a concrete printable document whose pages are held in memory.

#include <jex_ui_extra/objects/print_form_document_object.h>

#include "objects/printing_declaration.h"

namespace jex::objects::printing {

PrintFormDocumentObject::PrintFormDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : PrintableDocumentObject(context, cls, name) {
    setDocumentType(constants::DOCUMENT_PRINTING);
    setBinaryType(constants::BINARY_MEMORY);
}

PrintFormDocumentObject::~PrintFormDocumentObject() = default;

std::unique_ptr<Class> PrintFormDocumentObject::makeClass(ActorContext& context) {
    return Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<PrintFormDocumentObject>::make(c, k, name));
        },
        {});
}

} // namespace jex::objects::printing
