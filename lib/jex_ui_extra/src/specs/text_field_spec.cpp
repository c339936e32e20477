// The declaration of TextField, offered at every start; the code is in the print part.

#include <jex_ui_extra/objects/text_field_object.h>

#include "objects/printing_declaration.h"

namespace jex::objects::printing {

const ClassSpec& TextFieldObject::spec() {
    const Validator align = Validator::Range(std::int64_t(0), std::int64_t(3));
    static const ClassSpec spec(
        ApiInfo(kPrintApi), className(u"JEX::Common::Printing::TextField"), className(u"JEX::Common::UI::DisplayObject"), {},
        ClassFeature::Cloneable | ClassFeature::BackgroundLayer, {}, {}, {},
        {printProperty(u"value", kReadWrite, u"_prim"), printProperty(u"wordWrap", kReadWrite, u"bool"),
         printProperty(u"format", kReadWrite, u"str"),
         printProperty(u"horizontalAlign", kReadWrite, u"int", align, u"enum:HorizontalAlign"),
         printProperty(u"verticalAlign", kReadWrite, u"int", align, u"enum:VerticalAlign"),
         printProperty(u"richText", kReadWrite, u"bool")},
        {}, {}, sym(u"value"), [] {
            SpecMetadataImpl::Metadata hints =
                fieldHints({u"JEX::Common::Printing::PrintForm", u"JEX::Common::Printing::PrintRecord"}, true, true);
            hints.insert(hint(u"ide.hassubtype", true));
            hints.insert(hint(u"ide.design.paint", true));
            return hints;
        }());
    return spec;
}

} // namespace jex::objects::printing
