// The declaration of PrintStreamDocument, offered at every start; the code is in the print part.

#include <jex_ui_extra/objects/print_stream_document_object.h>

#include "objects/printing_declaration.h"

namespace jex::objects::printing {

using namespace constants;

const ClassSpec& PrintStreamDocumentObject::spec() {
    static const ClassSpec spec(
        ApiInfo(kPrintApi), className(u"JEX::Common::Printing::PrintStreamDocument"),
        className(u"JEX::Common::Printing::PrintableDocument"), {}, ClassFeature::Cloneable, {}, {}, {}, {},
        {printMethod(u"get", MethodModifier::Constant,
                     signature(u"void (str url[, int retryCount[, num waitTime[, num waitScale]]])"))},
        {}, symbol_t(), {});
    return spec;
}

} // namespace jex::objects::printing
