// The declaration of PrintableDocument, offered at every start; the code is in the print part.

#include <jex_ui_extra/objects/printable_document_object.h>

#include "objects/printing_declaration.h"

namespace jex::objects::printing {

using namespace constants;

const ClassSpec& PrintableDocumentObject::spec() {
    std::vector<EnumSpec> enums = paperEnums();
    static const ClassSpec spec(
        ApiInfo(kPrintApi), className(u"JEX::Common::Printing::PrintableDocument"), className(u"JEX::Common::Core::Object"),
        {}, ClassFeature::Abstract | ClassFeature::Cloneable,
        {enums[0], enums[1],
         EnumSpec(ApiInfo(kPrintApi), sym(u"Status"), EnumType::Enum,
                  {printConstant(u"STATUS_INITIAL", STATUS_INITIAL), printConstant(u"STATUS_GENERATING", STATUS_GENERATING),
                   printConstant(u"STATUS_FINISHED", STATUS_FINISHED), printConstant(u"STATUS_FAILED", STATUS_FAILED)})},
        {}, {printMethod(u"load", MethodModifier::None, signature(u"JEX::Common::Printing::PrintableDocument (str Url)"))},
        {printProperty(u"width", kRead, u"int"), printProperty(u"height", kRead, u"int"),
         printProperty(u"marginLeft", kRead, u"int"), printProperty(u"marginTop", kRead, u"int"),
         printProperty(u"orientation", kRead, u"int"), printProperty(u"paperSize", kRead, u"int"),
         printProperty(u"pageCount", kRead, u"int"), printProperty(u"status", kRead, u"int"),
         printProperty(u"title", kRead, u"str")},
        {},
        {printEvent(u"ExtractInfo"), printEvent(u"ExtractPage"), printEvent(u"ExtractFinished"),
         printEvent(u"ExtractFailed")},
        symbol_t(), {});
    return spec;
}

} // namespace jex::objects::printing
