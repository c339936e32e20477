#include <jex_compat/objects/group_box_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <any>

namespace jex::objects::compatible {

using core::sym;

namespace {

GroupBoxObject& boxOf(IJEXObject* o) {
    return *static_cast<GroupBoxObject*>(o);
}

} // namespace

GroupBoxObject::GroupBoxObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : ui::GroupBoxObject(context, cls, name) {
    setBorderStyle(2);
}

GroupBoxObject::~GroupBoxObject() = default;

const ClassSpec& GroupBoxObject::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension4::GroupBox")),
        ui::GroupBoxObject::spec().name(),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::DisplayObject")),
         qname_t::fromString(string_t(u"JEX::Compatible::V51::Global::GenericValue"))},
        ClassFeature::Cloneable | ClassFeature::BackgroundLayer, {}, {}, {},
        {core::declareProperty(ApiInfo::hidden(5), u"BorderStyle",
                               PropertyModifier::Readable | PropertyModifier::Writable, u"int")},
        {}, {}, symbol_t(), {{qname_t::fromString(string_t(u"ide.placeable")), std::any(true)}});
    return spec;
}

std::unique_ptr<Class> GroupBoxObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<GroupBoxObject>::make(c, k, name));
        },
        {});
    cls->registerMemberProperty(
        sym(u"BorderStyle"), 5, [](IJEXObject* o) { return Variant(Primitive::Integer(boxOf(o).borderStyle())); },
        [](IJEXObject* o, Variant&& value) { boxOf(o).setBorderStyle(value.toInteger()); }, TypeInfo::Integer(false),
        NodeType::Normal, -1);
    return cls;
}

void GroupBoxObject::setBorderStyle(std::int64_t kind) {
    // The display object knows kinds -1 to 12 and the standard one; the border drawn for
    // another kind stays as it was.
    if ((kind >= -1 && kind <= 12) || kind == kBorderStandard)
        DisplayObject::setBorder(kind);
    mBorderStyle = kind;
}

bool GroupBoxObject::addRequestParameterCompatV(loader::Request& request, const symbol_t& name) {
    return core::Object::addRequestParameterCompatV(request, name);
}

void GroupBoxObject::onCloning(IJEXObject& clone) const {
    ui::GroupBoxObject::onCloning(clone);
    static_cast<GroupBoxObject&>(clone).mBorderStyle = mBorderStyle;
}

} // namespace jex::objects::compatible
