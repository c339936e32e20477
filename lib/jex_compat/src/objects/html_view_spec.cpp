// The HtmlView's declaration, offered with its group; the code is in the web part.

#include <jex_compat/objects/html_view_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class_spec.h>

#include <any>

namespace jex::objects::compatible {

using core::declareMethod;
using core::declareProperty;
using core::signature;
using core::sym;

const ClassSpec& HtmlViewCompatObject::spec() {
    const ApiInfo api(8);
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr MethodModifier None = MethodModifier::None;
    static const ClassSpec spec(
        ApiInfo::hidden(8), qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension5::HtmlView")),
        ui::FocusObject::spec().name(), {qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::FocusObject"))},
        ClassFeature::Cloneable, {}, {}, {},
        {
            declareProperty(api, u"AllowAction", RW, u"int"),
            declareProperty(api, u"Scroll", RW, u"int"),
            declareProperty(api, u"Silent", RW, u"bool"),
            declareProperty(api, u"URL", PropertyModifier::Readable, u"native_str"),
            declareProperty(api, u"Value", RW, u"_prim"),
            // The base's font, which the page does not use.
            declareProperty(api, u"font",
                            RW | PropertyModifier::NoLongerEffective | PropertyModifier::DisableSetterTypeCast |
                                PropertyModifier::OverrideNoImpl,
                            u"Font"),
        },
        {
            declareMethod(api, u"<init>", None, signature(u"void ()")),
            declareMethod(api, u"GoBack", None, signature(u"void ()")),
            declareMethod(api, u"GoForward", None, signature(u"void ()")),
            declareMethod(api, u"GoUrl", None, signature(u"void (native_str url)")),
            declareMethod(api, u"IsBusy", MethodModifier::Constant, signature(u"bool ()")),
            declareMethod(api, u"Preview", None, signature(u"void ()")),
            declareMethod(api, u"Print", None, signature(u"void ()")),
            declareMethod(api, u"Refresh", None, signature(u"void ()")),
            declareMethod(api, u"ScrollBy", None, signature(u"void (int x, int y)")),
            declareMethod(api, u"Stop", None, signature(u"void ()")),
            declareMethod(api, u"Zoom", None, signature(u"void ([num ratio])")),
        },
        {EventSpec(api, sym(u"BeforeNavigate"), EventModel::Send), EventSpec(api, sym(u"DocumentComplete"), EventModel::Send),
         EventSpec(api, sym(u"NavigateError"), EventModel::Send)},
        sym(u"Value"),
        {{qname_t::fromString(string_t(u"ide.placeable")), std::any(true)},
         {qname_t::fromString(string_t(u"ide.font.allow")), std::any(false)}});
    return spec;
}

} // namespace jex::objects::compatible
