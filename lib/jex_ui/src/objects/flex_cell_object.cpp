// The script cell objects: declarations of FlexCell and its nine kinds, and the properties
// that read and write the cell their parent row object stands on.

#include <jex_ui/objects/flex_cell_object.h>

#include <jex_ui/exceptions/ui_errors.h>
#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/flex_row_object.h>
#include <jex_ui/objects/flex_view_object.h>

#include "flex_declaration.h"

#include <jexrt/runtime/actor_context.h>

namespace jex::objects::ui {

namespace {

constexpr ClassFeature kFlexCellKindFeatures = ClassFeature::Volatile | ClassFeature::AccessorClass | ClassFeature::Indirect;

ClassSpec flexCellSpec(const char16_t* name, const char16_t* base, std::vector<PropertySpec> properties) {
    return ClassSpec(ApiInfo(1), className(name), className(base), {}, kFlexCellKindFeatures, {}, {}, {}, properties, {},
                     {}, symbol_t(), {});
}

// A typed field of the cell a cell object stands for: read (the default without a cell) and
// written (then the cell is marked and the view relays out).
template <class Cell, class Value>
void flexBindCellField(Class& cls, const char16_t* name, TypeInfo type, Value Cell::*field, Primitive fallback) {
    cls.registerMemberProperty(
        symbol_t(string_t(name)), 1,
        [field, fallback](IJEXObject* o) {
            auto* cell = dynamic_cast<Cell*>(static_cast<FlexCellObject*>(o)->cell());
            if (!cell)
                return Variant(fallback);
            if constexpr (std::is_same_v<Value, bool>)
                return Variant(Primitive::Boolean(cell->*field));
            else
                return Variant(Primitive::Integer(cell->*field));
        },
        [field](IJEXObject* o, Variant&& v) {
            auto& object = *static_cast<FlexCellObject*>(o);
            auto* cell = dynamic_cast<Cell*>(object.cell());
            if (!cell)
                return;
            if constexpr (std::is_same_v<Value, bool>)
                cell->*field = v.toBoolean();
            else
                cell->*field = Value(v.toInteger());
            cell->dirty = true;
            object.relayout();
        },
        type, NodeType::Normal);
}

template <class T>
std::unique_ptr<Class> flexCellKindClass(ActorContext& context) {
    return Class::make(context, T::spec(), {}, {});
}

template <class T>
Reference::Local<IJEXObject> flexMakeCellObject(ActorContext& context, std::int64_t column) {
    const Class& cls = Class::getClassFromSpec(context, T::spec());
    return Reference::Local<IJEXObject>(Reference::Local<T>::make(context, cls, symbol_t(), column));
}

} // namespace

FlexCellObject::FlexCellObject(ActorContext& context, const Class& cls, const symbol_t& name, std::int64_t column)
    : core::Object(context, cls, name), mColIndex(column) {}

FlexCellObject::~FlexCellObject() = default;

const ClassSpec& FlexCellObject::spec() {
    static const ClassSpec spec(ApiInfo(1), className(u"JEX::Common::UI::FlexCell"), className(u"JEX::Common::Core::Object"),
                                {}, ClassFeature::Volatile | ClassFeature::AccessorClass | ClassFeature::Abstract, {}, {}, {},
                                {
                                    flexProperty(ApiInfo(1), u"value", RW, u"_prim"),
                                    flexProperty(ApiInfo(1), u"data", RW, u"str"),
                                    flexProperty(ApiInfo(1), u"fgColor", kFlexRWRaw, u"Color ?"),
                                    flexProperty(ApiInfo(1), u"bgColor", kFlexRWRaw, u"Color ?"),
                                    flexProperty(ApiInfo(1), u"toolTip", RW, u"str"),
                                },
                                {}, {}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> FlexCellObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    using T = FlexCellObject;
    flexBind<T>(
        *cls, u"value", TypeInfo::Unspecified(),
        [](T& o) {
            FlexCell* cell = o.cell();
            return cell ? cell->value : Primitive::Null();
        },
        [](T& o, Variant&& v) {
            FlexCell* cell = o.cell();
            if (!cell)
                return;
            const Reference::Local<core::Object> item = Reference::Local<IJEXObject>(cell->itemId).cast<core::Object>();
            if (!item)
                return;
            cell->value = item->variantToSubtype(v);
            cell->dirty = true;
            o.syncRecord();
        });
    const auto text = [](QString FlexCell::*field) {
        return [field](T& o, Variant&& v) {
            FlexCell* cell = o.cell();
            if (!cell)
                return;
            cell->*field = v.toQString();
            cell->dirty = true;
            o.relayout();
        };
    };
    const auto readText = [](QString FlexCell::*field) {
        return [field](T& o) {
            FlexCell* cell = o.cell();
            return Primitive::String(string_t(cell ? cell->*field : QString()));
        };
    };
    flexBind<T>(*cls, u"data", TypeInfo::String(false), readText(&FlexCell::data), text(&FlexCell::data));
    const auto colour = [](QColor FlexCell::*field) {
        return [field](T& o, Variant&& v) {
            FlexCell* cell = o.cell();
            if (!cell)
                return;
            const QColor c = ColorObject::convertToQColor(v);
            cell->*field = c.isValid() ? c : QColor(0, 0, 0, 0);
            cell->dirty = true;
            o.relayout();
        };
    };
    const auto readColour = [](QColor FlexCell::*field) {
        return [field](T& o) {
            FlexCell* cell = o.cell();
            return cell ? Variant(ColorObject::fromQColor(o.context(), cell->*field)) : Variant(Primitive::Null());
        };
    };
    flexBind<T>(*cls, u"fgColor", TypeInfo::Unspecified(), readColour(&FlexCell::fgColor), colour(&FlexCell::fgColor));
    flexBind<T>(*cls, u"bgColor", TypeInfo::Unspecified(), readColour(&FlexCell::bgColor), colour(&FlexCell::bgColor));
    flexBind<T>(*cls, u"toolTip", TypeInfo::String(false), readText(&FlexCell::toolTip), text(&FlexCell::toolTip));
    return cls;
}

Reference::Local<FlexRowObject> FlexCellObject::getParentRowObejct() const {
    const LocalReference parent = getParent();
    if (!parent)
        return {};
    if (!parent->cls().inheritsFrom(FlexRowObject::spec()))
        throw exceptions::UI::FlexView::General_RowNotFound();
    return parent.cast<FlexRowObject>();
}

FlexCell* FlexCellObject::cell() const {
    const Reference::Local<FlexRowObject> row = getParentRowObejct();
    if (!row || !row->row())
        return nullptr;
    // A row whose cells shrank since the object was made has no cell at the index.
    auto& cells = row->row()->cells;
    return mColIndex >= 0 && std::size_t(mColIndex) < cells.size() ? cells[std::size_t(mColIndex)].get() : nullptr;
}

void FlexCellObject::relayout() const {
    if (const Reference::Local<FlexRowObject> row = getParentRowObejct())
        if (const Reference::Local<FlexViewObject> view = row->getValidView(true))
            view->regRelayout();
}

void FlexCellObject::syncRecord() const {
    if (const Reference::Local<FlexRowObject> row = getParentRowObejct())
        if (const Reference::Local<FlexViewObject> view = row->getValidView(true))
            view->regSyncRecord();
}

void FlexCellObject::invalidateView() const {
    if (const Reference::Local<FlexRowObject> row = getParentRowObejct())
        if (const Reference::Local<FlexViewObject> view = row->getValidView(true))
            view->invalidate();
}

Reference::Local<IJEXObject> FlexCellObject::createCellObject(ActorContext& context, const FlexCell& cell,
                                                              std::int64_t column) {
    switch (cell.kind()) {
    case FlexItemKind::Button: return flexMakeCellObject<FlexButtonCellObject>(context, column);
    case FlexItemKind::CheckBox: return flexMakeCellObject<FlexCheckBoxCellObject>(context, column);
    case FlexItemKind::Header: return flexMakeCellObject<FlexHeaderCellObject>(context, column);
    case FlexItemKind::GroupHeader: return flexMakeCellObject<FlexGroupHeaderCellObject>(context, column);
    case FlexItemKind::TreeHeader: return flexMakeCellObject<FlexTreeHeaderCellObject>(context, column);
    case FlexItemKind::Label: return flexMakeCellObject<FlexLabelCellObject>(context, column);
    case FlexItemKind::IndentLabel: return flexMakeCellObject<FlexIndentLabelCellObject>(context, column);
    case FlexItemKind::ListBox: return flexMakeCellObject<FlexListBoxCellObject>(context, column);
    case FlexItemKind::TextBox: return flexMakeCellObject<FlexTextBoxCellObject>(context, column);
    default: return {};
    }
}

// --- the nine kinds ---

const ClassSpec& FlexButtonCellObject::spec() {
    static const ClassSpec spec = flexCellSpec(u"JEX::Common::UI::FlexButtonCell", u"JEX::Common::UI::FlexCell",
                                               {flexProperty(ApiInfo(1), u"active", RW, u"bool"),
                                                flexProperty(ApiInfo(1), u"icon", RW, u"int")});
    return spec;
}

std::unique_ptr<Class> FlexButtonCellObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = flexCellKindClass<FlexButtonCellObject>(context);
    flexBindCellField(*cls, u"active", TypeInfo::Boolean(false), &FlexButtonCell::active, Primitive::Boolean(false));
    flexBindCellField(*cls, u"icon", TypeInfo::Integer(false), &FlexButtonCell::icon, Primitive::Integer(-1));
    return cls;
}

const ClassSpec& FlexCheckBoxCellObject::spec() {
    static const ClassSpec spec = flexCellSpec(u"JEX::Common::UI::FlexCheckBoxCell", u"JEX::Common::UI::FlexCell",
                                               {flexProperty(ApiInfo(1), u"active", RW, u"bool"),
                                                flexProperty(ApiInfo(1), u"selected", RW, u"bool")});
    return spec;
}

std::unique_ptr<Class> FlexCheckBoxCellObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = flexCellKindClass<FlexCheckBoxCellObject>(context);
    flexBindCellField(*cls, u"active", TypeInfo::Boolean(false), &FlexCheckBoxCell::active, Primitive::Boolean(false));
    flexBindCellField(*cls, u"selected", TypeInfo::Boolean(false), &FlexCheckBoxCell::selected,
                      Primitive::Boolean(false));
    return cls;
}

