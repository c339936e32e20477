// The print header: a print record that the region tells apart by its class.

#include <jex_ui_extra/objects/print_header_object.h>

#include "objects/printing_declaration.h"

namespace jex::objects::printing {

PrintHeaderObject::PrintHeaderObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : PrintRecordObject(context, cls, name) {}

PrintHeaderObject::~PrintHeaderObject() = default;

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

std::unique_ptr<Class> PrintHeaderObject::makeClass(ActorContext& context) {
    return Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<PrintHeaderObject>::make(c, k, name));
        },
        {});
}

} // namespace jex::objects::printing
