// The declaration of PrintForm, offered at every start; the code is in the print part.

#include <jex_ui_extra/objects/print_form_object.h>

#include "objects/printing_declaration.h"

namespace jex::objects::printing {

using namespace constants;

const ClassSpec& PrintFormObject::spec() {
    constexpr PropertyModifier kPadding = kNoLongerEffective | PropertyModifier::DisableSetterTypeCast;
    const auto redeclared = [](const char16_t* name, PropertyModifier modifiers, const char16_t* type) {
        const std::u16string_view text(type);
        return PropertySpec(ApiInfo(kPrintApi), symbol_t(string_t(name)), modifiers,
                            TypeInfo::fromStringLiteral(text.data(), text.size()), Validator(), {});
    };
    const Validator atLeastZero = Validator::GreaterEqual(std::int64_t(0));
    static const ClassSpec spec(
        ApiInfo(kPrintApi), className(u"JEX::Common::Printing::PrintForm"),
        className(u"JEX::Common::UI::LayoutContainerObject"), {}, ClassFeature::Cloneable, paperEnums(), {}, {},
        {printProperty(u"pageCount", kReadWrite, u"int", atLeastZero),
         printProperty(u"paperSize", kReadWrite, u"int", Validator::Range(std::int64_t(0), std::int64_t(12)),
                       u"enum:PrintPaperSize"),
         printProperty(u"paperWidth", kReadWrite, u"int", atLeastZero),
         printProperty(u"paperHeight", kReadWrite, u"int", atLeastZero), printProperty(u"documentTitle", kReadWrite, u"str"),
         printProperty(u"marginTop", kReadWrite, u"int", atLeastZero),
         printProperty(u"marginLeft", kReadWrite, u"int", atLeastZero),
         printProperty(u"orientation", kReadWrite, u"int", Validator::Range(std::int64_t(0), std::int64_t(2)),
                       u"enum:PrintOrientation"),
         redeclared(u"childLayout", kNoLongerEffective, u"int"), redeclared(u"horizontalAlign", kNoLongerEffective, u"int"),
         redeclared(u"horizontalSpacing", kNoLongerEffective, u"int"),
         redeclared(u"verticalAlign", kNoLongerEffective, u"int"),
         redeclared(u"verticalSpacing", kNoLongerEffective, u"int"), redeclared(u"padding", kPadding, u"Margin")},
        {printMethod(u"printDocument", MethodModifier::None, signature(u"JEX::Common::Printing::PrintFormDocument ()"))},
        {printEvent(u"PrintStart"), printEvent(u"PrintEnd"), printEvent(u"PageChange")}, symbol_t(),
        {hint(u"ide.placeable", true),
         hint(u"ide.child.allow", classNames({u"JEX::Common::Printing::TextField", u"JEX::Common::Printing::ImageField",
                                              u"JEX::Common::Printing::PrintRegion"})),
         hint(u"ide.rubberband.allow", true)});
    return spec;
}

} // namespace jex::objects::printing