const ClassSpec& FlexHeaderCellObject::spec() {
    static const ClassSpec spec = flexCellSpec(u"JEX::Common::UI::FlexHeaderCell", u"JEX::Common::UI::FlexCell",
                                               {flexProperty(ApiInfo(1), u"icon", RW, u"int")});
    return spec;
}

std::unique_ptr<Class> FlexHeaderCellObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = flexCellKindClass<FlexHeaderCellObject>(context);
    flexBindCellField(*cls, u"icon", TypeInfo::Integer(false), &FlexHeaderCell::icon, Primitive::Integer(-1));
    return cls;
}

const ClassSpec& FlexGroupHeaderCellObject::spec() {
    static const ClassSpec spec =
        flexCellSpec(u"JEX::Common::UI::FlexGroupHeaderCell", u"JEX::Common::UI::FlexHeaderCell", {});
    return spec;
}

std::unique_ptr<Class> FlexGroupHeaderCellObject::makeClass(ActorContext& context) {
    return flexCellKindClass<FlexGroupHeaderCellObject>(context);
}

const ClassSpec& FlexTreeHeaderCellObject::spec() {
    static const ClassSpec spec =
        flexCellSpec(u"JEX::Common::UI::FlexTreeHeaderCell", u"JEX::Common::UI::FlexGroupHeaderCell", {});
    return spec;
}

