// The declaration of PrintPreview, offered at every start; the code is in the print part.

#include <jex_ui_extra/objects/print_preview_object.h>

#include "objects/printing_declaration.h"

namespace jex::objects::printing {

using namespace constants;

const ClassSpec& PrintPreviewObject::spec() {
    const auto method = [](const char16_t* name, ApiInfo api, const char16_t* text) {
        return MethodSpec(api, symbol_t(string_t(name)), MethodModifier::None,
                          SignatureText{text, std::char_traits<char16_t>::length(text)}, MethodSpec::ParamCandidates());
    };
    const ApiInfo v4(kPrintApi);
    const ApiInfo hidden4 = ApiInfo::hidden(kPrintApi);
    const auto property = [](const char16_t* name, ApiInfo api, PropertyModifier modifiers, const char16_t* type,
                             std::u16string_view candidates = {}) {
        const std::u16string_view text(type);
        return PropertySpec(api, symbol_t(string_t(name)), modifiers, TypeInfo::fromStringLiteral(text.data(), text.size()),
                            Validator(), candidateList(candidates));
    };
    static const ClassSpec spec(
        v4, className(u"JEX::Common::Printing::PrintPreview"), className(u"JEX::Common::UI::FocusObject"), {},
        ClassFeature::Cloneable,
        {EnumSpec(v4, sym(u"ZoomMatchSize"), EnumType::Enum, {printConstant(u"PAPER", PAPER), printConstant(u"NONE", NONE)})},
        {},
        {method(u"printDialogDirect", v4,
                u"void (JEX::Common::Printing::PrintableDocument doc [, str printer [, int from [, int to [, int num]]]])"),
         method(u"previewDirect", v4,
                u"void (JEX::Common::Printing::PrintableDocument doc [, bool isTab [, int from [, int to]]])")},
        {property(u"document", v4, kReadWrite | PropertyModifier::NoSave, u"JEX::Common::Printing::PrintableDocument ?"),
         property(u"thumbnails", v4, kReadWrite, u"bool"), property(u"toolBar", v4, kReadWrite, u"bool"),
         property(u"value", v4, kReadWrite, u"int"), property(u"previewedPages", v4, kRead, u"Number[]"),
         property(u"maxThumbnailSize", v4, kReadWrite, u"int"), property(u"zoomFactor", v4, kReadWrite, u"num"),
         property(u"zoomWidth", v4, kReadWrite, u"num"), property(u"zoomHeight", v4, kReadWrite, u"num"),
         property(u"zoomMatchsize", v4, kReadWrite, u"int", u"enum:ZoomMatchSize"),
         property(u"autoAddPage", ApiInfo::hidden(ApiVersion(8)), kReadWrite, u"bool"),
         property(u"numberOfPages", ApiInfo::hidden(ApiVersion(8)), kRead, u"int")},
        {method(u"addPage", v4, u"void (int page)"), method(u"clearPages", v4, u"void ()"),
         method(u"first", v4, u"void ()"), method(u"last", v4, u"void ()"), method(u"next", v4, u"void ()"),
         method(u"prev", v4, u"void ()"), method(u"printDialog", v4, u"void ()"), method(u"whole", v4, u"void ()"),
         method(u"zoomDown", v4, u"void ()"), method(u"zoomUp", v4, u"void ()"), method(u"normalSize", v4, u"void ()"),
         method(u"_addSvg", hidden4, u"void (str svg)"),
         method(u"_setPageSize", hidden4, u"void (int pageSize, int width, int height)"),
         method(u"_setOrientation", hidden4, u"void (int orientation)"),
         method(u"_setMargins", hidden4, u"void (int marginLeft, int marginTop)"),
         method(u"_setPageRange", hidden4, u"void (int fromPage, int toPage)"),
         method(u"_setTitle", ApiInfo::hidden(ApiVersion(5)), u"void (str title)")},
        {printEvent(u"AddPage")}, symbol_t(), {hint(u"ide.placeable", true), hint(u"ide.font.allow", false)});
    return spec;
}

} // namespace jex::objects::printing
