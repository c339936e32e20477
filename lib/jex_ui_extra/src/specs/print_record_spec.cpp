// The declaration of PrintRecord, offered at every start; the code is in the print part.

#include <jex_ui_extra/objects/print_record_object.h>

#include "objects/printing_declaration.h"

namespace jex::objects::printing {

const ClassSpec& PrintRecordObject::spec() {
    static const ClassSpec spec(
        ApiInfo(kPrintApi), className(u"JEX::Common::Printing::PrintRecord"), className(u"JEX::Common::UI::ContainerObject"),
        {}, ClassFeature::Cloneable, {}, {}, {},
        {PropertySpec(ApiInfo(kPrintApi), sym(u"scroll"), kNoLongerEffective, TypeInfo::fromStringLiteral(u"int", 3),
                      Validator(), {})},
        {printMethod(u"<<", MethodModifier::Operator | MethodModifier::DisablePropagation, signature(u"_any (_any rhs)"))},
        {printEvent(u"KeyBreak")}, symbol_t(),
        {hint(u"ide.placeable", true),
         hint(u"ide.child.allow", classNames({u"JEX::Common::Printing::TextField", u"JEX::Common::Printing::ImageField"})),
         hint(u"ide.parent.allow", std::any(className(u"JEX::Common::Printing::PrintRegion"))),
         hint(u"ide.design.paint", true)});
    return spec;
}

} // namespace jex::objects::printing