std::unique_ptr<Class> FlexTreeHeaderCellObject::makeClass(ActorContext& context) {
    return flexCellKindClass<FlexTreeHeaderCellObject>(context);
}

const ClassSpec& FlexLabelCellObject::spec() {
    static const ClassSpec spec = flexCellSpec(u"JEX::Common::UI::FlexLabelCell", u"JEX::Common::UI::FlexCell",
                                               {flexProperty(ApiInfo(1), u"icon", RW, u"int")});
    return spec;
}

std::unique_ptr<Class> FlexLabelCellObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = flexCellKindClass<FlexLabelCellObject>(context);
    flexBindCellField(*cls, u"icon", TypeInfo::Integer(false), &FlexLabelCell::icon, Primitive::Integer(-1));
    return cls;
}

const ClassSpec& FlexIndentLabelCellObject::spec() {
    static const ClassSpec spec = flexCellSpec(u"JEX::Common::UI::FlexIndentLabelCell", u"JEX::Common::UI::FlexLabelCell",
                                               {flexProperty(ApiInfo(1), u"folding", RW, u"bool"),
                                                flexProperty(ApiInfo(1), u"key", RW, u"str"),
                                                flexProperty(ApiInfo(1), u"parentKey", RW, u"str")});
    return spec;
}

