// The declaration of PrintHeader, offered at every start; the code is in the print part.

#include <jex_ui_extra/objects/print_header_object.h>

#include "objects/printing_declaration.h"

namespace jex::objects::printing {

const ClassSpec& PrintHeaderObject::spec() {
    static const ClassSpec spec(
        ApiInfo(kPrintApi), className(u"JEX::Common::Printing::PrintHeader"), className(u"JEX::Common::Printing::PrintRecord"),
        {}, ClassFeature::Cloneable, {}, {}, {},
        {PropertySpec(ApiInfo(kPrintApi), sym(u"scroll"), kNoLongerEffective, TypeInfo::fromStringLiteral(u"int", 3),
                      Validator(), {})},
        {}, {}, symbol_t(),
        {hint(u"ide.placeable", true), hint(u"ide.child.allow", std::any(className(u"JEX::Common::Printing::HeaderField"))),
         hint(u"ide.parent.allow", std::any(className(u"JEX::Common::Printing::PrintRegion")))});
    return spec;
}

} // namespace jex::objects::printing
