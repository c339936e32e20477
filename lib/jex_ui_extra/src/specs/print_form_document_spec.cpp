// The declaration of PrintFormDocument, offered at every start; the code is in the print part.

#include <jex_ui_extra/objects/print_form_document_object.h>

#include "objects/printing_declaration.h"

namespace jex::objects::printing {

const ClassSpec& PrintFormDocumentObject::spec() {
    static const ClassSpec spec(ApiInfo(kPrintApi), className(u"JEX::Common::Printing::PrintFormDocument"),
                                className(u"JEX::Common::Printing::PrintableDocument"), {}, ClassFeature::Cloneable, {},
                                {}, {}, {}, {}, {}, symbol_t(), {});
    return spec;
}

} // namespace jex::objects::printing