std::unique_ptr<Class> FlexIndentLabelCellObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = flexCellKindClass<FlexIndentLabelCellObject>(context);
    flexBindCellField(*cls, u"folding", TypeInfo::Boolean(false), &FlexILabelCell::folding, Primitive::Boolean(false));
    using T = FlexCellObject;
    const auto key = [](bool parent) {
        return [parent](T& o, Variant&& v) {
            auto* cell = dynamic_cast<FlexILabelCell*>(o.cell());
            if (!cell)
                return;
            parent ? cell->setParentKey(v.toQString()) : cell->setKey(v.toQString());
            cell->dirty = true;
            o.relayout();
        };
    };
    const auto readKey = [](bool parent) {
        return [parent](T& o) {
            auto* cell = dynamic_cast<FlexILabelCell*>(o.cell());
            return Primitive::String(string_t(cell ? (parent ? cell->parentKey : cell->key) : QString()));
        };
    };
    flexBind<T>(*cls, u"key", TypeInfo::String(false), readKey(false), key(false));
    flexBind<T>(*cls, u"parentKey", TypeInfo::String(false), readKey(true), key(true));
    return cls;
}

const ClassSpec& FlexListBoxCellObject::spec() {
    static const ClassSpec spec = flexCellSpec(u"JEX::Common::UI::FlexListBoxCell", u"JEX::Common::UI::FlexCell",
                                               {flexProperty(ApiInfo(1), u"active", RW, u"bool")});
    return spec;
}

std::unique_ptr<Class> FlexListBoxCellObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = flexCellKindClass<FlexListBoxCellObject>(context);
    flexBindCellField(*cls, u"active", TypeInfo::Boolean(false), &FlexListCell::active, Primitive::Boolean(false));
    return cls;
}

const ClassSpec& FlexTextBoxCellObject::spec() {
    static const ClassSpec spec = flexCellSpec(u"JEX::Common::UI::FlexTextBoxCell", u"JEX::Common::UI::FlexCell",
                                               {flexProperty(ApiInfo(1), u"editable", RW, u"bool"),
                                                flexProperty(ApiInfo(1), u"copyable", RW, u"bool")});
    return spec;
}

std::unique_ptr<Class> FlexTextBoxCellObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = flexCellKindClass<FlexTextBoxCellObject>(context);
    flexBindCellField(*cls, u"editable", TypeInfo::Boolean(false), &FlexTextCell::editable, Primitive::Boolean(false));
    flexBindCellField(*cls, u"copyable", TypeInfo::Boolean(false), &FlexTextCell::copyable, Primitive::Boolean(false));
    return cls;
}

} // namespace jex::objects::ui
