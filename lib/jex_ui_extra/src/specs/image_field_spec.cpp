// The declaration of ImageField, offered at every start; the code is in the print part.

#include <jex_ui_extra/objects/image_field_object.h>

#include "objects/printing_declaration.h"

namespace jex::objects::printing {

const ClassSpec& ImageFieldObject::spec() {
    const Validator align = Validator::Range(std::int64_t(0), std::int64_t(3));
    static const ClassSpec spec(
        ApiInfo(kPrintApi), className(u"JEX::Common::Printing::ImageField"), className(u"JEX::Common::UI::DisplayObject"),
        {}, ClassFeature::Cloneable | ClassFeature::BackgroundLayer,
        {EnumSpec(ApiInfo(kPrintApi), sym(u"ResizeType"), EnumType::Enum,
                  {printConstant(u"RESIZE_STD", ui::RESIZE_STD), printConstant(u"RESIZE_KEEPRATIO", ui::RESIZE_KEEPRATIO),
                   printConstant(u"RESIZE_FREE", ui::RESIZE_FREE)})},
        {}, {},
        {printProperty(u"horizontalAlign", kReadWrite, u"int", align, u"enum:HorizontalAlign"),
         printProperty(u"verticalAlign", kReadWrite, u"int", align, u"enum:VerticalAlign"),
         printProperty(u"resize", kReadWrite, u"int", Validator::Range(std::int64_t(0), std::int64_t(2)), u"enum:ResizeType"),
         printProperty(u"imageWidth", kReadWrite, u"int", Validator::Length()),
         printProperty(u"imageHeight", kReadWrite, u"int", Validator::Length()),
         printProperty(u"image", kReadWrite | PropertyModifier::DisableSetterTypeCast, u"Image ?")},
        {printMethod(u"clear", MethodModifier::None, signature(u"void ()"))}, {}, sym(u"image"), [] {
            SpecMetadataImpl::Metadata hints =
                fieldHints({u"JEX::Common::Printing::PrintForm", u"JEX::Common::Printing::PrintRecord"}, true, false);
            hints.insert(hint(u"ide.design.paint", true));
            return hints;
        }());
    return spec;
}

} // namespace jex::objects::printing
