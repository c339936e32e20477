// The declaration of HtmlView, offered at every start; the code is in the web part.

#include <jex_ui_extra/objects/html_view_object.h>

#include "base/extra_declaration.h"

#include <any>

namespace jex::objects::ui {

using charts::className;
using charts::declareProperty;
using charts::kRead;
using charts::kReadWrite;
using core::constant;
using core::declareMethod;
using core::signature;
using core::sym;

const ClassSpec& HtmlViewObject::spec() {
    constexpr PropertyModifier kRedeclared =
        kReadWrite | PropertyModifier::OverrideNoImpl | PropertyModifier::NoLongerEffective;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::HtmlView"), className(u"JEX::Common::UI::FocusObject"), {},
        ClassFeature::Cloneable,
        {EnumSpec(ApiInfo(1), sym(u"AllowAction"), EnumType::Flag,
                  {constant(u"ALLOW_NONE", constants::ALLOW_NONE), constant(u"ALLOW_SCRIPT", constants::ALLOW_SCRIPT),
                   constant(u"ALLOW_POPUP", constants::ALLOW_POPUP),
                   constant(u"ALLOW_ACCESSFROMLOCALCONTENT", constants::ALLOW_ACCESSFROMLOCALCONTENT, 8),
                   constant(u"ALLOW_ALL", constants::ALLOW_ALL)})},
        {}, {},
        {
            declareProperty(u"value", kReadWrite, u"_prim"),
            declareProperty(u"url", kRead, u"str"),
            declareProperty(u"allowAction", kReadWrite, u"int", Validator::BitRange(-1), u"enum:AllowAction"),
            declareProperty(u"silent", kReadWrite, u"bool"),
            declareProperty(u"isBusy", kRead, u"bool"),
            declareProperty(u"font", kRedeclared | PropertyModifier::DisableSetterTypeCast, u"Font"),
            // The page scrolls itself: the display object's scroll bars do not apply.
            PropertySpec(ApiInfo(8), sym(u"scroll"), kRedeclared, TypeInfo::Integer(false), Validator(),
                         std::vector<CandidateInfo>()),
        },
        {
            declareMethod(ApiInfo(1), u"goUrl", MethodModifier::None, signature(u"void (str Url)")),
            declareMethod(ApiInfo(1), u"goBack", MethodModifier::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"goForward", MethodModifier::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"refresh", MethodModifier::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"stop", MethodModifier::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"zoom", MethodModifier::None, signature(u"void ([num ratio])")),
            declareMethod(ApiInfo(1), u"printPage", MethodModifier::None, signature(u"bool ()")),
            declareMethod(ApiInfo(1), u"scrollBy", MethodModifier::None, signature(u"void (int x, int y)")),
            declareMethod(ApiInfo(1), u"execJavaScript", MethodModifier::None, signature(u"_prim (str script)")),
        },
        {EventSpec(ApiInfo(1), sym(u"BeforeNavigate"), EventModel::Send),
         EventSpec(ApiInfo(1), sym(u"DocumentComplete"), EventModel::Send),
         EventSpec(ApiInfo(1), sym(u"NavigateError"), EventModel::Send),
         EventSpec(ApiInfo(1), sym(u"Alert"), EventModel::Send), EventSpec(ApiInfo(1), sym(u"Confirm"), EventModel::Send)},
        symbol_t(), {{className(u"ide.placeable"), std::any(true)}, {className(u"ide.font.allow"), std::any(false)}});
    return spec;
}

} // namespace jex::objects::ui
