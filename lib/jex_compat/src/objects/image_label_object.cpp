#include <jex_compat/objects/image_label_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <any>

namespace jex::objects::compatible {

using core::sym;

ImageLabelObject::ImageLabelObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : ui::FormObject(context, cls, name) {}

ImageLabelObject::~ImageLabelObject() = default;

const ClassSpec& ImageLabelObject::spec() {
    const ApiInfo api = ApiInfo::hidden(8);
    static const ClassSpec spec(
        api, qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension4::ImageLabelBase")),
        ui::FormObject::spec().name(),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::DisplayObject")),
         qname_t::fromString(string_t(u"JEX::Compatible::V51::System::GenericEventHookDropped"))},
        ClassFeature::Cloneable | ClassFeature::BackgroundLayer, {}, {}, {},
        {core::declareProperty(api, u"<totalHorzScale>", PropertyModifier::Readable, u"num"),
         core::declareProperty(api, u"<totalVertScale>", PropertyModifier::Readable, u"num")},
        {}, {}, symbol_t(), {{qname_t::fromString(string_t(u"ide.placeable")), std::any(true)}});
    return spec;
}

std::unique_ptr<Class> ImageLabelObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ImageLabelObject>::make(c, k, name));
        },
        {});
    const auto label = [](IJEXObject* o) -> ImageLabelObject& { return *static_cast<ImageLabelObject*>(o); };
    cls->registerMemberProperty(
        sym(u"<totalHorzScale>"), 8,
        [label](IJEXObject* o) { return Variant(Primitive::Number(label(o).totalGeometryScale().horizontal)); }, {},
        TypeInfo::Number(false), NodeType::Normal, -1);
    cls->registerMemberProperty(
        sym(u"<totalVertScale>"), 8,
        [label](IJEXObject* o) { return Variant(Primitive::Number(label(o).totalGeometryScale().vertical)); }, {},
        TypeInfo::Number(false), NodeType::Normal, -1);
    return cls;
}

// The archive's label lays itself out again for the font its widget now has.
void ImageLabelObject::updateFont() {
    ui::FormObject::updateFont();
    if (const Method::Accessor layout = method(sym(u"_updateLayout"), -1))
        layout.invoke({}, false);
}

} // namespace jex::objects::compatible
