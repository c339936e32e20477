#include <jex_compat/objects/dialog_base_object.h>

#include <jex_core/declaration_text.h>

#include <jex_ui/objects/form_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QWidget>

namespace jex::objects::compatible {

using core::sym;

DialogBaseObject::DialogBaseObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : ui::DialogObject(context, cls, name) {}

DialogBaseObject::~DialogBaseObject() = default;

const ClassSpec& DialogBaseObject::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::DialogBase")),
        qname_t::fromString(string_t(u"JEX::Common::UI::Dialog")), {},
        ui::DialogObject::spec().features() | ClassFeature::LenientParentRules, {}, {}, {},
        {core::declareProperty(ApiInfo(8), u"modal", PropertyModifier::Readable | PropertyModifier::Writable, u"bool")},
        {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> DialogBaseObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<DialogBaseObject>::make(c, k, name));
        },
        {});
    // The value lives in the widget: window-modal or not modal at all.
    cls->registerMemberProperty(
        sym(u"modal"), 8,
        [](IJEXObject* o) {
            return Variant(Primitive::Boolean(static_cast<DialogBaseObject*>(o)->widget()->windowModality() ==
                                              Qt::WindowModal));
        },
        [](IJEXObject* o, Variant&& v) {
            static_cast<DialogBaseObject*>(o)->widget()->setWindowModality(v.toBoolean() ? Qt::WindowModal
                                                                                         : Qt::NonModal);
        },
        TypeInfo::Boolean(false), NodeType::Normal, -1);
    return cls;
}

void DialogBaseObject::performOnResize() {
    ui::DialogObject::performOnResize();
    // A dialog without its form has nothing to fit.
    const Reference::Local<ui::FormObject> form = childForm();
    if (!form || !form->widget())
        return;
    const QRect geometry = widget()->geometry();
    form->widget()->setGeometry(geometry);
    form->setFrameDirect(geometry);
}

} // namespace jex::objects::compatible
