// The declaration of PrintRegion, offered at every start; the code is in the print part.

#include <jex_ui_extra/objects/print_region_object.h>

#include "objects/printing_declaration.h"

namespace jex::objects::printing {

const ClassSpec& PrintRegionObject::spec() {
    static const ClassSpec spec(
        ApiInfo(kPrintApi), className(u"JEX::Common::Printing::PrintRegion"), className(u"JEX::Common::UI::ContainerObject"),
        {}, ClassFeature::Cloneable, {}, {}, {},
        {printProperty(u"pageRows", kReadWrite, u"int", Validator::GreaterEqual(std::int64_t(0))),
         PropertySpec(ApiInfo(kPrintApi), sym(u"scroll"), kNoLongerEffective, TypeInfo::fromStringLiteral(u"int", 3),
                      Validator(), {})},
        {printMethod(u"<<", MethodModifier::Operator | MethodModifier::DisablePropagation, signature(u"_any (_any rhs)"))},
        {}, symbol_t(),
        {hint(u"ide.placeable", true), hint(u"ide.child.allow", classNames({u"JEX::Common::Printing::PrintRecord"})),
         hint(u"ide.parent.allow", std::any(className(u"JEX::Common::Printing::PrintForm"))), hint(u"ide.design.paint", true)});
    return spec;
}

} // namespace jex::objects::printing
