// The declaration of HeaderField, offered at every start; the code is in the print part.

#include <jex_ui_extra/objects/header_field_object.h>

#include "objects/printing_declaration.h"

namespace jex::objects::printing {

const ClassSpec& HeaderFieldObject::spec() {
    static const ClassSpec spec(
        ApiInfo(kPrintApi), className(u"JEX::Common::Printing::HeaderField"), className(u"JEX::Common::Printing::TextField"),
        {}, ClassFeature::Cloneable | ClassFeature::BackgroundLayer,
        {EnumSpec(ApiInfo(kPrintApi), sym(u"KeyBreakTiming"), EnumType::Enum,
                  {printConstant(u"KEYBREAK_NONE", 0), printConstant(u"KEYBREAK_BEFORE", 1), printConstant(u"KEYBREAK_AFTER", 2)})},
        {}, {},
        {printProperty(u"suppress", kReadWrite, u"bool"),
         printProperty(u"keyBreakPriority", kReadWrite, u"int", Validator::GreaterEqual(std::int64_t(0))),
         printProperty(u"keyBreakTiming", kReadWrite, u"int", Validator::Range(std::int64_t(0), std::int64_t(2)),
                       u"enum:KeyBreakTiming")},
        {}, {}, sym(u"value"), fieldHints({u"JEX::Common::Printing::PrintRecord"}, false, true));
    return spec;
}

} // namespace jex::objects::printing
