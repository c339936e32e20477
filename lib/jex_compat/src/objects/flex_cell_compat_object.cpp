#include <jex_compat/objects/flex_cell_compat_object.h>

#include <jex_compat/globals.h>
#include <jex_compat/objects/exception_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/property.h>

namespace jex::objects::compatible {

using core::sym;

namespace {

// The highest colour-table index a script may write.
constexpr std::uint64_t kLastColorIndex = 116;

FlexCellCompatObject& wrapperOf(IJEXObject* o) {
    return *static_cast<FlexCellCompatObject*>(o);
}

} // namespace

FlexCellCompatObject::FlexCellCompatObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::Object(context, cls, name) {}

FlexCellCompatObject::~FlexCellCompatObject() = default;

const ClassSpec& FlexCellCompatObject::spec() {
    using core::declareMethod;
    using core::declareProperty;
    using core::signature;
    const ApiInfo api(5);
    constexpr PropertyModifier kReadWrite = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr PropertyModifier kColor = kReadWrite | PropertyModifier::DisableSetterTypeCast;
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension4::FlexCell")),
        core::Object::spec().name(), {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase"))},
        ClassFeature::Cloneable | ClassFeature::NoNeedInitIfArgsIsEmpty, {}, {}, {},
        {declareProperty(api, u"Value", kReadWrite, u"_prim"), declareProperty(api, u"Data", kReadWrite, u"str"),
         declareProperty(api, u"FgColor", kColor, u"int"), declareProperty(api, u"BgColor", kColor, u"int"),
         declareProperty(api, u"ToolTip", kReadWrite, u"str")},
        {declareMethod(api, u"<init>", MethodModifier::None, signature(u"void (JEX::Common::UI::FlexCell cell)"))}, {},
        sym(u"Value"), {});
    return spec;
}

void FlexCellCompatObject::registerForwarded(Class& cls, const symbol_t& name, const symbol_t& cellName) {
    cls.registerMemberProperty(
        name, 5, [cellName](IJEXObject* o) { return wrapperOf(o).forwardedValue(cellName); },
        [cellName](IJEXObject* o, Variant&& value) { wrapperOf(o).forward(cellName, std::move(value)); }, TypeInfo(),
        NodeType::Normal);
}

std::unique_ptr<Class> FlexCellCompatObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<FlexCellCompatObject>::make(c, k, name));
        },
        {});
    registerForwarded(*cls, sym(u"Value"), sym(u"value"));
    registerForwarded(*cls, sym(u"Data"), sym(u"data"));
    registerForwarded(*cls, sym(u"ToolTip"), sym(u"toolTip"));
    for (const auto& [name, cellName] : {std::pair{sym(u"FgColor"), sym(u"fgColor")}, {sym(u"BgColor"), sym(u"bgColor")}})
        cls->registerMemberProperty(
            name, 5,
            [cellName = cellName](IJEXObject* o) {
                return Variant(Primitive::Integer(wrapperOf(o).colorIndex(cellName)));
            },
            [name = name, cellName = cellName](IJEXObject* o, Variant&& value) {
                wrapperOf(o).setColorIndex(name, cellName, value);
            },
            TypeInfo::Integer(false), NodeType::Normal);
    cls->registerMemberMethod(
        sym(u"<init>"), 5,
        [](IJEXObject* o, std::vector<Variant>&& args) { return wrapperOf(o).constructor(std::move(args)); },
        NodeType::Normal);
    return cls;
}

Variant FlexCellCompatObject::constructor(std::vector<Variant>&& args) {
    Reference::Local<ui::FlexCellObject> target;
    if (!args.empty()) {
        const Reference::Local<IJEXObject> object = args[0].toReference(context(), TypeInfo::Any());
        if (dynamic_cast<ui::FlexCellObject*>(object.get()))
            target = Reference::Local<ui::FlexCellObject>(object->handleId());
    }
    mCell.assign(handleId(), target ? target->handleId() : Handle::Id());
    return Variant();
}

void FlexCellCompatObject::onCloning(IJEXObject& clone) const {
    core::Object::onCloning(clone);
    // The clone shares the jex_ui cell, never a copy of it.
    auto& wrapper = static_cast<FlexCellCompatObject&>(clone);
    wrapper.mCell.assign(wrapper.handleId(), mCell.toLocal() ? mCell.toLocal()->handleId() : Handle::Id());
}

Reference::Local<ui::FlexCellObject> FlexCellCompatObject::cell() const {
    return mCell.toLocal();
}

Reference::Local<ui::FlexCellObject> FlexCellCompatObject::boundCell() const {
    Reference::Local<ui::FlexCellObject> wrapped = cell();
    // A jex_ui cell object whose row cursor stands on no row (or a row without the column)
    // would answer with defaults that look like data.
    if (!wrapped || !wrapped->cell())
        throw exceptions::SYS::ObjectAccess_InvalidReference();
    return wrapped;
}

Variant FlexCellCompatObject::forwardedValue(const symbol_t& name) const {
    const Property::Accessor property = boundCell()->property(name, -1);
    return property ? property.get() : Variant();
}

void FlexCellCompatObject::forward(const symbol_t& name, Variant&& value) const {
    const Reference::Local<ui::FlexCellObject> wrapped = boundCell();
    const Property::Accessor property = wrapped->property(name, -1);
    if (!property)
        throw exceptions::SYS::PropertyAccess_PropertyNotFound(wrapped->cls().name(), name);
    property.set(std::move(value), false);
}

std::int64_t FlexCellCompatObject::colorIndex(const symbol_t& cellName) const {
    return colorTableIndex(context(), forwardedValue(cellName).toInteger());
}

void FlexCellCompatObject::setColorIndex(const symbol_t& name, const symbol_t& cellName, const Variant& value) const {
    const std::int64_t index = value.toInteger();
    // Compared unsigned, so that every negative index is out of range as well.
    if (std::uint64_t(index) > kLastColorIndex)
        ExceptionObject::throwRangeException(context(), this->name(), name);
    forward(cellName, Variant(Primitive::Integer(colorTableValue(context(), index))));
}

} // namespace jex::objects::compatible
